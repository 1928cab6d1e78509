#pragma once
// The item registry of a run and the source of every random offer: the goods of the between-wave
// shops, the item choices after a level-up or a box, the item of an opened box, the four upgrade
// cards of the upgrade shop, and the prices of buying, rerolling and recycling.
//
// The heart is RollShopGood: a tier drawn from the wave and the player's luck, that tier's pool
// filtered by the meta-game choices, the run's bans and limits and a bias towards the classes of
// the owned weapons, then fallbacks when filtering leaves nothing: a backup list that keeps only
// the hard limits, then the tier's unfiltered list.
//
// Loaded on first use from "Singletons/ItemService". The pools are rebuilt at every run reset
// (BuildItemPools); between resets every roll works on its own copies.
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/CardEnums.h"
#include "data/ItemPoolKey.h"
#include "data/PickupType.h"
#include "data/ShopItem.h"
#include "data/SuitCardEffect.h"
#include "data/TierItemPool.h"
#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class CardBase;
class DataReader;
class GameData;
class LevelUpCard;
class PropCard;
class RandomSource;
class RunView;
struct MonsterSettings;

// The copies of one Astrict item that the run owns (used during a roll).
struct PropCardCount {
  const PropCard* Card = nullptr;
  int Count = 0;
};

// Which goods a roll keeps by their turret effect.
enum class TurretFilter { None = 0, NoTurrets = 1, TurretsOnly = 2 };

class ItemService : public SignletonsDataBase<ItemService> {
 public:
  static constexpr int kTierCount = 4;

  ItemService();

  // Authored fields (templates and sprites as asset paths).
  std::vector<MonsterSettings*> Elites;
  std::vector<int> EliteNumbers;  // Elites as written: monster numbers
  std::string PickPrefabe;
  std::string PickupItem;
  std::vector<SuitCardEffect> Sets;
  std::string StatMaxHpSprite, BoxSprite, LegendaryBoxSprite, GoldsSprite, DiamondSprite, StrengthSprite;
  std::string ShopNPC, LevelNPC;
  std::string GhostBurningParticles, TorchBurningParticles, RunSmoke, FreezingParticle, BurningParticles;
  std::vector<std::string> LevelHeadBackground, LevelMaskBackground;  // by tier
  std::string LockSprite, UnlockSprite, ForkSprite;
  std::vector<std::string> PropSprites;
  std::array<TierItemPool, kTierCount> m_TiersData;

  // --- loading ---
  static engine::Result<ItemService> LoadFromAsset(const nlohmann::json& json);
  // The same with an explicit database for the elite monsters (`file` names the document in messages).
  static engine::Result<ItemService> Load(const nlohmann::json& json, const std::string& file, const GameData* db);
  void Read(DataReader& r);

  // --- what the rolls read (defaults: GameData::Instance(), RunView::Local(), the engine's source) ---
  void SetDatabase(const GameData* db) { db_ = db; }
  void SetRun(const RunView* run) { run_ = run; }
  void SetRandom(RandomSource* random) { random_ = random; }
  const GameData* database() const;
  const RunView* run() const;
  RandomSource& random() const;

  // --- pools and rolls ---
  void BuildItemPools();
  int RollTier(int wave);
  std::vector<CardBase*> GetFilteredPool(int tier, ItemPoolKey type) const;
  // Null only when the tier's unfiltered list is empty (a data error, logged) or no run is set.
  CardBase* RollShopGood(int wave, ItemPoolKey type, const std::vector<ShopItem>& currentGoods,
                         const std::vector<ShopItem>* otherGoods, std::optional<PickupType> pickup,
                         TurretFilter turrets, bool noDefenceWeapons);
  std::vector<ShopItem> RollShopGoods(int wave, int count, const std::vector<ShopItem>& previousGoods,
                                      const std::vector<ShopItem>* keptGoods, bool noDefenceWeapons);
  std::vector<ShopItem> RollPropChoice(int wave, int count);
  PropCard* RollShopItem(int wave, std::optional<PickupType> pickup);
  std::array<LevelUpCard*, 4> RollLevelUpChoices(int level, const std::vector<const LevelUpCard*>& avoid);
  LevelUpCard* RollLevelUpCard(int level);

  // --- prices ---
  int GetItemPrice(int wave, int basePrice, bool runModifiers, bool isWeapon) const;
  int GetRerollPrice(int wave, int extra) const;
  int GetRecycleValue(int wave, int basePrice, bool isWeapon, bool duringRun) const;

  // --- other lookups ---
  const SuitCardEffect* GetSetEffect(CardType weaponClass) const;
  // The tier background path; a tier below 0 gives entry 0, one at or past the end the last entry.
  const std::string& GetTierSprite(bool head, int tier) const;

 private:
  // One card of a non-empty list.
  CardBase* Pick(const std::vector<CardBase*>& cards);
  void FilterInto(int tier, ItemPoolKey type, std::vector<CardBase*>& out) const;

  const GameData* db_ = nullptr;
  const RunView* run_ = nullptr;
  RandomSource* random_ = nullptr;
  // Scratch lists reused by every roll.
  std::vector<CardBase*> pool_, backup_, removed_;
  std::vector<CardType> ownedClasses_;
  std::vector<PropCardCount> counted_;
};
