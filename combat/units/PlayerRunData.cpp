/*
 * Keeps the state of one player's run: a dictionary of stats, the lists of owned cards, and
 * currencies, levels and the elite wave plan. Adding a card lists it and lets its effects write
 * into the dictionary under a fresh owner number; removing it looks that application up and takes
 * the same effects off. After such a change, set bonuses, weapon-count bonuses and linked stats
 * are recomputed from the lists. GetInt reads the stored number, while ComputeStat adds the bonus
 * and linked parts and the gain multiplier. ResetRun fills the default stats before it applies
 * cards again, and changes to the local player's run also reach the UI through RunEvents and
 * hooks.
 */
#include "combat/units/PlayerRunData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "combat/units/BurningData.h"
#include "combat/units/Effect.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunSaveSnapshot.h"
#include "data/CardBase.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/ItemService.h"
#include "data/LevelCurve.h"
#include "data/SaveManager.h"
#include "data/ShopItem.h"
#include "data/SuitCardEffect.h"
#include "framework/MatchSettings.h"
#include "combat/units/PlayerEntry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/GameUtils.h"

namespace {

// What the game data reads of one run.
class RunDataView final : public RunView {
 public:
  explicit RunDataView(PlayerRunData& data) : data_(data) {}
  int GetValue(engine::Name key) const override { return data_.GetValue(key); }
  float GetStat(engine::Name key) const override { return data_.GetStat(key); }
  int WeaponCount() const override { return static_cast<int>(data_.Weapons.size()); }
  const WeaponCard* WeaponAt(int index) const override { return At(data_.Weapons, index); }
  int ItemCount() const override { return static_cast<int>(data_.Items.size()); }
  const CardBase* ItemAt(int index) const override { return At(data_.Items, index); }
  const CharacterCard* Character() const override { return data_.Character; }
  const CardBase* FindItem(int cardNumber) const override { return data_.FindItem(cardNumber); }
  int LockedShopItemCount() const override { return static_cast<int>(data_.LockedShopItems.size()); }
  const ShopItem* LockedShopItemAt(int index) const override {
    if (index < 0 || static_cast<size_t>(index) >= data_.LockedShopItems.size()) return nullptr;
    // The pointer aims into the vector itself, so it holds only until the list of kept goods next
    // changes.
    return &data_.LockedShopItems[static_cast<size_t>(index)];
  }
  int WaveIndex() const override { return PlayerRunData::WaveIndex; }
  int MaxWave() const override { return PlayerRunData::MaxWave; }
  float WaveScaling(int wave) const override { return PlayerRunData::WaveScaling(wave); }
  bool IsMixRun() const override { return PlayerRunData::IsMixRun; }

 private:
  template <typename T>
  static T* At(const std::vector<T*>& list, int index) {
    // The sign is tested before the cast, because a negative index cast to size_t would turn into
    // a huge number.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
  }
  PlayerRunData& data_;
};

}  // namespace

namespace {
// The game database; an empty one (with an error logged once) when none could be loaded.
const GameData& Database() {
  // The instance is asked for on each call, so a database that gets loaded later replaces the
  // empty one without further steps.
  if (const GameData* db = GameData::Instance()) return *db;
  static const GameData empty;
  LOG_ERROR_LIMITED("run data: the game database is not loaded");
  return empty;
}

// The database's card behind the run's read-only difficulty, whose effects a restart applies
// again; null (logged) when the database does not hold it.
DifficultyCard* DatabaseDifficulty(const DifficultyCard& card) {
  const std::vector<DifficultyCard*>& all = Database().AllDifficulty;
  // The card's ID doubles as its index in AllDifficulty, and the address must match too, so a copy
  // of the card with the same ID is refused. Returning the list's own pointer gives the caller a
  // non-const card without a cast.
  if (card.ID >= 0 && static_cast<size_t>(card.ID) < all.size() && all[static_cast<size_t>(card.ID)] == &card) {
    return all[static_cast<size_t>(card.ID)];
  }
  engine::log::Error("run reset: the run's difficulty {} is not in the game database; its effects are not applied",
                     card.CardNumber);
  return nullptr;
}
}  // namespace

// One set of hooks serves the run data of all players. It is created on the first call, and the
// methods here test a hook before they call it, so an unset hook just skips its step.
PlayerRunData::Hooks& PlayerRunData::hooks() {
  static Hooks h;
  return h;
}

PlayerRunData* PlayerRunData::Mine() {
  PlayerEntry* me = PlayerRoster::GetMyPlayer();
  return me ? me->RunData.get() : nullptr;
}

// An override of 0 or more wins, and 0 is a real cap. A negative override, which a fresh local run
// sets, hands the choice to the difficulty, and without a difficulty there is no limit.
int PlayerRunData::LiveEnemyCap() {
  if (CurMaxEnemies >= 0) return CurMaxEnemies;
  return Difficulty ? Difficulty->CurMaxEnemies : std::numeric_limits<int>::max();
}

bool PlayerRunData::IsLocal() const { return Owner && Owner->IsLocalPlayer(); }

// Bonus, Linked and the view are all built around a reference to this object, and InstallAsLocal
// hands out its address as well, so the object has to stay where it was constructed.
PlayerRunData::PlayerRunData(PlayerEntry* owner)
    : Owner(owner), Bonus(*this), Linked(*this), view_(std::make_unique<RunDataView>(*this)) {}

// Another player's data may have been installed since, so the globals are cleared only while they
// still point at this view. Leaving them set would leave a view and a captured this pointing at a
// destroyed object.
PlayerRunData::~PlayerRunData() {
  if (RunView::Local() == view_.get()) {
    RunView::SetLocal(nullptr);
    GameData::runTowerLevels = nullptr;
  }
}

void PlayerRunData::InstallAsLocal() {
  RunView::SetLocal(view_.get());
  GameData::runTowerLevels = [this] {
    // The game data receives pointers to the three lists, not copies, so levels added later are
    // seen at once. ResetRun refills the same vectors, which keeps these pointers good.
    return GameData::RunTowerLevels{&HomeLevels, &MinerLevels, &WeaponLevels};
  };
}

Unit* PlayerRunData::GetController() const { return Owner ? Owner->Controller : nullptr; }

// --- stats ---

float PlayerRunData::GainMultiplier(StatKey key) const {
  // A key without a gain stat, or with a gain not in the dictionary, counts as a multiplier of 1.
  // A stored gain of 25 gives 1.25, and one of -100 gives 0.
  const int* gain = Stats.FindIntAt(RunStatCatalog::InfoOf(key).gain);
  if (!gain) return 1.f;
  return 1.f + static_cast<float>(*gain) * 0.01f;
}

// Gives the number as stored, without gain, bonus or linked parts. Code that writes a stat back
// starts from this value; starting from GetStat would bake the derived parts into the stored
// number.
int PlayerRunData::GetInt(StatKey key) const {
  if (const int* v = Stats.FindInt(key)) return *v;
  return GameUtils::GetValue(Stats, key);  // logs the missing key or the wrong kind
}

int PlayerRunData::ScaleByGain(StatKey key, int value) const {
  if (value == 0) return 0;
  // The fraction is cut toward zero: 7 with a gain of 20 is 8.4 and gives 8, and -7 gives -8.
  return engine::math::TruncToInt(static_cast<float>(value) * GainMultiplier(key));
}

// Covers the stored part and its gain but leaves out the bonus and linked parts. The result is not
// truncated: 15 with a gain of 50 gives 22.5.
float PlayerRunData::GetBaseStat(StatKey key) const {
  const int* v = Stats.FindInt(key);
  const int stored = v ? *v : GameUtils::GetValue(Stats, key);
  return static_cast<float>(stored) * GainMultiplier(key);
}

