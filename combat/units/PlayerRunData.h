#pragma once
// One player's state for one run: the stat dictionary with its 146 default keys, the owned cards
// and the steps that apply and remove their effects, the run currencies and experience, the elite
// plan, and the run save snapshot. Every player of a run (the local one and each simulated one)
// owns one; the player registry creates it with the player's record and resets it at once.
//
// Stats: keys are StatKeys (interned, dense); a read is an array index and allocates nothing.
// GetStat(key) = stored int × gain multiplier + Bonus.Get(key) + Linked.Get(key), in single
// precision, not rounded. The gain multiplier of k is 1 + (stored "gain_" + k) × 0.01 when the
// dictionary holds that gain key, else exactly 1.
// Each total is kept by key index with the count of writes to the dictionary, the bonus table and
// the links it was computed at; any write to one of them makes every kept total stale, and the
// next read of a key computes its total again. A read of a fresh total is a compare and a load.
//
// Effects applied through the cards keep their per-owner state in this run data (EffectStates,
// keyed by the application; see EffectStateStore.h): effects are shared objects and must not
// remember anything of one owner on themselves.
//
// Main thread only. Events are raised after the new value is stored.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/units/BagShape.h"
#include "combat/units/BonusStatTable.h"
#include "combat/units/EffectStateStore.h"
#include "combat/units/EliteWavePlan.h"
#include "combat/units/LinkedStatTable.h"
#include "combat/units/RunStatCatalog.h"
#include "data/CardEnums.h"
#include "data/RunView.h"
#include "data/ShopItem.h"
#include "data/SaveRecords.h"
#include "data/UnitStats.h"
#include "engine/core/Math.h"
#include "engine/core/Name.h"
#include "framework/GameUtils.h"
#include "framework/StatDictionary.h"
#include "framework/StatKey.h"

class CardBase;
class CharacterCard;
class DifficultyCard;
class Effect;
class ItemExplodingEffect;
class LevelUpEffect;
struct EffectDef;
class GameSave;
class Unit;
class PlayerEntry;
class WeaponCard;
struct AppearanceData;
struct EquipData;
class WeaponStats;

// An amount a recomputation added to a stat and must take off again.
struct TempStatChange {
  StatKey Key;
  int Amount = 0;
  bool operator==(const TempStatChange&) const = default;
};

class PlayerRunData {
 public:
  // --- run-wide values, shared by every player of the run ---
  static inline int MaxWave = 20;
  static inline int WaveIndex = 0;  // 0 for the first wave
  static inline int RebirthsLeft = 0;
  static inline int RebirthAdCount = 0;
  static inline int ShopBuyAssetCount = 0;
  static inline int ShopBuyAssetAdCount = 0;
  static inline bool IsEndless = false;
  static inline bool IsMixRun = false;
  // The run's difficulty: the database's card, shared by every run and never written by one.
  // What a run changes of it lives here (MaxWave, CurMaxEnemies).
  static inline const DifficultyCard* Difficulty = nullptr;
  // The run's own live-enemy cap, copied from the difficulty's CurMaxEnemies when the run takes
  // its difficulty (SetDifficulty); the endless waves raise this one. Below 0: not copied, the
  // difficulty's own cap holds.
  static inline int CurMaxEnemies = -1;
  static inline int ShareReviveCount = 0;
  static inline bool LoadedFromSave = false;

  // The run data of the local player's record in the player registry, or null.
  static PlayerRunData* Mine();
  // The live-enemy cap of the current wave: CurMaxEnemies, else the difficulty's; none (the
  // largest int) without a difficulty.
  static int LiveEnemyCap();

  // Links to the run flow and the screens above this layer; each is optional (unset: nothing).
  struct Hooks {
    // A simulated player's life steal (its controller's OnLifeStealEffect).
    std::function<void(PlayerRunData&, int)> otherLifeSteal;
    // The local player's bank display of unpicked coins.
    std::function<void(int)> showUnpickedCoins;
    // The backpack shop's silver particle.
    std::function<void()> playSilverParticle;
    // Opens the level-up choice page as an overlay (once per experience gain).
    std::function<void()> openLevelUpChoice;
    // An equipment piece's own effects and level bonus, on and off (EquipData.EquipThis / DiscardThis).
    std::function<void(EquipData&, PlayerRunData&)> equipThis;
    std::function<void(EquipData&, PlayerRunData&)> discardThis;
    // Steps 3 and 4 of an item explosion: the summed damage of the list and the explosion itself.
    std::function<void(PlayerRunData&, const EffectList<ItemExplodingEffect>&, engine::Vec2)> spawnItemExplosion;
    // The run flow's lists a snapshot copies: upgrades still to choose, and the props waiting in
    // boxes (from the last to the first).
    std::function<std::vector<int32_t>()> upgradesToProcess;
    std::function<std::vector<int32_t>()> boxItems;
    // The NPC shop's prices, free rerolls, goods and level choices, written into the snapshot
    // (unset: they stay 0 and empty, and a resumed run's NPC shop rolls anew).
    std::function<void(GameSave&)> warehouseState;
    // The run flow's fighting time so far, in seconds (unset: 0).
    std::function<float()> combatTime;
  };
  static Hooks& hooks();

