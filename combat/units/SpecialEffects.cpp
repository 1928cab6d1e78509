/*
 * Gives the special effects their behaviour: reading their fields, changing the run when applied
 * or removed, and supplying the values for their description texts. Constructors take fields from
 * an EffectDef and fall back to defaults. Apply and Unapply are const, so whatever belongs to one
 * application is kept in PlayerRunData under its EffectInstanceKey, and both calls must get the
 * same key. Many effects merely join and leave a list stat; the others adjust a stat and need the
 * stored state to undo it. GetArgs returns strings whose position carries their meaning.
 */
#include "combat/units/SpecialEffects.h"

#include <array>
#include <cstdlib>

#include "combat/units/EffectTextFormatter.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/CharacterCard.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/services/NumberText.h"
#include "framework/GameUtils.h"

namespace {

std::string Text(int64_t n) { return std::to_string(n); }
// Empty text gives a default key instead of interning an empty name, so a field left out of the
// definition can be told apart with valid().
StatKey KeyOfText(const std::string& text) { return text.empty() ? StatKey() : StatKey(text); }
// A key without a translation is shown as it is, so the description never has a blank in its
// place.
std::string Localized(std::string_view key) {
  std::string text = EffectTextFormatter::LocalizedText(key);
  return text.empty() ? std::string(key) : text;
}
// Takes a fraction, drops the decimals and adds no percent sign: 0.257 gives "25".
std::string Percent(float chance) { return Text(engine::math::FloorToInt(chance * 100.f)); }

// The hook, when set, decides alone. Without it the plain "damage" field is used, and ranged and
// explosion have no influence; a missing or non-integer field, even 5.0, counts as 0.
int WeaponDamage(const PlayerRunData* data, const nlohmann::json& stats, bool ranged, const ExplodingEffect* explosion) {
  if (const auto& hook = Effect::hooks().weaponDamage) return hook(data, stats, ranged, explosion);
  const auto it = stats.find("damage");
  return it != stats.end() && it->is_number_integer() ? it->get<int>() : 0;
}
std::string ScalingText(const nlohmann::json& stats) {
  const auto& hook = Effect::hooks().scalingStatsText;
  return hook ? hook(stats) : std::string();
}
// The text shows one more than the stored bounce count: 2 gives "3", and a missing field gives
// "1". Adding in 64 bits keeps the largest int from overflowing.
std::string ProjectileArgBounce(const nlohmann::json& stats) {
  const auto it = stats.find("Bounce");
  const int bounce = it != stats.end() && it->is_number_integer() ? it->get<int>() : 0;
  return Text(int64_t{bounce} + 1);
}

const StatKey kWeaponClassBonus{"weapon_class_bonus"};
const StatKey kLevelUpEffect{"levelup_effect"};
const StatKey kStructures{"structures"};
const StatKey kConsumableHeal{"consumable_heal"};
const StatKey kHpCap{"hp_cap"};
const StatKey kMaxHp{"stat_max_hp"};
const StatKey kRemoveSpeed{"remove_speed"};

}  // namespace

// --- exploding ---

ExplodingEffect::ExplodingEffect() : NullEffect(EffectKind::ExplodingEffect, EffectDef{}) {}

// Chance is a fraction here, so the default of 1 means 100 percent. ChanceStatDamageEffect below
// stores its Chance as an integer instead.
ExplodingEffect::ExplodingEffect(EffectKind kind, const EffectDef& def)
    : NullEffect(kind, def),
      Chance(FloatOr(def, "Chance", 1.f)),
      Scale(FloatOr(def, "Scale", 1.f)),
      BaseSmokeAmount(IntOr(def, "BaseSmokeAmount", 40)),
      SoundDBMod(FloatOr(def, "SoundDBMod", 0.1f)) {}

std::vector<std::string> ExplodingEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Percent(Chance)};
}