namespace {

// stored × the key's gain multiplier + its bonus and linked parts, each scaled by the multiplier
// and truncated.
inline float StatTotal(const PlayerRunData& data, const RunStatCatalog::KeyInfo& info, int stored) {
  // No branch on which parts a key has: keys read one after another differ in that, and a wrong
  // guess costs more than the part. A key without a part reads slot 0 and takes 0.
  static constexpr int kNoGain = 0;
  const int bonusSlot = info.bonusSlot, linkedSlot = info.linkedSlot;
  const int bonusAt = data.Bonus.ValueAtSlot(bonusSlot < 0 ? 0 : bonusSlot);
  const int linkedAt = data.Linked.ValueAtSlot(linkedSlot < 0 ? 0 : linkedSlot);
  const int bonus = bonusSlot < 0 ? 0 : bonusAt;
  const int linked = linkedSlot < 0 ? 0 : linkedAt;
  const int* gainAt = data.Stats.FindIntAt(info.gain);
  const int gain = *(gainAt ? gainAt : &kNoGain);
  if (gain == 0) {
    // A multiplier of exactly 1 leaves every part its own value: truncating an integral float
    // changes nothing, and adding a part of 0 to a sum that is never -0 changes nothing either.
    return static_cast<float>(stored) + static_cast<float>(bonus) + static_cast<float>(linked);
  }
  // The stored part keeps its fraction while the other two lose theirs. With stored 10, bonus 3,
  // linked 5 and a gain of 25, the parts are 12.5, 3 (from 3.75) and 6 (from 6.25), so the total
  // is 21.5.
  const float multiplier = 1.f + static_cast<float>(gain) * 0.01f;
  float total = static_cast<float>(stored) * multiplier;
  total += static_cast<float>(engine::math::TruncToInt(static_cast<float>(bonus) * multiplier));
  total += static_cast<float>(engine::math::TruncToInt(static_cast<float>(linked) * multiplier));
  return total;
}

}  // namespace

float PlayerRunData::ComputeStat(StatKey key) const {
  // One lookup of the key's gain and table slots serves all three parts.
  const RunStatCatalog::KeyInfo& info = RunStatCatalog::InfoOf(key);
  const int* v = Stats.FindInt(key);
  if (!v) [[unlikely]] return MissingStat(key);
  const float total = StatTotal(*this, info, *v);
  const uint32_t i = key.index();
  // Growing to the full number of known keys at once avoids a resize for every new key. The
  // maximum with i + 1 makes sure this key's own place exists.
  if (i >= totals_.size()) totals_.resize(std::max<size_t>(i + 1, StatKey::Count()));
  // The total is kept together with the write count it was computed at, so it can be told apart
  // from one that later writes have outdated. A missing key returned earlier and is not kept.
  totals_[i] = KeptTotal{StatWrites(), total};
  return total;
}

float PlayerRunData::MissingStat(StatKey key) const {
  // GetValue logs the missing key or the wrong kind and gives 0.
  return StatTotal(*this, RunStatCatalog::InfoOf(key), GameUtils::GetValue(Stats, key));
}

// Writes the stored number and raises no event. Applying, removing and recomputing cards go
// through here, so listeners are not told of each intermediate value; AddStat and ReduceStat are
// the variants that announce a change.
void PlayerRunData::SetStat(StatKey key, int value) {
  if (!key.valid()) {
    engine::log::Error("run stats: a stat needs a key");
    return;
  }
  Stats.SetInt(key, value);
}

void PlayerRunData::AddStat(StatKey key, int amount) {
  if (amount == 0) return;
  SetStat(key, GetInt(key) + amount);
  RunEvents::RaiseStatChanged(*this, key, amount);
}

void PlayerRunData::ReduceStat(StatKey key, int amount) {
  SetStat(key, GetInt(key) - amount);
  RunEvents::RaiseStatChanged(*this, key, amount);
}

// Each list key gets an empty list of its exact element type, because GetList asks for the list by
// type. A new kind of effect list therefore needs a case here as well as an entry in the
// catalogue.
void PlayerRunData::InitDefaultStats() {
  Stats.Clear();
  for (const RunStatDefault& d : RunStatCatalog::Defaults()) {
    switch (d.kind) {
      case RunStatKind::Int: Stats.SetInt(d.key, d.value); break;
      case RunStatKind::IntPair: Stats.SetObject(d.key, std::array<int, 2>{0, 0}); break;
      case RunStatKind::Burning: Stats.SetObject(d.key, BurningData{}); break;
      case RunStatKind::CardList: Stats.SetObject(d.key, std::vector<CardBase*>{}); break;
      case RunStatKind::EffectList:
        switch (d.list) {
          case RunListType::StatEffect: Stats.SetObject(d.key, EffectList<StatEffect>{}); break;
          case RunListType::ItemExplodingEffect: Stats.SetObject(d.key, EffectList<ItemExplodingEffect>{}); break;
          case RunListType::GainStatForEveryStatEffect:
            Stats.SetObject(d.key, EffectList<GainStatForEveryStatEffect>{});
            break;
          case RunListType::ChanceStatDamageEffect:
            Stats.SetObject(d.key, EffectList<ChanceStatDamageEffect>{});
            break;
          case RunListType::ProjectileEffect: Stats.SetObject(d.key, EffectList<ProjectileEffect>{}); break;
          case RunListType::ClassBonusEffect: Stats.SetObject(d.key, EffectList<ClassBonusEffect>{}); break;
          case RunListType::ConvertStatEffect: Stats.SetObject(d.key, EffectList<ConvertStatEffect>{}); break;
          case RunListType::StructureEffect: Stats.SetObject(d.key, EffectList<StructureEffect>{}); break;
          case RunListType::LevelUpEffect: Stats.SetObject(d.key, EffectList<LevelUpEffect>{}); break;
          case RunListType::WeaponEffect: Stats.SetObject(d.key, EffectList<WeaponEffect>{}); break;
          case RunListType::Effect:
          case RunListType::None: Stats.SetObject(d.key, EffectList<Effect>{}); break;
        }
        break;
    }
  }
  // Per-application state belongs to the dictionary it changed.
  effectStates_.Clear();
  // A record that outlived the dictionary would make a later removal of the same card subtract
  // added maximum health that the new dictionary never received.
  applied_.clear();
}

// --- stat formulas ---

float PlayerRunData::GetArmorFactor(int armor) {
  // Equal amounts of positive and negative armor mirror each other around 1. Armor 15 gives 10 /
  // (10 + 10) = 0.5, armor -15 gives 2 - 0.5 = 1.5, and armor 0 gives 1. The factor nears 0 or 2
  // for extreme values.
  const float x = 10.f / (static_cast<float>(std::abs(armor)) / 1.5f + 10.f);
  return armor >= 0 ? x : 2.f - x;
}

// More regeneration shortens the interval with falling returns: 1 gives 5, and 10 gives 5 / (9 /
// 2.25 + 1) = 1. Below 1 the fixed 99 is returned, so callers get a long interval rather than a
// division by zero or a negative time.
float PlayerRunData::GetRegenInterval(int regeneration) {
  if (regeneration < 1) return 99.f;
  return 5.f / (static_cast<float>(std::abs(regeneration - 1)) / 2.25f + 1.f);
}

int PlayerRunData::ApplyPercentDamage(float amount) const {
  const float scaled = (1.f + GetStat(RunStats::PercentDamage) * 0.01f) * amount;
  // The floor of 1 is applied before truncation, so even a strongly negative percentage leaves 1.
  // With 50 percent, an amount of 5 becomes 7.5 and then 7.
  return engine::math::TruncToInt(std::max(1.f, scaled));
}