  explicit PlayerRunData(PlayerEntry* owner);
  ~PlayerRunData();
  PlayerRunData(const PlayerRunData&) = delete;
  PlayerRunData& operator=(const PlayerRunData&) = delete;

  // Owner is the local player. A reset of the local player's run data also makes it the run that
  // the game data reads (RunView::SetLocal) and whose tower levels it combines.
  bool IsLocal() const;
  Unit* GetController() const;

  // --- fields ---
  StatDictionary Stats;  // empty until the first ResetRun
  // This player's own copy of the body stats of the game database (GameData::PlayerStats for the
  // local player, AIPlayerStats for a simulated one), taken by every ResetRun: the template the
  // player's body reads, so that nothing done to one body reaches the database or another body.
  UnitStats BodyStats;
  std::vector<EliteWavePlan> ElitePlan;
  CharacterCard* Character = nullptr;
  CharacterCard* OtherCharacter = nullptr;
  std::shared_ptr<EquipData> EquippedWeapon;
  WeaponCard* StartingWeapon = nullptr;
  int UnpickedCoins = 0;
  int Materials = 0;
  int Level = 0;
  float Experience = 0.f;
  int Diamonds = 0;
  std::vector<WeaponCard*> Weapons;  // in the order gained; duplicates allowed
  std::vector<BagShape*> BagShapes;
  // Shop goods kept between waves, at most one per card number (of Card), in the order kept.
  std::vector<ShopItem> LockedShopItems;
  std::vector<CardBase*> Items;  // characters and props
  std::vector<std::shared_ptr<EquipData>> Equips;
  std::vector<CardBase*> Upgrades;
  std::vector<const AppearanceData*> Appearances;
  std::vector<TempStatChange> UniqueWeaponChanges;
  std::vector<TempStatChange> AdditionalWeaponChanges;
  EffectList<Effect> SetBonusEffects;
  std::vector<std::shared_ptr<EquipData>> DroppedEquips;
  int NextLevelExperience = 0;
  PlayerEntry* Owner;
  std::shared_ptr<GameSave> Save;
  BonusStatTable Bonus;
  LinkedStatTable Linked;
  float Wood = 0.f;
  float Silver = 0.f;
  std::vector<int> HomeLevels = std::vector<int>(6, 0);
  std::vector<int> WeaponLevels = std::vector<int>(48, 0);  // 12 tower weapons × 4 columns
  std::vector<int> MinerLevels = std::vector<int>(6, 0);
  int LootDropCount = 0;
  int KillCount = 0;  // units killed in the run
  int TimeSkillCount = 0;
  int HomeReviveCount = 0;
  int WaveGoldTicks = 0;
  std::vector<SaveDragItem> SavedBagItems;
  std::vector<int> BagUnlocks;
  int FreeRefreshes = 1;
  int CurrentBagIndex = -1;
  bool CurrentBagAd = false;

  // --- stats (hot path: StatKey and Name overloads allocate nothing) ---
  float GainMultiplier(StatKey key) const;
  // value × the key's gain multiplier, truncated toward zero (the side tables' reads).
  int ScaleByGain(StatKey key, int value) const;
  float GetBaseStat(StatKey key) const;
  inline float GetStat(StatKey key) const;
  float GetStat(engine::Name key) const { return GetStat(RunStatCatalog::KeyOf(key)); }
  float GetStat(std::string_view key) const { return GetStat(StatKey(key)); }
  float GainMultiplier(std::string_view key) const { return GainMultiplier(StatKey(key)); }
  float GetBaseStat(std::string_view key) const { return GetBaseStat(StatKey(key)); }
  // The stored int (0, with the missing-key error, when absent or not an int).
  int GetInt(StatKey key) const;
  int GetValue(engine::Name key) const { return GetInt(RunStatCatalog::KeyOf(key)); }
  // The list or record under the key, or null (missing key logged).
  template <typename T>
  T* GetList(StatKey key);
  template <typename T>
  const T* GetList(StatKey key) const;

