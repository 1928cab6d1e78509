/*
 * Counts hits on top of the plain unit's health, so the tree falls by whichever runs out first.
 */
#include "combat/arena/Neutral.h"

#include "combat/arena/ArenaStats.h"
#include "engine/motion/Figure.h"
#include "framework/StartupHooks.h"

void Neutral::Init() {
  Unit::Init();
  InitCurrentStats();
  HitCount = 0;
}

void Neutral::OnHurt() {
  Unit::OnHurt();
  ++HitCount;
  // The base call may already have killed the tree by damage; dying again here must not follow.
  if (IsDead) return;
  if (HitCount >= NumberOfHitsBeforeDying || arena_stats::Stat(arena_stats::OneShotTrees) >= 1.f) Die(nullptr, {}, false);
}

void Neutral::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  Unit::AfterDeath(killer, knockback, cleanUp);
  if (StartupHooks::ReportMission) StartupHooks::ReportMission(kChopTreesMission, 1, 0, 0);
}

void Neutral::Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  const bool wasAlive = !IsDead;
  Unit::Die(killer, knockback, cleanUp);
  // The state before the base call is compared with the state after it, so the death is finished
  // only by the call that caused it.
  if (wasAlive && IsDead && !(Armature && Armature->animation().HasAnimation("Die"))) DeathAniamtionFinished();
}
