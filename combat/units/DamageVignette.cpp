/*
 * Turns a health pair into the vignette's strength: 50 of 100 gives 0.5, while 10 of 100 is raised
 * to 0.3.
 */
#include "combat/units/DamageVignette.h"

#include <algorithm>

#include "engine/render/Material.h"

float DamageVignette::MultiplierFor(float current, float maximum) {
  // Written as a negation so that a NaN maximum lands here too.
  if (!(maximum > 0.f)) return current > 0.f ? kMax : kMin;
  return std::clamp(current / maximum, kMin, kMax);
}

void DamageVignette::UpdateFromHp(float current, float maximum) {
  if (Vignette) Vignette->SetFloat("_multiplier", MultiplierFor(current, maximum));
}