float PlayerRunData::WaveScaling(int wave) {
  // WaveIndex counts from 0 and the wave argument from 1, hence the + 1 when -1 asks for the
  // current wave.
  const int w = wave == -1 ? WaveIndex + 1 : wave;
  const float a = static_cast<float>(std::max(0, w - 20));
  const float b = std::max(0.f, static_cast<float>(w - 80) * 0.2f);
  // The first factor grows as a triangular number past wave 20, and the second starts to rise
  // after wave 80. Wave 20 and earlier give 0, wave 30 gives 0.55 * 2 = 1.1, and wave 90 gives
  // 24.85 * 4 = 99.4.
  return std::max(0.f, a * (a + 1.f) * 0.5f * 0.01f) * (b + 2.f);
}

void PlayerRunData::TryLifeSteal(float lifeSteal) {
  // A successful roll passes on exactly 1, however high the chance is. Written as a negated
  // comparison, the test also returns when the chance is not a number.
  if (!(engine::Random::Global().Value() < lifeSteal)) return;
  if (IsLocal()) {
    RunEvents::RaiseLifeSteal(1);
  } else if (hooks().otherLifeSteal) {
    hooks().otherLifeSteal(*this, 1);
  }
}

// --- currencies and experience ---

void PlayerRunData::AddMaterials(int amount) {
  Materials += amount;
  // Linked stats are brought up to date before the event goes out, so a listener that reads stats
  // sees values that match the new amount. The flag spares the recomputation when no linked stat
  // depends on materials.
  if (Linked.DependsOnMaterials) Linked.Recompute();
  if (IsLocal()) RunEvents::RaiseMaterialsChanged(Materials);
}

void PlayerRunData::SpendMaterials(int amount) {
  // Spending more than is held leaves 0, not a debt.
  Materials = std::max(0, Materials - amount);
  if (Linked.DependsOnMaterials) Linked.Recompute();
  if (IsLocal()) RunEvents::RaiseMaterialsChanged(Materials);
}

// With HpShop at 1 or more the price is taken from stored maximum health, and otherwise from
// materials. The materials path returns true without comparing the price with the balance; the
// health path can refuse, and then it changes nothing.
bool PlayerRunData::PayPrice(int price) {
  if (GetInt(RunStats::HpShop) < 1) {
    SpendMaterials(price);
    return true;
  }
  // Paying with maximum health must leave the character alive.
  const int maxHp = GetInt(RunStats::MaxHp);
  // The subtraction is done in 64 bits so that an extreme price cannot overflow. With 10 maximum
  // health, a price of 9 leaves 1 and is accepted, while a price of 10 is refused.
  if (static_cast<int64_t>(maxHp) - price < 1) {
    engine::log::Info("shop: a price of {} max health would leave {} — refused", price,
                      static_cast<int64_t>(maxHp) - price);
    return false;
  }
  ReduceStat(RunStats::MaxHp, price);
  return true;
}

int PlayerRunData::GetShopCurrency() const {
  if (GetInt(RunStats::HpShop) < 1) return Materials;
  return engine::math::TruncToInt(GetBaseStat(RunStats::MaxHp));
}

void PlayerRunData::SetUnpickedCoins(int value) {
  UnpickedCoins = std::max(0, value);
  if (IsLocal() && hooks().showUnpickedCoins) hooks().showUnpickedCoins(UnpickedCoins);
}

void PlayerRunData::AddWood(float amount) {
  Wood += amount;
  if (IsLocal()) RunEvents::RaiseWoodChanged(Wood);
}

void PlayerRunData::AddSilver(float amount) {
  Silver += amount;
  // Simulated players stop here, which keeps their silver out of the saved profile. For the local
  // player each change is stored at once, spending included, while the particle effect is for
  // gains only.
  if (!IsLocal()) return;
  SaveManager::SaveGolds.Set(Silver);
  RunEvents::RaiseSilverChanged(Silver);
  if (amount > 0.f && hooks().playSilverParticle) hooks().playSilverParticle();
}

int PlayerRunData::ExperienceForLevel(int n) { return LevelCurve::ExperienceFor(n); }

// Experience beyond the threshold is carried over to the next level. The threshold itself is left
// as it was, so the caller has to refresh NextLevelExperience before it compares again.
void PlayerRunData::LevelUpStep() {
  Experience -= static_cast<float>(NextLevelExperience);
  Level += 1;
  if (IsLocal()) RunEvents::RaiseLevelUp();
}

void PlayerRunData::AddExperience(int amount) {
  // The gain is applied as a fraction and kept: 5 points with an XpGain of 10 add 5.5.
  Experience += (1.f + GetStat(RunStats::XpGain) * 0.01f) * static_cast<float>(amount);
  const bool local = IsLocal();
  if (local) RunEvents::RaiseExperienceChanged(Experience, static_cast<float>(NextLevelExperience));
  bool levelled = false;
  // One large gain can pass several levels. If the thresholds were 10 and then 20, 35 points would
  // leave 25 after the first step and 5 after the second. The threshold is recomputed inside the
  // loop because the next comparison depends on the new level.
  while (Experience >= static_cast<float>(NextLevelExperience)) {
    LevelUpStep();
    levelled = true;
    NextLevelExperience = ExperienceForLevel(Level + 1);
    if (local) RunEvents::RaiseExperienceChanged(Experience, static_cast<float>(NextLevelExperience));
  }
  // The choice opens once after the loop, even when several levels were gained, so whatever
  // handles it has to account for the number of levels itself.
  if (local && levelled && hooks().openLevelUpChoice) hooks().openLevelUpChoice();
}

namespace {
bool BumpLevel(std::vector<int>& levels, int index, const char* what) {
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) {
    engine::log::Error("run levels: {} index {} is outside 0..{}", what, index, levels.size() - 1);
    return false;
  }
  levels[static_cast<size_t>(index)] += 1;
  return true;
}
}  // namespace

void PlayerRunData::AddHomeLevel(int index) { BumpLevel(HomeLevels, index, "home"); }
void PlayerRunData::AddMinerLevel(int index) { BumpLevel(MinerLevels, index, "miner"); }

void PlayerRunData::AddWeaponLevel(int column, int weaponCardNumber) {
  // The column is checked on its own because a column of 4 or more could still give an index
  // inside the list, and would then raise a level in another weapon's row.
  if (column < 0 || column > 3) {
    engine::log::Error("run levels: tower weapon column {} is outside 0..3", column);
    return;
  }
  const auto& list = GameData::WeaponsList;
  int row = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == weaponCardNumber) row = static_cast<int>(i);
  }
  // The list is stored row by row with four columns to a weapon, so column 2 of row 3 is index 14.
  // ResetRun sizes it to 48 entries, which makes room for 12 rows.
  BumpLevel(WeaponLevels, column + 4 * row, "tower weapon");
}

// --- life cycle ---