ItemExplodingEffect::ItemExplodingEffect(const EffectDef& def)
    : ExplodingEffect(EffectKind::ItemExplodingEffect, def), WeaponStats(ObjectOr(def, "WeaponStats")) {}

// The inherited Key picks the list, so it has to name one whose element type is
// ItemExplodingEffect, such as explode_on_hit or explode_on_death.
void ItemExplodingEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, Key, key); }
void ItemExplodingEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, Key, key); }

std::vector<std::string> ItemExplodingEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  // Built once and shared by all calls. It tells the damage hook that an explosion is meant, while
  // this effect's own Scale and Chance stay out of the damage number.
  static const ExplodingEffect bare;
  return {Percent(Chance), Text(WeaponDamage(data, WeaponStats, false, &bare)), ScalingText(WeaponStats)};
}

// --- weapon-only ---

GainStatEveryKilledEnemiesEffect::GainStatEveryKilledEnemiesEffect(const EffectDef& def)
    : NullEffect(EffectKind::GainStatEveryKilledEnemiesEffect, def),
      Stat(KeyOfText(TextOr(def, "Stat", ""))),
      StatNumber(IntOr(def, "StatNumber", 0)) {}

// Stat is given as its raw key, not as a localized name.
std::vector<std::string> GainStatEveryKilledEnemiesEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(StatNumber), Stat.str(), Text(value)};
}

ProjectilesOnHitEffect::ProjectilesOnHitEffect(const EffectDef& def)
    : NullEffect(EffectKind::ProjectilesOnHitEffect, def),
      weaponStats(ObjectOr(def, "weaponStats")),
      AutoTargetEnemy(BoolOr(def, "AutoTargetEnemy", false)) {}

// The damage is asked for as a ranged weapon without an explosion, unlike the item explosion
// above.
std::vector<std::string> ProjectilesOnHitEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  return {Text(value), Text(WeaponDamage(data, weaponStats, true, nullptr)), ProjectileArgBounce(weaponStats),
          ScalingText(weaponStats)};
}

WeaponStackEffect::WeaponStackEffect(const EffectDef& def)
    : NullEffect(EffectKind::WeaponStackEffect, def),
      WeaponStackedName(TextOr(def, "WeaponStackedName", "")),
      WeaponStackedID(TextOr(def, "WeaponStackedID", "")),
      StatDisplayedName(TextOr(def, "StatDisplayedName", "")),
      StatName(TextOr(def, "StatName", "Damage")) {}

std::vector<std::string> WeaponStackEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(value), StatDisplayedName, WeaponStackedName};
}

// --- list effects ---

ProjectileEffect::ProjectileEffect(EffectKind kind, const EffectDef& def)
    : Effect(kind, def), WeaponStats(ObjectOr(def, "WeaponStats")), AutoTargetEnemy(BoolOr(def, "AutoTargetEnemy", false)) {}

void ProjectileEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, Key, key); }
void ProjectileEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, Key, key); }

std::vector<std::string> ProjectileEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  return {Text(value), Text(WeaponDamage(data, WeaponStats, true, nullptr)), ProjectileArgBounce(WeaponStats),
          ScalingText(WeaponStats)};
}

std::vector<std::string> AlienEyesEffect::GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                                  int equipId) const {
  // The base class supplies four arguments, so the cooldown becomes the fifth; a change to the
  // base list moves it.
  std::vector<std::string> args = ProjectileEffect::GetArgs(data, card, level, equipId);
  args.push_back(Text(ALIEN_EYES_CD));
  return args;
}

WeaponEffect::WeaponEffect(const EffectDef& def)
    : Effect(EffectKind::WeaponEffect, def), EffectKey(KeyOfText(TextOr(def, "EffectKey", ""))) {}

// The list is chosen by EffectKey, not by the inherited Key. Unapply has to use the same field, or
// the entry would stay behind.
void WeaponEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, EffectKey, key); }
void WeaponEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, EffectKey, key); }

