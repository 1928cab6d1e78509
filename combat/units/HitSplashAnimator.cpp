/*
 * Counts each "Hit" trigger and replays the particle system; any other name is logged and neither
 * counts nor plays.
 */
#include "combat/units/HitSplashAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

void HitSplashAnimator::SetTrigger(std::string_view trigger) {
  if (trigger != "Hit") {
    LOG_WARN_LIMITED("hit splash: no trigger '{}'", trigger);
    return;
  }
  ++fired_;
  if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Play();
}