void PlayerRunData::ResetRun(bool restart) {
  // This comes first because it discards everything the cards wrote into the stats, along with
  // their application records. That is why the card lists below can be emptied without taking each
  // card off.
  InitDefaultStats();
  if (const GameData* db = GameData::Instance()) BodyStats = IsLocal() ? db->PlayerStats : db->AIPlayerStats;
  Weapons.clear();
  LockedShopItems.clear();
  Appearances.clear();
  // This list and the next two remember what the last recomputation added. They must be emptied
  // with the stats, or the next recomputation would subtract amounts that the fresh dictionary
  // does not hold.
  UniqueWeaponChanges.clear();
  AdditionalWeaponChanges.clear();
  SetBonusEffects.clear();
  Items.clear();
  Equips.clear();
  Upgrades.clear();
  DroppedEquips.clear();

  Level = 0;
  Experience = 0.f;
  Diamonds = 0;
  UnpickedCoins = 0;
  Materials = 30;
  ShareReviveCount = 0;
  LoadedFromSave = false;
  Wood = 0.f;
  Silver = 0.f;

  HomeLevels.assign(6, 0);
  WeaponLevels.assign(48, 0);
  MinerLevels.assign(6, 0);
  LootDropCount = 0;
  KillCount = 0;
  TimeSkillCount = 0;
  HomeReviveCount = 0;
  WaveGoldTicks = 0;
  BagUnlocks.clear();
  CurrentBagAd = false;
  FreeRefreshes = 1;
  CurrentBagIndex = -1;

  // A restart keeps the chosen characters, starting weapon and difficulty and applies them again
  // to the clean stats. Any other reset forgets the characters and the weapon, so they have to be
  // chosen anew.
  if (restart) {
    if (IsMixRun) {
      if (CardBase* mixProp = Database().FindProp(PropCard::kMixRunItem)) AddItem(mixProp);
      else engine::log::Error("run reset: the mixed-run item {} is missing", PropCard::kMixRunItem);
    }
    if (Character) AddItem(Character);
    else engine::log::Error("run reset: restarting a run with no character");
    if (IsMixRun) {
      if (OtherCharacter) AddItem(OtherCharacter);
      else engine::log::Error("run reset: restarting a mixed run with no second character");
    }
    if (StartingWeapon) AddWeapon(StartingWeapon, false);
    // Must follow the characters and the weapon: it reads the StartingItem list, which was emptied
    // above and holds just what the cards applied since then have put in.
    GiveStartingItems();
    if (!Difficulty) engine::log::Error("run reset: restarting a run with no difficulty");
    else if (DifficultyCard* difficulty = DatabaseDifficulty(*Difficulty)) SetDifficulty(difficulty);
  } else {
    StartingWeapon = nullptr;
    Character = nullptr;
    OtherCharacter = nullptr;
    // The endless flag and the enemy cap are reset by the local player's run alone, so resetting a
    // simulated player does not disturb them.
    if (IsLocal()) {
      IsEndless = false;
      CurMaxEnemies = -1;
    }
  }

  // Level is 0 here, so this is the experience needed for level 1.
  NextLevelExperience = ExperienceForLevel(Level + 1);
  if (Difficulty) PlanEliteWaves(10, 0.4f);
  Bonus.Clear();
  Linked.Recompute();
  // What follows belongs to the local player: the globals the game data reads, profile bonuses, ad
  // and rebirth counters, the shop pools and the save. A simulated player's reset must not replace
  // them.
  if (!IsLocal()) return;

  InstallAsLocal();
  ApplyProfileStatBonuses();
  RebirthAdCount = 0;
  ShopBuyAssetAdCount = 0;
  RebirthsLeft = ClientStaticConfig::Instance().RebirthCountOrZero();
  if (ItemService* items = ItemService::Instance()) items->BuildItemPools();
  else engine::log::Error("run reset: no item service; the shop pools are not rebuilt");
  // A new object is made instead of clearing the current one, so anyone still sharing the earlier
  // save keeps it unchanged.
  Save = std::make_shared<GameSave>();
}

void PlayerRunData::ClearAll() {
  Weapons.clear();
  Items.clear();
  Equips.clear();
  Upgrades.clear();
  InitDefaultStats();
  Appearances.clear();
  Character = nullptr;
  OtherCharacter = nullptr;
}

// Adds on top of the stored values, so it may run once per InitDefaultStats; a second run would
// count the bonuses twice. It applies in single-player mode only.
void PlayerRunData::ApplyProfileStatBonuses() {
  if (MatchSettings::mode != GameMode::Single) return;
  const std::vector<PassDataValue>& bonuses = SaveManager::Instance()->state.passDataValues;
  for (size_t i = bonuses.size(); i-- > 0;) {
    const StatKey key(bonuses[i].Key);
    SetStat(key, GetInt(key) + bonuses[i].Value);
  }
}

// Danger levels below 2 plan nothing, levels 2 and 3 plan one wave, and higher levels plan three.
// The upper bound of Range is exclusive, so a firstWave of 10 gives wave index 10 or 11, then 13
// or 14, then 16 or 17. The first two can be hordes; the third is an elite whenever one is left.
void PlayerRunData::PlanEliteWaves(int firstWave, float hordeChance) {
  ElitePlan.clear();
  const int dangerLevel = Difficulty ? Difficulty->Level() : 0;
  std::vector<const MonsterSettings*> pool;
  // The pool is a copy of the pointers, so a picked elite can be struck out to prevent a second
  // pick without changing the item service's list.
  if (const ItemService* items = ItemService::Instance()) pool.assign(items->Elites.begin(), items->Elites.end());
  if (Character && Character->CardNumber == 1036) hordeChance = 0.f;
  if (dangerLevel < 2) return;

  engine::Random& random = engine::Random::Global();
  const int count = dangerLevel > 3 ? 3 : 1;
  int wave = random.Range(firstWave, firstWave + 2);
  for (int i = 0; i < count; ++i) {
    // Drawn on each pass, also for the third wave that does not use it, so the number of random
    // values taken does not depend on which branch runs.
    const float v = random.Value();
    bool horde = false;
    if (i == 2) {
      wave = random.Range(firstWave + 6, firstWave + 8);
    } else {
      if (i == 1) wave = random.Range(firstWave + 3, firstWave + 5);
      horde = v <= hordeChance;
    }
    if (horde) {
      ElitePlan.emplace_back(wave, EliteWaveKind::HORDE, 0, nullptr);
      continue;
    }
    if (pool.empty()) {
      engine::log::Error("elite plan: no elite monster left for wave index {}; none planned", wave);
      continue;
    }
    const int pick = random.Range(0, static_cast<int>(pool.size()));
    const MonsterSettings* elite = pool[static_cast<size_t>(pick)];
    pool.erase(pool.begin() + pick);
    // The plan stores a pointer to the elite's settings, not a copy, so the item service's data
    // has to outlive the plan.
    ElitePlan.emplace_back(wave, EliteWaveKind::ELITE, elite->Nubmer, &elite->Settings);
  }
}

bool PlayerRunData::IsEliteWave(EliteWaveKind kind) const {
  return std::any_of(ElitePlan.begin(), ElitePlan.end(), [kind](const EliteWavePlan& p) {
    // NONE acts as a wildcard here and matches a planned wave of either kind.
    return p.Wave == WaveIndex && (kind == EliteWaveKind::NONE || p.Kind == kind);
  });
}

void PlayerRunData::ResetConsumableStatCounters() {
  auto* list = GetList<EffectList<StatEffect>>(RunStats::ConsumableStatsWhileMax);
  if (!list) return;
  for (const EffectRef<StatEffect>& ref : *list) {
    // The counter lives in the state of one application, not in the shared effect object, so two
    // copies of the same card count separately. Effects of another type in the list have no such
    // counter to reset and are passed over.
    if (dynamic_cast<const StatWithMaxEffect*>(ref.effect)) EffectState(ref.instance).CurValue = 0;
  }
}

// --- applying and removing cards ---

namespace {
// Card-level bookkeeping of an application sits beside its effects' slots.
constexpr uint32_t kCardSlot = 0x80000000u;
}  // namespace