ClassBonusEffect::ClassBonusEffect(const EffectDef& def)
    : Effect(EffectKind::ClassBonusEffect, def),
      Type(def.EnumField("CardType", CardType::Character)),
      StatDisplayedName(TextOr(def, "StatDisplayedName", "stat_damage")),
      StatName(TextOr(def, "StatName", "Damage")) {}

// The list is fixed, so the Key in the definition does not affect where this effect ends up.
void ClassBonusEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, kWeaponClassBonus, key); }
void ClassBonusEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, kWeaponClassBonus, key); }

std::vector<std::string> ClassBonusEffect::GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                                   int equipId) const {
  const auto& typeKey = hooks().cardTypeTextKey;
  // Without the hook the enum's own name serves as the text key, and Localized shows that name if
  // it has no translation.
  const std::string typeText = typeKey ? typeKey(Type) : std::string(EnumName(Type));
  return {Text(GetValue(data, card, level, equipId)), Localized(StatDisplayedName), Localized(typeText)};
}

ConvertStatEffect::ConvertStatEffect(const EffectDef& def)
    : Effect(EffectKind::ConvertStatEffect, def),
      EffectKey(KeyOfText(TextOr(def, "EffectKey", ""))),
      PctConverted(FloatOr(def, "PctConverted", 0.f)),
      ToStat(KeyOfText(TextOr(def, "ToStat", "stat_max_hp"))),
      ToValue(IntOr(def, "ToValue", 1)) {}

// EffectKey names the list to join, for example convert_stats_end_of_wave or
// convert_stats_half_wave, which leaves Key free for the stat named in the text.
void ConvertStatEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, EffectKey, key); }
void ConvertStatEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, EffectKey, key); }

std::vector<std::string> ConvertStatEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  // Signs are dropped for display. Widening first matters because the absolute value of the
  // smallest int does not fit in an int.
  return {engine::FormatNumber(PctConverted), Key.str(), ToStat.str(), Text(std::llabs(int64_t{value})),
          Text(std::llabs(int64_t{ToValue}))};
}

ChanceStatDamageEffect::ChanceStatDamageEffect(const EffectDef& def)
    : Effect(EffectKind::ChanceStatDamageEffect, def), Chance(IntOr(def, "Chance", 3)) {}

// CustomKey selects the list, since Key is already taken by the stat that the damage scales with.
void ChanceStatDamageEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, CustomKey, key); }
void ChanceStatDamageEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, CustomKey, key); }

std::vector<std::string> ChanceStatDamageEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  // With no stat to scale by, value is shown as a flat number and the scaling text stays empty.
  if (!Key.valid()) return {Text(Chance), Text(value), std::string()};
  const float scale = static_cast<float>(value) * 0.01f;
  // value is a percentage of the stat: a stat of 40 and a value of 25 give 10, which then passes
  // through ApplyPercentDamage. Without run data the number shown is 0.
  const int n = data ? data->ApplyPercentDamage(data->GetStat(Key) * static_cast<float>(value) * 0.01f) : 0;
  const auto& statText = hooks().scalingStatText;
  return {Text(Chance), Text(n), statText ? statText(Key, scale) : std::string()};
}

// --- own logic ---

void HealingEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  const int* heal = data.Stats.FindInt(kConsumableHeal);
  const int amount = heal ? *heal : 0;
  // Records the stat's raw amount, while the event below raises at least 1. With consumable_heal
  // at 0, the state holds 0 and the heal is 1.
  data.EffectState(key).Value = amount;
  RunEvents::RaiseHeal(std::max(1, amount));
}

HpCapEffect::HpCapEffect(const EffectDef& def)
    : Effect(EffectKind::HpCapEffect, def), SetCapToCurrentMaxHp(BoolOr(def, "SetCapToCurrentMaxHp", false)) {}

