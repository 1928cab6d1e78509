#pragma once
// The run in progress, stored as XML under the key "GameSave" between waves of a single-player
// run and offered for resuming at the next start. Cards are kept by their ID (their index in the
// game database's array of their kind) unless a member says card number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/SaveRecords.h"

class GameSave {
 public:
  static constexpr const char* kXmlName = "GameSave";
  static constexpr size_t kUpgradeCardCount = 4;
  static constexpr size_t kHomeLevelCount = 6;
  static constexpr size_t kWeaponLevelCount = 48;
  static constexpr size_t kMinerLevelCount = 6;
  // Kinds of a kept shop good (IntTriple.Item1).
  static constexpr int32_t kKeptWeapon = 0;
  static constexpr int32_t kKeptProp = 1;

  int32_t NumberofWaves = 0;
  int32_t GameWave = 0;
  int32_t RebirthNumber = 0;
  int32_t RebirthADCount = 0;
  int32_t ShopBuyAssetCount = 0;
  int32_t ShopBuyAssetADCount = 0;
  bool IsEndLessRun = false;
  bool IsMixRun = false;
  int32_t ShareReviveCount = 0;
  int32_t DifficultyID = 0;
  int32_t BonusGold = 0;
  int32_t Gold = 0;
  float GameGold = 0.f;
  float Wood = 0.f;
  int32_t CurrentLevel = 0;
  float CurrentXp = 0.f;
  int32_t DiamondNumber = 0;
  std::vector<std::string> ElitesSpawn;  // "wave#kind#monster number"
  std::vector<int32_t> Weapons;
  std::vector<int32_t> Items;
  std::vector<int32_t> Equips;     // equipment piece Ids
  std::vector<int32_t> BagEquips;  // equipment piece Ids
  int32_t FreeRefreshTime = 0;
  std::vector<StatPair> Effects;
  std::vector<StatPair> StatsNextWave;
  std::vector<int32_t> LevelUpItems;
  int32_t CurrentCharacterID = 0;
  int32_t CurrentOtherCharacterID = 0;  // -1: none
  int32_t EquipId = 0;                  // -1: none
  int32_t StartingWeapon = 0;           // card number, -1 (or 0): none
  std::vector<IntTriple> LockedShopItems;
  std::vector<int32_t> ShopItems;  // card numbers
  std::vector<int32_t> BoxItems;
  std::vector<int32_t> UpgradeCards = std::vector<int32_t>(kUpgradeCardCount, 0);
  int32_t ShopRerollPrice = 0;
  int32_t UpgradeRerollPrice = 0;
  int32_t LastRerollPrice = 0;
  int32_t InitialFreeRerolls = 0;
  int32_t FreeRerolls = 0;
  std::vector<int32_t> UpgradesToProcess;
  // The NPC shop's goods not bought yet, as LockedShopItems (kind, card ID, wave value).
  std::vector<IntTriple> WarehouseGoods;
  float GameCombatTime = 0.f;
  std::vector<int32_t> HomeLevels = std::vector<int32_t>(kHomeLevelCount, 0);
  std::vector<int32_t> WeaponLevels = std::vector<int32_t>(kWeaponLevelCount, 0);
  std::vector<int32_t> MinerLevels = std::vector<int32_t>(kMinerLevelCount, 0);
  std::vector<SaveDragItem> BagItems;
  std::vector<int32_t> BagUnLocks;
  int32_t CurBagIndex = 0;  // -1: none
  bool CurBagAD = false;