// Each application gets its own owner number, and its effects are numbered from slot 0 through the
// card's effects and on into its upgrade effects. RemoveCardEffects repeats this numbering to find
// each effect's state, so the two loops must stay in step. An equipId of 0 or less means that no
// equipment piece is involved.
void PlayerRunData::ApplyCardEffects(CardBase& card, int equipId) {
  card.CartState = CardState::Equip;
  CardApplication record{&card, equipId, NewEffectOwner(), 0, 0};
  std::shared_ptr<EquipData> piece = equipId > 0 ? SaveManager::Instance()->GetEquipData(equipId) : nullptr;
  WeaponCard* weapon = card.AsWeapon();
  uint32_t slot = 0;
  for (const EffectDef& def : card.Effects) {
    const Effect* effect = Effect::Of(def);
    effect->Apply(*this, {record.owner, slot});
    const StatKey stat = effect->Key;
    if (piece && stat.valid()) {
      const auto& levelBonus = Effect::hooks().equipLevelBonus;
      const int bonus = engine::math::TruncToInt(levelBonus ? levelBonus(*piece, *effect, piece->Level) : 0.f);
      // The level bonus is a plain integer, so it cannot be added to a key that holds a list; the
      // effect itself has already been applied by then.
      if (Stats.KindOf(stat) == StatDictionary::Kind::Object) {
        engine::log::Error("equipment bonus: '{}' holds a list; its level bonus is not added", stat.str());
      } else {
        SetStat(stat, GetInt(stat) + bonus);
        // The amount added is remembered, so removal takes off exactly that even if the piece has
        // changed level meanwhile. The high bit keeps this entry apart from the effect's own
        // state: the bonus for slot 3 is kept under 0x80000003.
        effectStates_.At({record.owner, kCardSlot | slot}).Value = bonus;
      }
    }
    if (weapon && stat == RunStats::MaxHp) {
      const int upgrades = weapon->GetUpgradeTotal();
      const int gainSum = SumWeaponEffect(RunStats::GainMaxHp) + SumLevelUpEffect(weapon, RunStats::GainMaxHp);
      // An effect value of 10 with 5 upgrades and a gain sum of 20 gives 15 * 20 = 300, so 3 is
      // gained and 5 + 3 = 8 is added. The product is 64-bit to avoid overflow. The gain sums are
      // those of this moment, which is why the result is recorded instead of being worked out
      // again on removal.
      const int64_t product = static_cast<int64_t>(def.value + upgrades) * gainSum;
      const int gained = engine::math::RoundToInt(static_cast<float>(product) * 0.01f);
      if (upgrades + gained >= 1) {
        SetStat(RunStats::MaxHp, GetInt(RunStats::MaxHp) + upgrades + gained);
        record.addedMaxHp += upgrades + gained;
      }
    }
    ++slot;
  }
  if (!card.UpgradeDatas.empty()) {
    // The level is capped by the upgrade data available, so a card above its last entry gets all
    // entries and an error in the log rather than a read past the end.
    const int levels = std::min(card.LevelUp(), static_cast<int>(card.UpgradeDatas.size()));
    if (card.LevelUp() > levels) {
      engine::log::Error("card {}: upgrade level {} has no upgrade data", card.CardNumber, card.LevelUp());
    }
    for (int i = 0; i < levels; ++i) {
      for (const EffectDef& def : card.UpgradeDatas[static_cast<size_t>(i)]->Effects) {
        Effect::Of(def)->Apply(*this, {record.owner, slot});
        ++slot;
      }
    }
    // Kept so that removal undoes as many levels as were applied, even if the card has been
    // upgraded in between.
    record.upgradeLevels = std::max(0, levels);
  }
  applied_.push_back(record);
}

void PlayerRunData::RemoveCardEffects(CardBase& card, int equipId) {
  card.CartState = CardState::Discard;
  // The latest application of this card (with this piece) is the one taken off.
  auto it = std::find_if(applied_.rbegin(), applied_.rend(), [&](const CardApplication& a) {
    return a.card == &card && a.equipId == equipId;
  });
  CardApplication record{&card, equipId, 0, 0, 0};
  if (it != applied_.rend()) {
    record = *it;
    // A reverse iterator's base() points one element past the one it stands for, so the iterator
    // is advanced first to erase the record that was found.
    applied_.erase(std::next(it).base());
  } else {
    // Never applied here: take off what the card's effects say, as if applied with no state.
    record.owner = NewEffectOwner();
    record.upgradeLevels = card.UpgradeDatas.empty() ? 0 : std::min(card.LevelUp(), static_cast<int>(card.UpgradeDatas.size()));
  }
  uint32_t slot = 0;
  for (const EffectDef& def : card.Effects) {
    // The slots run in the same order as in ApplyCardEffects, so each effect meets the state it
    // left when it was applied.
    Effect::Of(def)->Unapply(*this, {record.owner, slot});
    if (const EffectInstanceState* bonus = effectStates_.Find({record.owner, kCardSlot | slot})) {
      const StatKey stat = Effect::Of(def)->Key;
      SetStat(stat, GetInt(stat) - bonus->Value);
    }
    ++slot;
  }
  if (record.addedMaxHp != 0) SetStat(RunStats::MaxHp, GetInt(RunStats::MaxHp) - record.addedMaxHp);
  for (int i = 0; i < record.upgradeLevels; ++i) {
    for (const EffectDef& def : card.UpgradeDatas[static_cast<size_t>(i)]->Effects) {
      Effect::Of(def)->Unapply(*this, {record.owner, slot});
      ++slot;
    }
  }
  // Dropped last, because the Unapply calls and the bonus lookup above still read this state.
  effectStates_.DropOwner(record.owner);
}

void PlayerRunData::ApplyCard(CardBase* card, int equipId) {
  if (card) {
    ApplyCardEffects(*card, equipId);
    if (PropCard* prop = card->AsProp()) AddAppearances(prop->AppearanceDatas);
    else if (CharacterCard* character = card->AsCharacter()) AddAppearances(character->AppearanceDatas);
  }
  // The event goes out after the effects are in place, so listeners read the new stats. It is
  // raised for a null card too, so listeners must be ready for one.
  if (IsLocal()) RunEvents::RaiseCardChanged(card, true);
}

void PlayerRunData::UnapplyCard(CardBase* card, int equipId) {
  if (card) RemoveCardEffects(*card, equipId);
  if (IsLocal()) RunEvents::RaiseCardChanged(card, false);
}

// Linked stats come last because they are derived from stats that the earlier steps may change.
// Items, upgrades and equipment pass false, since set bonuses depend on the weapon list alone.
void PlayerRunData::AfterInventoryChange(bool setBonuses) {
  if (setBonuses) RecomputeSetBonuses();
  RecomputeUniqueWeaponEffects();
  RecomputeAdditionalWeaponEffects();
  Linked.Recompute();
}

void PlayerRunData::AddWeapon(WeaponCard* card, bool asStartingWeapon) {
  if (!card) return;
  if (asStartingWeapon) StartingWeapon = card;
  // The weapon joins the list before the recomputation, which counts the list's entries. The -1
  // marks an application without an equipment piece, and RemoveWeapon has to pass the same value
  // to find the record.
  Weapons.push_back(card);
  ApplyCard(card, -1);
  AfterInventoryChange(true);
}

void PlayerRunData::AddBagWeapon(BagShape* shape) {
  if (!shape) return;
  BagShapes.push_back(shape);
  AddWeapon(shape->Weapon(), false);
}