// Several caps can be held at once and the lowest one wins: with 50 and 30 held, hp_cap is 30. A
// cap taken from the current max HP is truncated and fixed at this moment, so later changes to max
// HP do not move it.
void HpCapEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  const int cap = SetCapToCurrentMaxHp ? engine::math::TruncToInt(data.GetStat(kMaxHp)) : value;
  data.EffectStates().HoldLimit(kHpCap.index(), key, cap);
  data.SetStat(kHpCap, data.EffectStates().LowestLimit(kHpCap.index(), kNoCap));
}

void HpCapEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const {
  // The limit must go before the lowest is worked out again, or the removed cap would still count.
  // Releasing 30 from 50 and 30 brings hp_cap back to 50, and with nothing held it becomes kNoCap.
  data.EffectStates().ReleaseLimit(kHpCap.index(), key);
  data.SetStat(kHpCap, data.EffectStates().LowestLimit(kHpCap.index(), kNoCap));
}

std::vector<std::string> HpCapEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  if (!data) return {Text(value)};
  const int cap = data->Stats.FindInt(kHpCap) ? *data->Stats.FindInt(kHpCap) : kNoCap;
  // A cap of 9999 or more is treated as no cap. With the catalog's default of 999999, the text
  // shows the current max HP instead.
  return {Text(cap > 9998 ? engine::math::TruncToInt(data->GetStat(kMaxHp)) : cap)};
}

std::vector<std::string> PacifistEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  // value is in hundredths, so 65 is formatted as 0.65.
  return {engine::FormatNumber(static_cast<float>(value) * 0.01f)};
}

RemoveSpeedEffect::RemoveSpeedEffect(const EffectDef& def)
    : Effect(EffectKind::RemoveSpeedEffect, def), MaxRemoved(IntOr(def, "MaxRemoved", 20)) {}

// The first number of the pair is the sum of all applied values, the second the highest MaxRemoved
// among them. Effects of 2 with maximum 20 and 3 with maximum 30 give {5, 30}.
void RemoveSpeedEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  auto* pair = data.GetList<std::array<int, 2>>(kRemoveSpeed);
  // Leaves before any limit is held; Unapply makes the same test, so the two stay in step.
  if (!pair) return;
  (*pair)[0] = ClampToInt(int64_t{(*pair)[0]} + value);
  data.EffectStates().HoldLimit(kRemoveSpeed.index(), key, MaxRemoved);
  (*pair)[1] = data.EffectStates().HighestLimit(kRemoveSpeed.index(), 0);
}

// Taking the second effect of that example away gives {2, 20}: the sum is reduced, but the maximum
// has to be looked up again among the limits still held.
void RemoveSpeedEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const {
  auto* pair = data.GetList<std::array<int, 2>>(kRemoveSpeed);
  if (!pair) return;
  (*pair)[0] = ClampToInt(int64_t{(*pair)[0]} - value);
  data.EffectStates().ReleaseLimit(kRemoveSpeed.index(), key);
  (*pair)[1] = data.EffectStates().HighestLimit(kRemoveSpeed.index(), 0);
}

std::vector<std::string> RemoveSpeedEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(value), Text(MaxRemoved)};
}

void ReplaceEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const {
  // The old value must be stored before the overwrite, as nothing else keeps it. A stat of 7
  // replaced by 3 leaves 7 in BaseValue.
  data.EffectState(key).BaseValue = data.GetInt(Key);
  data.SetStat(Key, value);
}

void ReplaceEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const {
  const EffectInstanceState* state = data.EffectStates().Find(key);
  if (!state) {
    engine::log::Error("effect '{}': removed without having been applied; the stat stays as it is", Key.str());
    return;
  }
  // Writes back the stored number itself; no difference is calculated.
  data.SetStat(Key, state->BaseValue);
}

