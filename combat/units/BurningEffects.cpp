/*
 * Connects burning effects from data definitions to the run data and to their description texts.
 * Each effect parses its burning once when built. BurnChanceEffect merges it into the run's shared
 * burn entry and takes it out again, while the other two only supply text arguments here. The
 * texts use the calculation hooks of Effect when they are set.
 */
#include "combat/units/BurningEffects.h"

#include "combat/units/PlayerRunData.h"
#include "engine/core/Math.h"
#include "engine/services/NumberText.h"

namespace {

const StatKey kBurnChance{"burn_chance"};
const StatKey kElementalDamage{"stat_elemental_damage"};

BurningData Calculated(const PlayerRunData* data, const BurningData& burning, bool skipRunBurn) {
  const auto& hook = Effect::hooks().calculateBurningData;
  // Without a hook the burning is shown with its plain values.
  return hook ? hook(data, burning, false, skipRunBurn) : burning;
}
std::string ElementalText() {
  const auto& hook = Effect::hooks().scalingStatText;
  return hook ? hook(kElementalDamage, 1.f) : std::string();
}
// [damage, duration, stat text] of a weapon's or level-up reward's burning.
std::vector<std::string> WeaponBurningArgs(const PlayerRunData* data, const BurningData& burning) {
  const BurningData c = Calculated(data, burning, false);
  return {engine::FormatNumber(c.Damage), std::to_string(c.Duration), ElementalText()};
}

}  // namespace

BurnChanceEffect::BurnChanceEffect(const EffectDef& def)
    : Effect(EffectKind::BurnChanceEffect, def), Burning(BurningData::FromJson(ObjectOr(def, "BurningData"))) {}

void BurnChanceEffect::Apply(PlayerRunData& data, EffectInstanceKey) const {
  // With no burn entry in the run data, nothing is added.
  if (BurningData* held = data.GetList<BurningData>(kBurnChance)) held->Add(Burning);
}

void BurnChanceEffect::Unapply(PlayerRunData& data, EffectInstanceKey) const {
  // Subtracts the same unchanged record that Apply added, so the two calls must be paired.
  if (BurningData* held = data.GetList<BurningData>(kBurnChance)) held->Subtract(Burning);
}

std::vector<std::string> BurnChanceEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  // Passes true for skipRunBurn, unlike the weapon and level-up texts.
  const BurningData c = Calculated(data, Burning, true);
  // The order must match the placeholders of the text. The chance is rounded down: 0.125 gives 12.
  return {std::to_string(engine::math::FloorToInt(c.Chance * 100.f)), engine::FormatNumber(c.Damage),
          std::to_string(c.Duration), ElementalText()};
}

BurningEffect::BurningEffect(const EffectDef& def)
    : NullEffect(EffectKind::BurningEffect, def), Burning(BurningData::FromJson(ObjectOr(def, "BurningData"))) {}

std::vector<std::string> BurningEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  return WeaponBurningArgs(data, Burning);
}

BurningLevelUpEffect::BurningLevelUpEffect(const EffectDef& def)
    : LevelUpEffect(EffectKind::BurningLevelUpEffect, def), Burning(BurningData::FromJson(ObjectOr(def, "BurningData"))) {}

std::vector<std::string> BurningLevelUpEffect::GetArgs(const PlayerRunData* data, const CardBase*, int, int) const {
  return WeaponBurningArgs(data, Burning);
}