void PlayerRunData::RemoveWeapon(WeaponCard* card) {
  if (!card) return;
  // The search runs from the back and compares card numbers, so of several copies the one added
  // last leaves the list. The effects taken off are those of the card passed in, whose record is
  // matched by address.
  for (size_t i = Weapons.size(); i-- > 0;) {
    if (Weapons[i]->CardNumber == card->CardNumber) {
      Weapons.erase(Weapons.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  UnapplyCard(card, -1);
  RecomputeUniqueWeaponEffects();
  RecomputeSetBonuses();
  RecomputeAdditionalWeaponEffects();
  Linked.Recompute();
}

void PlayerRunData::RemoveAllWeapons() {
  BagShapes.clear();
  while (!Weapons.empty()) {
    UnapplyCard(Weapons.back(), -1);
    Weapons.pop_back();
  }
  // Recomputing once after the loop is enough. With the list empty, these calls just take off what
  // the earlier recomputations had added.
  RecomputeUniqueWeaponEffects();
  RecomputeSetBonuses();
  RecomputeAdditionalWeaponEffects();
  Linked.Recompute();
}

// Applies the listed weapons without adding to the list. UnapplyAllWeaponEffects has to run first,
// or effects still in place would be applied a second time.
void PlayerRunData::ApplyAllWeaponEffects() {
  for (WeaponCard* weapon : Weapons) ApplyCard(weapon, -1);
  AfterInventoryChange(true);
}

// Leaves the list and the derived bonuses alone; the bonuses are recomputed by
// ApplyAllWeaponEffects or by the next inventory change.
void PlayerRunData::UnapplyAllWeaponEffects() {
  for (WeaponCard* weapon : Weapons) UnapplyCard(weapon, -1);
}

void PlayerRunData::EquipWeapon(const std::shared_ptr<EquipData>& piece, bool asStartingWeapon) {
  if (!piece) return;
  AddWeapon(Database().FindWeapon(piece->CardNumber), asStartingWeapon);
  if (hooks().equipThis) hooks().equipThis(*piece, *this);
  EquippedWeapon = piece;
}

void PlayerRunData::UnequipWeapon(const std::shared_ptr<EquipData>& piece) {
  if (!piece) return;
  RemoveWeapon(Database().FindWeapon(piece->CardNumber));
  if (hooks().discardThis) hooks().discardThis(*piece, *this);
  EquippedWeapon = nullptr;
}

void PlayerRunData::AddOwnedCard(std::vector<CardBase*>& list, CardBase* card) {
  if (!card) {
    engine::log::Error("run data: a card to add is missing");
    return;
  }
  list.push_back(card);
  ApplyCard(card, -1);
  AfterInventoryChange(false);
}

void PlayerRunData::AddItem(CardBase* card) { AddOwnedCard(Items, card); }
void PlayerRunData::AddUpgrade(CardBase* card) { AddOwnedCard(Upgrades, card); }

void PlayerRunData::AddEquip(const std::shared_ptr<EquipData>& piece) {
  if (!piece) return;
  Equips.push_back(piece);
  // The piece's id goes into the application record, so two pieces with the same card are told
  // apart when one is removed, and it is what lets the level bonus be looked up.
  ApplyCard(Database().GetCardByNumber(piece->CardNumber), piece->Id);
  if (hooks().equipThis) hooks().equipThis(*piece, *this);
  AfterInventoryChange(false);
}

void PlayerRunData::RemoveEquip(const std::shared_ptr<EquipData>& piece) {
  if (!piece) return;
  const auto it = std::find(Equips.begin(), Equips.end(), piece);
  if (it != Equips.end()) Equips.erase(it);
  UnapplyCard(Database().GetCardByNumber(piece->CardNumber), piece->Id);
  if (hooks().discardThis) hooks().discardThis(*piece, *this);
  AfterInventoryChange(false);
}

void PlayerRunData::SetCharacter(CharacterCard* card) {
  Character = card;
  // The character's card also becomes an item, so it is found by FindItem and its effects are
  // applied like those of any other item.
  AddItem(card);
}

void PlayerRunData::SetDifficulty(DifficultyCard* card) {
  Difficulty = card;
  if (!card) return;
  MaxWave = card->WaveCount();
  CurMaxEnemies = card->CurMaxEnemies;
  // Goes straight to the effects, so a difficulty adds no appearance and raises no card event.
  ApplyCardEffects(*card, -1);
}

void PlayerRunData::GiveStartingItems() {
  const auto* list = GetList<std::vector<CardBase*>>(RunStats::StartingItem);
  if (!list) return;
  const std::vector<CardBase*> cards = *list;  // adding a card may change the list
  for (CardBase* card : cards) {
    if (!card) continue;
    if (card->AsProp()) AddItem(card);
    else if (WeaponCard* weapon = card->AsWeapon()) AddWeapon(weapon, false);
  }
}

void PlayerRunData::RecomputeSetBonuses() {
  // The active bonuses are taken off completely before anything is counted, so the result depends
  // on the weapon list and not on what was active before.
  for (const EffectRef<Effect>& ref : SetBonusEffects) {
    ref->Unapply(*this, ref.instance);
    effectStates_.DropOwner(ref.instance.owner);
  }
  SetBonusEffects.clear();

  std::vector<std::pair<CardType, int>> counts;
  for (const WeaponCard* weapon : Weapons) {
    // A weapon with several types counts once toward each of them, so a single weapon can help
    // complete more than one set.
    for (CardType type : weapon->CardTypes) {
      auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& c) { return c.first == type; });
      if (it == counts.end()) counts.emplace_back(type, 1);
      else ++it->second;
    }
  }
  for (const auto& [type, count] : counts) {
    if (count < 2) continue;
    const ItemService* items = ItemService::Instance();
    const SuitCardEffect* set = items ? items->GetSetEffect(type) : nullptr;
    if (!set) continue;
    const int active = set->ActiveBonusIndex(count);
    if (active < 0) {
      engine::log::Error("set bonus of {}: no bonus level {} for {} weapons", EnumName(type),
                         std::min(count - 2, SuitCardEffect::kLastCountedEntry), count);
      continue;
    }
    const size_t level = static_cast<size_t>(active);
    const uint32_t owner = NewEffectOwner();
    uint32_t slot = 0;
    // Effects of the one active level are applied, without those of the lower levels. Each set has
    // its own owner number, so its state can be dropped with it.
    for (const EffectDef& def : set->SetBonuses[level].Effects) {
      const Effect* effect = Effect::Of(def);
      const EffectInstanceKey key{owner, slot++};
      effect->Apply(*this, key);
      SetBonusEffects.push_back({effect, key});
    }
  }
}

namespace {
// Takes off what the last recomputation added, then adds `times` rounds of the list's effects.
void Recount(PlayerRunData& data, std::vector<TempStatChange>& changes, StatKey listKey, size_t times) {
  // The recorded amounts are subtracted, not the list's current ones, because the list may have
  // changed since. With one effect of +2 and three weapons, 6 was added in three records; after
  // one weapon is lost, 6 comes off and 4 goes on.
  for (const TempStatChange& c : changes) data.SetStat(c.Key, data.GetInt(c.Key) - c.Amount);
  changes.clear();
  if (times == 0) return;
  const auto* list = data.GetList<EffectList<StatEffect>>(listKey);
  if (!list) return;
  for (size_t n = 0; n < times; ++n) {
    for (const EffectRef<StatEffect>& ref : *list) {
      const StatKey key = ref->Key;
      data.SetStat(key, data.GetInt(key) + ref->value);
      changes.push_back({key, ref->value});
    }
  }
}
}  // namespace

void PlayerRunData::RecomputeUniqueWeaponEffects() {
  std::vector<std::string_view> names;
  for (const WeaponCard* weapon : Weapons) {
    // Names are compared rather than card numbers, so two tiers of one weapon count once: two
    // swords and a bow give 2.
    if (std::find(names.begin(), names.end(), weapon->ItemName) == names.end()) names.push_back(weapon->ItemName);
  }
  Recount(*this, UniqueWeaponChanges, RunStats::UniqueWeaponEffects, names.size());
}

void PlayerRunData::RecomputeAdditionalWeaponEffects() {
  Recount(*this, AdditionalWeaponChanges, RunStats::AdditionalWeaponEffects, Weapons.size());
}

// --- inventory queries ---

namespace {
// The declared size has to follow the list: if an entry is removed and the size is kept, the array
// is filled up with a 0.
constexpr std::array<int, 34> kNoSlotProps = {
    100001, 100002, 100003, 100004, 100006, 100153, 100011, 100017, 100019, 100025, 100027, 100029,
    100034, 100039, 100043, 100044, 100045, 100157, 100160, 100070, 100078, 100082, 100088, 100090,
    100092, 100093, 100095, 100104, 100107, 100163, 100117, 100122, 100123, 100142};
constexpr std::array<int, 17> kNoSlotLevelUps = {101, 102, 112, 201, 202, 205, 212, 213, 301,
                                                 302, 305, 312, 313, 401, 402, 412, 413};

template <size_t N>
bool Contains(const std::array<int, N>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An integer written as text (surrounding blanks and a leading sign allowed).
bool ParseInt(std::string_view text, int& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars takes a minus sign but neither a plus sign nor leading blanks, so these are
  // stripped beforehand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Requiring the parse to reach the end rejects text such as 12a, and a number too large for an
  // int fails through the error code.
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool PlayerRunData::HasFreeWeaponSlot(bool melee) const {
  int count = 0;
  for (const WeaponCard* weapon : Weapons) {
    if ((weapon->AttackType != AttackType::SHOOT) == melee) ++count;
  }
  const int slots = GetInt(RunStats::WeaponSlot);
  const int most = GetInt(melee ? RunStats::MaxMeleeWeapons : RunStats::MaxRangedWeapons);
  // Both the total and the limit for the weapon's own class must leave room. With 6 slots, a melee
  // limit of 3 and 3 melee weapons among 4, another melee weapon is refused although two slots are
  // open.
  return static_cast<int64_t>(Weapons.size()) < slots && count < std::min(slots, most);
}

// Pieces other than weapons are accepted as soon as their card exists. A weapon also needs a free
// slot, a class that is not barred and a tier within the two limits, both inclusive.
bool PlayerRunData::CanTakeEquipment(const EquipData& piece) const {
  const EquipCard* card = Database().GetCardByNumber(piece.CardNumber);
  if (!card) {
    engine::log::Error("equipment {}: card {} is missing", piece.Id, piece.CardNumber);
    return false;
  }
  if (card->EquipType != EquipType::Weapon) return true;
  const WeaponCard* weapon = card->AsWeapon();
  if (!weapon) return false;
  const bool melee = weapon->AttackType != AttackType::SHOOT;
  if (!HasFreeWeaponSlot(melee)) return false;
  if (melee && GetInt(RunStats::NoMeleeWeapons) > 0) return false;
  if (!melee && GetInt(RunStats::NoRangedWeapons) > 0) return false;
  const int tier = weapon->Level();
  return tier >= GetInt(RunStats::MinWeaponTier) && tier <= GetInt(RunStats::MaxWeaponTier);
}

CardBase* PlayerRunData::FindItem(int cardNumber) const {
  const auto it = std::find_if(Items.begin(), Items.end(), [cardNumber](const CardBase* c) {
    return c && c->CardNumber == cardNumber;
  });
  return it == Items.end() ? nullptr : *it;
}

bool PlayerRunData::ContainsCardNumber(const CardBase& card, std::span<CardBase* const> list) {
  return std::any_of(list.begin(), list.end(), [&](const CardBase* c) { return c && c->CardNumber == card.CardNumber; });
}

int PlayerRunData::SumWeaponEffect(StatKey key) const {
  const auto* list = GetList<EffectList<WeaponEffect>>(RunStats::WeaponEffect);
  if (!list) return 0;
  int sum = 0;
  for (const EffectRef<WeaponEffect>& ref : *list) {
    if (ref->Key == key) sum += ref->value;
  }
  return sum;
}

int PlayerRunData::SumLevelUpEffect(const WeaponCard* card, StatKey key) const {
  if (!card) return 0;
  const auto* list = GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  if (!list) return 0;
  int sum = 0;
  for (const EffectRef<LevelUpEffect>& ref : *list) {
    if (ref->WeaponType == card->WeaponType && ref->Key == key) sum += ref->value;
  }
  return sum;
}

const LevelUpEffect* PlayerRunData::FindLevelUpEffect(const BagShape* shape, StatKey key) const {
  if (!shape || !shape->Weapon()) return nullptr;
  const auto* list = GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  if (!list) return nullptr;
  for (const EffectRef<LevelUpEffect>& ref : *list) {
    if (ref->WeaponType == shape->Weapon()->WeaponType && ref->Key == key) return ref.effect;
  }
  return nullptr;
}

// Unlike FindLevelUpEffect, which stops at the first match, this looks for the highest value; on a
// tie the earlier entry stays.
const LevelUpEffect* PlayerRunData::FindBagLevelUpEffect(const BagShape* shape, StatKey key) const {
  if (!shape || !shape->Weapon()) return nullptr;
  const auto* list = GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  if (!list) return nullptr;
  const LevelUpEffect* best = nullptr;
  for (const EffectRef<LevelUpEffect>& ref : *list) {
    if (ref->WeaponType != shape->Weapon()->WeaponType || ref->Key != key) continue;
    if (!best || ref->value > best->value) best = ref.effect;
  }
  return best;
}

int PlayerRunData::SumNearLevelUpEffect(const BagShape* shape, StatKey nearKey, StatKey statKey) const {
  if (!shape) return 0;
  const auto* list = GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  if (!list) return 0;
  int sum = 0;
  for (const EffectRef<LevelUpEffect>& ref : *list) {
    // Key says which kind of neighbour bonus the entry is, and CustomKey names the stat it raises.
    // An entry of 5 adds 5 even when two neighbours have its weapon type, while two such entries
    // add 10.
    if (ref->Key != nearKey || ref->CustomKey != statKey) continue;
    if (HasNeighbourOfType(*shape, ref->WeaponType)) sum += ref->value;  // once per entry
  }
  return sum;
}

int PlayerRunData::SumBagLevelUpEffect(const BagShape* shape, StatKey key) const {
  if (!shape || !shape->Weapon()) return 0;
  const WeaponCard* weapon = shape->Weapon();
  int near = 0;
  // The weapon's own attack type selects which neighbour bonuses it can receive; a defense weapon
  // gets just the sum for its weapon type.
  if (weapon->WeaponAttackType == WeaponAttackType::Melee) near = SumNearLevelUpEffect(shape, RunStats::NearMeleeWeaponStat, key);
  else if (weapon->WeaponAttackType == WeaponAttackType::Range) near = SumNearLevelUpEffect(shape, RunStats::NearRangeWeaponStat, key);
  return near + SumLevelUpEffect(weapon, key);
}

bool PlayerRunData::HasNeighbourOfType(const BagShape& shape, WeaponType type) {
  for (size_t i = 0, n = shape.NearCellCount(); i < n; ++i) {
    const BagShape* other = shape.NearCellOccupant(i);
    if (other && other->Weapon() && other->Weapon()->WeaponType == type) return true;
  }
  return false;
}

// The roles are not interchangeable: a must have the given type, and it is searched for by address
// among the cells around b.
bool PlayerRunData::IsNeighbourOfType(const BagShape& a, const BagShape& b, WeaponType type) {
  if (!a.Weapon() || a.Weapon()->WeaponType != type) return false;
  for (size_t i = 0, n = b.NearCellCount(); i < n; ++i) {
    if (b.NearCellOccupant(i) == &a) return true;
  }
  return false;
}

bool PlayerRunData::HasNearLevelUpNeighbour(const BagShape& a, const BagShape& b, StatKey nearKey) const {
  const auto* list = GetList<EffectList<LevelUpEffect>>(RunStats::LevelUpEffect);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [&](const EffectRef<LevelUpEffect>& ref) {
    return ref->Key == nearKey && IsNeighbourOfType(a, b, ref->WeaponType);
  });
}

// The attack type of b, the receiver, picks the bonus key, while a has to have the weapon type an
// entry names.
bool PlayerRunData::HasNearBonus(const BagShape& a, const BagShape& b) const {
  if (!b.Weapon()) return false;
  switch (b.Weapon()->WeaponAttackType) {
    case WeaponAttackType::Melee: return HasNearLevelUpNeighbour(a, b, RunStats::NearMeleeWeaponStat);
    case WeaponAttackType::Range: return HasNearLevelUpNeighbour(a, b, RunStats::NearRangeWeaponStat);
    case WeaponAttackType::Defense: break;
  }
  return false;
}

bool PlayerRunData::IsCardRecommended(const CardBase& card) const {
  const bool isProp = card.kind() == CardKind::Prop;
  const bool isLevelUp = card.kind() == CardKind::LevelUp;
  const WeaponCard* shopWeapon = card.AsWeapon();

  // WaveIndex counts from 0, so this covers the first six waves. A prop or level-up that raises
  // harvesting is recommended there unless the player's harvesting gain is negative.
  if (WaveIndex <= 5 && GetInt(RunStats::GainHarvesting) >= 0 && (isProp || isLevelUp)) {
    const bool harvests = std::any_of(card.Effects.begin(), card.Effects.end(), [](const EffectDef& e) {
      return RunStatCatalog::KeyOf(e.Key) == RunStats::Harvesting && e.value > 0;
    });
    if (harvests) return true;
  }
  // From the 13th wave on, level-ups below level 2 are turned down before any other list is looked
  // at.
  if (WaveIndex + 1 >= 13 && isLevelUp && card.Level() < 2) return false;
  // Without weapon slots there is no weapon to match against, so fixed lists decide and weapons
  // are not recommended.
  if (GetInt(RunStats::WeaponSlot) < 1) {
    if (isProp) return Contains(kNoSlotProps, card.CardNumber);
    if (isLevelUp) return Contains(kNoSlotLevelUps, card.CardNumber);
    return false;
  }

  // The most-owned weapon names (tiers of one name count together).
  std::vector<std::pair<std::string_view, int>> counts;
  for (const WeaponCard* weapon : Weapons) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == weapon->ItemName; });
    if (it == counts.end()) counts.emplace_back(weapon->ItemName, 1);
    else ++it->second;
  }
  int most = 0;
  for (const auto& c : counts) most = std::max(most, c.second);

  const GameData& db = Database();
  for (const auto& [name, count] : counts) {
    // Names that tie for the highest count are all tried, and one match is enough. With no weapons
    // the loop does not run and the answer is false.
    if (count != most) continue;
    const std::vector<CardBase*> family = db.FindCardsByName(0, name);
    if (family.empty()) {
      engine::log::Error("shop recommendation: no weapon card is named '{}'", name);
      continue;
    }
    if (shopWeapon && ContainsCardNumber(card, family)) return true;
    // The recommendation lists are read from the first card of the name, which speaks for all its
    // tiers.
    const WeaponCard* first = family.front()->AsWeapon();
    if (!first) continue;
    const std::vector<std::string>* entries = nullptr;
    if (shopWeapon) entries = &first->RecommendWeapons;
    else if (isProp) entries = &first->RecommendProps;
    else if (isLevelUp) entries = &first->RecommendLevelUps;
    if (!entries) continue;
    for (const std::string& entry : *entries) {
      int number = 0;
      if (!ParseInt(entry, number)) continue;
      if (shopWeapon) {
        const WeaponCard* named = db.FindWeapon(number);
        // A weapon entry stands for each tier that shares the named card's name, whereas props and
        // level-ups must match the exact number.
        if (named && ContainsCardNumber(card, db.FindCardsByName(0, named->ItemName))) return true;
      } else if (card.CardNumber == number) {
        return true;
      }
    }
  }
  return false;
}