  // Stores the value (adding the key at the end when absent); no event.
  void SetStat(StatKey key, int value);
  template <typename T>
  void SetStatObject(StatKey key, T value) { Stats.SetObject(key, std::move(value)); }
  // amount ≠ 0: stored + amount, then the stat-changed event with (this, key, amount).
  void AddStat(StatKey key, int amount);
  // stored − amount, then the stat-changed event with the positive amount (also for 0).
  void ReduceStat(StatKey key, int amount);
  void SetStat(std::string_view key, int value) { SetStat(StatKey(key), value); }
  void AddStat(std::string_view key, int amount) { AddStat(StatKey(key), amount); }
  void ReduceStat(std::string_view key, int amount) { ReduceStat(StatKey(key), amount); }
  // A new dictionary with exactly the 146 default keys, in order.
  void InitDefaultStats();

  // --- stat formulas ---
  static float GetArmorFactor(int armor);
  static float GetRegenInterval(int regeneration);
  int ApplyPercentDamage(float amount) const;
  // Extra strength of late waves for a wave number (-1: the current wave).
  static float WaveScaling(int wave);
  // Draws once; heals 1 through the life-steal event (local) or the simulated player's hook.
  void TryLifeSteal(float lifeSteal);

  // --- per-effect state (see EffectStateStore.h) ---
  // The card steps call Effect::Apply(run, key) / Effect::Unapply(run, key) with the key of the
  // application: owner = one application of a card (or of a set-bonus level), slot = the effect's
  // position among what that application applied (the card's effects, then its upgrade effects).
  // An effect that must remember something reads and writes EffectState(key); list effects add
  // EffectRef{effect, key} to their list and remove that same entry.
  EffectStateStore& EffectStates() { return effectStates_; }
  const EffectStateStore& EffectStates() const { return effectStates_; }
  EffectInstanceState& EffectState(EffectInstanceKey key) { return effectStates_.At(key); }
  // A fresh owner id for one application of a group of effects.
  uint32_t NewEffectOwner() { return ++lastEffectOwner_; }

  // --- applying and removing cards ---
  void ApplyCard(CardBase* card, int equipId);
  void UnapplyCard(CardBase* card, int equipId);
  void AddWeapon(WeaponCard* card, bool asStartingWeapon);
  void AddBagWeapon(BagShape* shape);
  void RemoveWeapon(WeaponCard* card);
  void RemoveAllWeapons();
  void ApplyAllWeaponEffects();
  void UnapplyAllWeaponEffects();
  void EquipWeapon(const std::shared_ptr<EquipData>& piece, bool asStartingWeapon);
  void UnequipWeapon(const std::shared_ptr<EquipData>& piece);
  void AddItem(CardBase* card);
  void AddUpgrade(CardBase* card);
  void AddEquip(const std::shared_ptr<EquipData>& piece);
  void RemoveEquip(const std::shared_ptr<EquipData>& piece);
  void SetCharacter(CharacterCard* card);
  // The run's difficulty (Difficulty), its effects applied to this run data; the run-wide MaxWave
  // becomes its wave count and CurMaxEnemies its enemy cap.
  void SetDifficulty(DifficultyCard* card);
  void GiveStartingItems();
  void RecomputeSetBonuses();
  void RecomputeUniqueWeaponEffects();
  void RecomputeAdditionalWeaponEffects();

  // --- inventory queries ---
  bool HasFreeWeaponSlot(bool melee) const;
  bool CanTakeEquipment(const EquipData& piece) const;
  CardBase* FindItem(int cardNumber) const;
  static bool ContainsCardNumber(const CardBase& card, std::span<CardBase* const> list);
  int SumWeaponEffect(StatKey key) const;
  int SumLevelUpEffect(const WeaponCard* card, StatKey key) const;
  // The first "levelup_effect" entry with the shape's weapon type and the key, or null (callers
  // that want one kind test the result's kind).
  const LevelUpEffect* FindLevelUpEffect(const BagShape* shape, StatKey key) const;
  // Among those entries, the one with the greatest value (the first of equal ones), or null.
  const LevelUpEffect* FindBagLevelUpEffect(const BagShape* shape, StatKey key) const;
  int SumBagLevelUpEffect(const BagShape* shape, StatKey key) const;
  int SumNearLevelUpEffect(const BagShape* shape, StatKey nearKey, StatKey statKey) const;
  static bool HasNeighbourOfType(const BagShape& shape, WeaponType type);
  static bool IsNeighbourOfType(const BagShape& a, const BagShape& b, WeaponType type);
  bool HasNearBonus(const BagShape& a, const BagShape& b) const;
  bool HasNearLevelUpNeighbour(const BagShape& a, const BagShape& b, StatKey nearKey) const;
  bool IsCardRecommended(const CardBase& card) const;
  void AddAppearances(std::span<const AppearanceData> pieces);
  // Rolls the summed chance of the list's exploding effects and, when it hits, has the weapon
  // code spawn one explosion at the position (Hooks::spawnItemExplosion).
  void TriggerExplodingEffects(StatKey key, engine::Vec2 position);

