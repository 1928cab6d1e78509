#pragma once
// The static game database: every card, monster, wave and wave group, the player and simulated
// player bodies, the Live-mode limit lists and the tower-defence tables, with the lookups the rest
// of the game needs, the extra groups of endless waves and the random gift offers.
//
// Loaded on first use from "Singletons/GameData" (see assets/Cards/README.md for the format):
// the document lists the cards by number; each card, monster and wave is its own file. A file with
// a fault is left out with an error naming the file and the field; the rest load. The database is
// read-only at run time.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/EquipCard.h"
#include "data/HomeConfig.h"
#include "data/LevelUpCard.h"
#include "data/MonsterSettings.h"
#include "data/PropCard.h"
#include "data/UnitStats.h"
#include "data/UpgradeData.h"
#include "data/WaveData.h"
#include "data/WeaponCard.h"
#include "engine/core/Math.h"
#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class RandomSource;
class RunView;
struct GiftConfig;

// The weapon sets of a simulated player of one character: one comma-separated list of weapon
// card numbers per zero-based wave.
struct AIWeaponConfig {
  int CardNumber = 0;
  std::vector<std::string> WeaponIds;
  void Read(DataReader& r);
};

// What a load found wrong, each line naming the file and the field.
struct DataLoadReport {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

class GameData : public SignletonsDataBase<GameData> {
 public:
  // The tower weapons; tower weapon n is entry n - 1, and the profile's and the run's tower
  // arrays are indexed by this position.
  static constexpr std::array<int, 12> WeaponsList = {20069, 20048, 20044, 20062, 20001, 20056,
                                                      20005, 20016, 20009, 20024, 20028, 20026};
  // A run draws from the deployed tier-1 weapons: at most this many are deployed, and the lobby
  // launches no run with fewer.
  static constexpr size_t kDeployedWeapons = 8;

  GameData() = default;
  GameData(GameData&&) = default;
  GameData& operator=(GameData&&) = default;

  // Authored fields, in declaration order.
  std::array<float, 3> ArmatureOffset = {3.f, -7.f, 0.f};
  std::vector<engine::Color> LevelTextColors;  // by tier
  std::string OutLineMaterial;
  std::string FlashMaterial;
  UnitStats PlayerStats;
  UnitStats AIPlayerStats;
  std::string LocalPlayerPrefabe;
  std::string AIPlayerPrefabe;
  std::vector<EffectDef> CharacterEffects, WeaponEffects, PropEffects, UpgradeEffects, LevelUpEffects;
  std::vector<CharacterCard*> AllCharacter;    // index = the card's ID
  std::vector<WeaponCard*> AllWeapon;          // every weapon tier by tier, index = ID
  std::vector<EquipCard*> AllEquips;           // equipment pieces that are not weapons
  std::vector<PropCard*> AllProp;              // index = ID
  std::vector<DifficultyCard*> AllDifficulty;  // entry i has DifficultyLevel i
  std::vector<LevelUpCard*> AllLevelUpCards;   // index = ID
  std::vector<MonsterSettings*> AllMonsters;
  std::vector<WaveData> AllWaveData;
  std::vector<WaveGroupData> GroupsDataInAllWaves, HordeGroups, ExtraGroups;
  std::vector<WaveGroupData> EndlessGroups;
  std::vector<WaveUnitData> EndlessUnitGroups;
  std::vector<MonsterSettings*> EndlessEnemy;
  WaveGroupData EliteGroup;
  std::vector<WaveUnitData> AllWaveUnitData;
  std::vector<::AppearanceData> AppearanceData;
  std::vector<AIWeaponConfig> AIWeapon;
  std::string LimitWeaponIds, LimitPropIds, LimitUpgradeIds;  // banned in Live mode, "," separated
  std::vector<UpgradeData> AllUpgrade;
  std::vector<WeaponUpgradeData> AllWeaponUpgrade;
  std::vector<MinerConfig> MinerConfigs;
  std::vector<HomeConfig> HomeConfigs;