std::vector<std::string> TierEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  // The hook, when set, handles every value, including those the table below does not cover.
  if (const auto& numeral = hooks().tierNumeral) return {numeral(value)};
  static constexpr std::array<std::string_view, 5> kNumerals = {"Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"};
  // The table starts at tier 2, hence the offset: 2 reads index 0 and 6 reads index 4.
  if (value >= 2 && value <= 6) return {std::string(kNumerals[static_cast<size_t>(value - 2)])};
  // Tiers -1, 0 and 1 quietly give an empty string; only values outside -1 to 6 are logged.
  if (value < -1 || value > 6) engine::log::Error("tier effect: no numeral for tier {}", value);
  return {std::string()};
}

std::vector<std::string> MixEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  // value acts as a switch: 0 names the first character, anything else the second. Missing run
  // data or a missing character gives an empty name.
  const CharacterCard* character = data ? (value != 0 ? data->OtherCharacter : data->Character) : nullptr;
  return {character ? character->ItemName : std::string()};
}

LevelUpEffect::LevelUpEffect(EffectKind kind, const EffectDef& def)
    : Effect(kind, def), WeaponType(def.EnumField("WeaponType", ::WeaponType::Glove)), Level(IntOr(def, "Level", 0)) {}

// The level-up effects derived from this class share the one levelup_effect list, whatever their
// Key says.
void LevelUpEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, kLevelUpEffect, key); }
void LevelUpEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, kLevelUpEffect, key); }

TwoParamLevelUpEffect::TwoParamLevelUpEffect(const EffectDef& def)
    : LevelUpEffect(EffectKind::TwoParamLevelUpEffect, def), TwoParams(IntOr(def, "TwoParams", 0)) {}

std::vector<std::string> TwoParamLevelUpEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(value), Text(TwoParams)};
}

AttackSameTargetEffect::AttackSameTargetEffect(const EffectDef& def)
    : LevelUpEffect(EffectKind::AttackSameTargetEffect, def), Overlay(IntOr(def, "Overlay", 0)) {}

std::vector<std::string> AttackSameTargetEffect::GetArgs(const PlayerRunData*, const CardBase*, int, int) const {
  return {Text(value), Text(Overlay)};
}

// --- structures ---

StructureEffect::StructureEffect(EffectKind kind, const EffectDef& def)
    : Effect(kind, def),
      SpawnCooldown(IntOr(def, "SpawnCooldown", -1)),
      PrefabPath(TextOr(def, "PrefabPath", "")),
      Stats(ObjectOr(def, "Stats")),
      SpawnAroundPlayer(IntOr(def, "SpawnAroundPlayer", -1)),
      CanBeGrouped(BoolOr(def, "CanBeGrouped", true)),
      OwnFields(def.Fields) {
  // Nested definitions become effects of their own through the same factory, in the order in which
  // they are defined.
  for (const EffectDef& nested : def.Effects) Effects.push_back(Effect::Of(nested));
}

void StructureEffect::Apply(PlayerRunData& data, EffectInstanceKey key) const { JoinList(data, kStructures, key); }
void StructureEffect::Unapply(PlayerRunData& data, EffectInstanceKey key) const { LeaveList(data, kStructures, key); }

// Loads the template on first request and keeps it. The result is null when there is no path or
// the load fails; otherwise the pointer belongs to this effect and stays good until SetTemplate
// replaces the data.
const std::vector<uint8_t>* StructureEffect::Template() const {
  if (!template_ && !templateTried_) {
    // Set before the attempt, so a failed load is not repeated, nor an empty path logged, on each
    // later call.
    templateTried_ = true;
    if (PrefabPath.empty()) {
      engine::log::Error("structure effect '{}': no template path", Key.str());
    } else if (auto bytes = GameUtils::Load(PrefabPath, ".json", "StructureEffect ")) {
      template_ = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    }
  }
  return template_.get();
}

// Replaces whatever was there, even after a failed load, and pointers obtained from Template
// earlier must not be used afterwards.
void StructureEffect::SetTemplate(std::vector<uint8_t> bytes) const {
  template_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  // Marks the load as done, so Template returns these bytes and does not go to PrefabPath.
  templateTried_ = true;
}