void PlayerRunData::AddAppearances(std::span<const AppearanceData> pieces) {
  for (const AppearanceData& piece : pieces) {
    const auto it = std::find_if(Appearances.begin(), Appearances.end(),
                                 [&](const AppearanceData* a) { return a->Position == piece.Position; });
    if (it == Appearances.end()) {
      Appearances.push_back(&piece);
    } else if (piece.DisplayPriority >= (*it)->DisplayPriority) {
      Appearances.erase(it);
      Appearances.push_back(&piece);
    }
  }
}

void PlayerRunData::TriggerExplodingEffects(StatKey key, engine::Vec2 position) {
  const auto* list = GetList<EffectList<ItemExplodingEffect>>(key);
  if (!list || list->empty()) return;
  float chance = 0.f;
  // The chances are added up for a single roll: entries of 0.1 and 0.15 give one roll at 0.25. On
  // success the hook is called once with the whole list, not once per entry.
  for (const EffectRef<ItemExplodingEffect>& ref : *list) chance += ref->Chance;
  if (engine::Random::Global().Value() > chance) return;
  if (hooks().spawnItemExplosion) hooks().spawnItemExplosion(*this, *list, position);
}

// --- kept shop goods ---

ShopItem* PlayerRunData::FindLockedShopItem(int cardNumber) {
  const auto it = std::find_if(LockedShopItems.begin(), LockedShopItems.end(),
                               [&](const ShopItem& g) { return g.Card && g.Card->CardNumber == cardNumber; });
  return it == LockedShopItems.end() ? nullptr : &*it;
}