  // --- currencies and experience ---
  void AddMaterials(int amount);
  void SpendMaterials(int amount);
  // Pays from materials, or from maximum health when "hp_shop" ≥ 1. False (nothing paid) when
  // the price in health would leave maximum health at 0 or below.
  bool PayPrice(int price);
  int GetShopCurrency() const;
  void SetUnpickedCoins(int value);
  void AddUnpickedCoins(int amount) { SetUnpickedCoins(UnpickedCoins + amount); }
  void AddWood(float amount);
  void AddSilver(float amount);
  void AddExperience(int amount);
  int GetNextLevelExperience() const { return ExperienceForLevel(Level + 1); }
  static int ExperienceForLevel(int n);
  void LevelUpStep();
  // Indexes outside the arrays are logged and ignored.
  void AddHomeLevel(int index);
  void AddMinerLevel(int index);
  void AddWeaponLevel(int column, int weaponCardNumber);

  // --- life cycle ---
  void ResetRun(bool restart);
  void ClearAll();
  void ApplyProfileStatBonuses();
  void PlanEliteWaves(int firstWave, float hordeChance);
  bool IsEliteWave(EliteWaveKind kind) const;
  void ResetConsumableStatCounters();

  // --- kept shop goods ---
  // The kept good of that card number, or null.
  ShopItem* FindLockedShopItem(int cardNumber);
  // Keeps the good (replacing a kept good of the same card number).
  void KeepShopItem(const ShopItem& item);
  // False when no good of that card number was kept.
  bool ReleaseLockedShopItem(int cardNumber);

  // --- run save ---
  std::shared_ptr<GameSave> BuildGameSave(std::span<BagShape* const> goodsRow, int currentBagIndex,
                                          bool currentBagAd);
  void LoadFromSave(const GameSave& save);

 private:
  // One application of a card's effects, so that its removal takes off exactly what it added.
  struct CardApplication {
    CardBase* card = nullptr;
    int equipId = -1;
    uint32_t owner = 0;
    int upgradeLevels = 0;  // upgrade levels applied
    int addedMaxHp = 0;     // a weapon's extra maximum health (upgrade total and gains)
  };
  void InstallAsLocal();
  // A total kept by key index, with the stores' write count it was computed at.
  struct KeptTotal {
    static constexpr uint64_t kNever = ~uint64_t{0};  // a count the stores never reach
    uint64_t writes = kNever;
    float total = 0.f;
  };
  // The writes to the three stores a total is made of; it only grows.
  uint64_t StatWrites() const { return Stats.Writes() + Bonus.Writes() + Linked.Writes(); }
  // GetStat of a key whose kept total is stale or missing: computes it and keeps it.
  float ComputeStat(StatKey key) const;
  // GetStat of a key the dictionary holds no int for (logged each time, never kept).
  [[gnu::noinline, gnu::cold]] float MissingStat(StatKey key) const;
  void ApplyCardEffects(CardBase& card, int equipId);
  void RemoveCardEffects(CardBase& card, int equipId);
  void AfterInventoryChange(bool setBonuses);
  void AddOwnedCard(std::vector<CardBase*>& list, CardBase* card);

  std::unique_ptr<RunView> view_;  // what the game data reads of this run
  EffectStateStore effectStates_;
  std::vector<CardApplication> applied_;
  uint32_t lastEffectOwner_ = 0;
  mutable std::vector<KeptTotal> totals_;  // by key index
};

float PlayerRunData::GetStat(StatKey key) const {
  const uint32_t i = key.index();  // an invalid key's index is past every table
  if (i < totals_.size() && totals_[i].writes == StatWrites()) return totals_[i].total;
  return ComputeStat(key);
}

template <typename T>
T* PlayerRunData::GetList(StatKey key) {
  return GameUtils::GetTableValue<T>(Stats, key);
}
template <typename T>
const T* PlayerRunData::GetList(StatKey key) const {
  return GameUtils::GetTableValue<T>(Stats, key);
}
