#pragma once
// The item effect of a shooting structure: a structure effect whose item text shows the turret's
// numbers. Built for the "TurretEffect" kind once Register has run (structures register it before
// any card is read).
#include <string>
#include <vector>

#include "combat/units/SpecialEffects.h"

class TurretEffect : public StructureEffect {
 public:
  explicit TurretEffect(const EffectDef& def);

  float ShootingAnimationSpeed = 1.f;  // carried by the data; the turret's own speed stays 1
  bool IsBurning = false;
  bool IsSpawning = false;

  // A burning turret: [burning damage, scaling text, burning duration]; a garden: [seconds between
  // fruits]; any other: [damage, scaling text, spawn cooldown, projectiles, bounces].
  std::vector<std::string> GetArgs(const PlayerRunData* data, const CardBase* card, int level,
                                   int equipId) const override;

  // Makes the effect factory build this kind for "TurretEffect" definitions. Idempotent.
  static void Register();
};
