#include "combat/arena/Neutral.h"

#include "combat/arena/ArenaStats.h"
#include "engine/motion/Figure.h"
#include "framework/StartupHooks.h"

void Neutral::Init() {
  Unit::Init();
  InitCurrentStats();
  HitCount = 0;
  finishDeathNextFrame_ = false;
}

void Neutral::OnUpdate() {
  // A template without a death animation finishes its death one frame later.
  if (finishDeathNextFrame_) {
    finishDeathNextFrame_ = false;
    DeathAniamtionFinished();
    return;
  }
  Unit::OnUpdate();
}

void Neutral::OnHurt() {
  Unit::OnHurt();
  ++HitCount;
  if (IsDead) return;
  if (HitCount >= NumberOfHitsBeforeDying || arena_stats::Stat(arena_stats::OneShotTrees) >= 1.f) Die(nullptr, {}, false);
}

void Neutral::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  Unit::AfterDeath(killer, knockback, cleanUp);
  if (StartupHooks::ReportMission) StartupHooks::ReportMission(kChopTreesMission, 1, 0, 0);
  if (!(Armature && Armature->animation().HasAnimation("Die"))) finishDeathNextFrame_ = true;
}