  // The backpack the bag fields index: its bag templates (CurBagIndex) and its grid, whose cells
  // are numbered 1..lastCellId (PlaceId, the cells of BagItems, BagUnLocks).
  struct BagLayout {
    size_t templates = 0;
    int32_t lastCellId = 0;
  };
  // Sizes of the database arrays the IDs index, and the card numbers of its weapons (ShopItems,
  // BagItems, StartingWeapon). Without a bag layout the bag index and the cell ids are only
  // checked to be -1 or more and 1 or more.
  struct CardCounts {
    size_t difficulties = 0, characters = 0, weapons = 0, props = 0, levelUps = 0;
    std::vector<int32_t> weaponNumbers;
    std::optional<BagLayout> bag;
  };
  // Grows the fixed arrays to their sizes (a text written with fewer entries).
  void PadArrays();
  // Empty when every card ID indexes its array, every weapon card number is a weapon's, the bag
  // fields fit the bag layout, the pending level-ups' choices (UpgradeCards) index the level-up
  // cards, the wave index is not negative and every elite entry reads; otherwise what is wrong.
  std::string FindDamage(const CardCounts& counts) const;

  template <typename A>
  void Fields(A& a) {
    a.Field("ElitesSpawn", ElitesSpawn);
    a.Field("Weapons", Weapons);
    a.Field("Items", Items);
    a.Field("Equips", Equips);
    a.Field("BagEquips", BagEquips);
    a.Field("Effects", Effects);
    a.Field("StatsNextWave", StatsNextWave);
    a.Field("LevelUpItems", LevelUpItems);
    a.Field("LockedShopItems", LockedShopItems);
    a.Field("ShopItems", ShopItems);
    a.Field("BoxItems", BoxItems);
    a.Field("UpgradeCards", UpgradeCards);
    a.Field("BagItems", BagItems);
    a.Field("BagUnLocks", BagUnLocks);
    a.Field("NumberofWaves", NumberofWaves);
    a.Field("GameWave", GameWave);
    a.Field("RebirthNumber", RebirthNumber);
    a.Field("RebirthADCount", RebirthADCount);
    a.Field("ShopBuyAssetCount", ShopBuyAssetCount);
    a.Field("ShopBuyAssetADCount", ShopBuyAssetADCount);
    a.Field("IsEndLessRun", IsEndLessRun);
    a.Field("IsMixRun", IsMixRun);
    a.Field("ShareReviveCount", ShareReviveCount);
    a.Field("DifficultyID", DifficultyID);
    a.Field("BonusGold", BonusGold);
    a.Field("Gold", Gold);
    a.Field("GameGold", GameGold);
    a.Field("Wood", Wood);
    a.Field("CurrentLevel", CurrentLevel);
    a.Field("CurrentXp", CurrentXp);
    a.Field("DiamondNumber", DiamondNumber);
    a.Field("FreeRefreshTime", FreeRefreshTime);
    a.Field("CurrentCharacterID", CurrentCharacterID);
    a.Field("CurrentOtherCharacterID", CurrentOtherCharacterID);
    a.Field("EquipId", EquipId);
    a.Field("StartingWeapon", StartingWeapon);
    a.Field("ShopRerollPrice", ShopRerollPrice);
    a.Field("UpgradeRerollPrice", UpgradeRerollPrice);
    a.Field("LastRerollPrice", LastRerollPrice);
    a.Field("InitialFreeRerolls", InitialFreeRerolls);
    a.Field("FreeRerolls", FreeRerolls);
    a.Field("UpgradesToProcess", UpgradesToProcess);
    a.Field("WarehouseGoods", WarehouseGoods);
    a.Field("GameCombatTime", GameCombatTime);
    a.Field("HomeLevels", HomeLevels);
    a.Field("WeaponLevels", WeaponLevels);
    a.Field("MinerLevels", MinerLevels);
    a.Field("CurBagIndex", CurBagIndex);
    a.Field("CurBagAD", CurBagAD);
  }
};

// One elite plan entry of ElitesSpawn.
struct EliteSpawnEntry {
  int32_t wave = 0, kind = 0, number = 0;
  // The three integers of "wave#kind#number"; false when the text is not exactly that.
  static bool Parse(std::string_view text, EliteSpawnEntry& out);
};
