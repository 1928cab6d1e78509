#pragma once
// The three burning effects: the run-wide burning of items ("burn_chance"), a weapon's own
// burning, and the burning of a level-up reward.
#include "combat/units/BurningData.h"
#include "combat/units/SpecialEffects.h"

// Adds its burning to the record held under "burn_chance"; unapply subtracts it.
class BurnChanceEffect : public Effect {
 public:
  explicit BurnChanceEffect(const EffectDef& def);
  BurningData Burning;  // "BurningData" in data
  void Apply(PlayerRunData& data, EffectInstanceKey key) const override;
  void Unapply(PlayerRunData& data, EffectInstanceKey key) const override;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

// A weapon's burning; the weapon calculator reads it from the weapon's effects.
class BurningEffect : public NullEffect {
 public:
  explicit BurningEffect(const EffectDef& def);
  BurningData Burning;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};

class BurningLevelUpEffect : public LevelUpEffect {
 public:
  explicit BurningLevelUpEffect(const EffectDef& def);
  BurningData Burning;
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;
};