  // --- loading ---
  // The database from its document; card, monster and wave files are read from the asset root.
  static engine::Result<GameData> LoadFromAsset(const nlohmann::json& json);
  // The same from the document at `path` ("Singletons/GameData").
  static engine::Result<GameData> LoadFromPath(std::string_view path);
  const DataLoadReport& loadReport() const { return report_; }

  // --- lookups ---
  std::vector<WeaponCard*> GetWeaponsOfTier(int tier, bool unlockedOnly) const;
  std::vector<WeaponCard*> GetWeaponsOfRarity(int rarity, bool unlockedOnly) const;
  WeaponCard* GetWeaponByName(std::string_view name) const;
  WeaponCard* GetWeaponByType(WeaponType type) const;
  std::vector<WeaponCard*> GetEquipedWeapons() const;
  // kind 0 weapons, 1 props, 2 upgrades; any other kind: empty.
  std::vector<CardBase*> FindCardsByName(int kind, std::string_view name) const;
  // The first weapon with that number, else the first equipment piece with it.
  EquipCard* GetCardByNumber(int cardNumber) const;
  // Lookups by number within one kind (null when none).
  WeaponCard* FindWeapon(int cardNumber) const;
  PropCard* FindProp(int cardNumber) const;
  MonsterSettings* FindMonster(int number) const;
  std::vector<CharacterCard*> GetLockedCharacters() const;
  // The highest index of AllDifficulty whose card is open; 0 when all are locked.
  int GetTopUnlockedDifficulty() const;
  engine::Color GetLevelColor(int tier, float alpha) const;
  // Live-mode bans: kind 0 weapon, 1 prop, 2 upgrade.
  bool IsCardAllowed(int kind, int cardNumber) const;

  // --- tower mode ---
  // The position of a weapon number in WeaponsList (its last one); none, with a log line, when
  // the number is not a tower weapon, so callers read and write nothing for it.
  static std::optional<size_t> TowerWeaponIndex(int cardNumber);
  // source 1 the profile's level, 2 the run's, 0 their sum, other sources 0.
  int GetMinerLevel(int index, int source) const;
  int GetHomeLevel(int index, int source) const;
  // The four levels of a tower weapon from the profile, the run or their sum; four zeros for
  // another source or a number that is not a tower weapon.
  std::array<int, 4> GetWeaponLevels(int cardNumber, int source) const;
  // The run's tower arrays (HomeLevels, MinerLevels, WeaponLevels); the run code installs it.
  struct RunTowerLevels {
    const std::vector<int>* home = nullptr;
    const std::vector<int>* miner = nullptr;
    const std::vector<int>* weapon = nullptr;
  };
  static inline std::function<RunTowerLevels()> runTowerLevels;

  // --- endless waves and gifts ---
  std::vector<WaveGroupData> BuildEndlessGroups(int wave, int waveTimeSeconds) const;
  // Shows an offer of the gift (when a character is still locked and the draw allows it) and,
  // when the player accepts, grants it and runs `onSuccess`. No configuration for the id: nothing.
  void TryOfferGift(int giftId, std::function<void()> onSuccess) const;
  // Opens the gift menu with the offer; the menu calls `result` with 1 when it is accepted.
  static inline std::function<void(const GiftConfig&, std::function<void(int)> result)> giftPresenter;

  // Releases the cached assets of every prop and weapon, from the last to the first.
  void ResetCards();

  // The draws of BuildEndlessGroups and TryOfferGift (the engine's source unless replaced).
  void SetRandom(RandomSource* random) { random_ = random; }
  RandomSource& random() const;

 private:
  friend class GameDataLoader;

  std::vector<std::unique_ptr<CharacterCard>> characters_;
  std::vector<std::unique_ptr<WeaponCard>> weapons_;
  std::vector<std::unique_ptr<EquipCard>> equips_;
  std::vector<std::unique_ptr<PropCard>> props_;
  std::vector<std::unique_ptr<DifficultyCard>> difficulties_;
  std::vector<std::unique_ptr<LevelUpCard>> levelUps_;
  std::vector<std::unique_ptr<MonsterSettings>> monsters_;
  std::array<WeaponCard*, EnumCount<::WeaponType>()> weaponByType_{};  // first of AllWeapon per type
  DataLoadReport report_;
  RandomSource* random_ = nullptr;
};