void PlayerRunData::KeepShopItem(const ShopItem& item) {
  if (!item.Card) {
    engine::log::Error("shop: a kept good needs a card");
    return;
  }
  // Overwriting an entry with the same card number keeps the list to one entry per number, which
  // the lookup and the release rely on.
  if (ShopItem* kept = FindLockedShopItem(item.Card->CardNumber)) *kept = item;
  else LockedShopItems.push_back(item);
}

// Returns false when no kept good has this number, in which case the list is unchanged.
bool PlayerRunData::ReleaseLockedShopItem(int cardNumber) {
  const auto it = std::find_if(LockedShopItems.begin(), LockedShopItems.end(),
                               [&](const ShopItem& g) { return g.Card && g.Card->CardNumber == cardNumber; });
  if (it == LockedShopItems.end()) return false;
  LockedShopItems.erase(it);
  return true;
}

// --- run save ---

std::shared_ptr<GameSave> PlayerRunData::BuildGameSave(std::span<BagShape* const> goodsRow, int currentBagIndex,
                                                       bool currentBagAd) {
  return RunSaveSnapshot::Build(*this, goodsRow, currentBagIndex, currentBagAd);
}

void PlayerRunData::LoadFromSave(const GameSave& save) { RunSaveSnapshot::Restore(*this, save); }
