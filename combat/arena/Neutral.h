#pragma once
// A neutral tree: a plain unit that falls when its health runs out or on its
// NumberOfHitsBeforeDying-th hit (its first with the "one_shot_trees" stat). Each fall reports
// one chop-trees mission event, the end-of-wave clean-up's falls included.
#include "combat/units/Unit.h"

class Neutral : public Unit {
  DECLARE_BEHAVIOUR(Neutral)

 public:
  static constexpr int kChopTreesMission = 113;  // MissionKind "砍树"

  int NumberOfHitsBeforeDying = 8;
  int HitCount = 0;

  void Init() override;
  void OnHurt() override;
  // A template without a death animation finishes its death at once.
  void Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
  void AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) override;
};
