/*
 * Runs a boss through its phases on top of the ordinary monster life cycle. Init resets the phase
 * state and prepares each phase's behaviours; OnUpdate then calls CheckPhases, which swaps
 * Movement and Attack when a phase is due. The derived bosses hook into OnStateChange to adjust
 * themselves, and call the Boss version first in each override.
 */
#include "combat/arena/Boss.h"

#include <algorithm>

#include "combat/arena/ArenaStats.h"
#include "combat/arena/Behavior.h"
#include "combat/arena/Pivot.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/GameUtils.h"
#include "framework/UIProgressBar.h"
#include "engine/ui/CanvasGroup.h"

namespace {
using HealthDelegate = Unit::HealthEvent::DelegateType;
}

// --- Boss ---

void Boss::StartUp() {
  MonsterController::StartUp();
  OnHealthUpdate.Add(HealthDelegate::Bind<&Boss::OnHealthUpdated>(this));
  // Found when it is made, so each spawn's search finds its room ready.
  gameObject().GetComponentsInChildren(Phases, true);
}

void Boss::OnDestroy() {
  // Binds the same method and object as StartUp did, so that Remove matches that subscription.
  OnHealthUpdate.Remove(HealthDelegate::Bind<&Boss::OnHealthUpdated>(this));
  MonsterController::OnDestroy();
}

void Boss::Init() {
  // A boss taken from its pool starts afresh: the behaviours it was made with, no phase.
  if (FirstMovement()) Movement = FirstMovement();
  // Unlike Movement, Attack is assigned even when null, so a phase's attack can't carry over into
  // the next spawn.
  Attack = FirstAttack();
  ElapsedSeconds = 0.f;
  MonsterController::Init();
  PhaseIndex = -1;
  LastTick = engine::Time::time();

  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  const int lastWave = difficulty ? difficulty->WaveCount() - 1 : 0;
  // The two reductions don't stack. With 20 waves and the double-boss stat set, index 19 gives
  // 0.75; otherwise indices up to 11 give 0.85. Without a difficulty card the last wave counts as
  // 0.
  float factor = 1.f;
  if (arena_stats::Stat(arena_stats::DoubleBoss) >= 1.f && PlayerRunData::WaveIndex >= lastWave) factor = 0.75f;
  else if (PlayerRunData::WaveIndex <= 11) factor = 0.85f;
  if (factor != 1.f) {
    // Done after the base Init, with maximum and current health written together so the boss
    // starts full: 1000 at 0.75 becomes 750.
    MaxStats.health = GameUtils::ConvertToInt(static_cast<float>(MaxStats.health) * factor);
    CurrentStats.health = MaxHp = CurHp = MaxStats.health;
  }

  Phases.clear();
  gameObject().GetComponentsInChildren(Phases, true);
  for (BossState* phase : Phases) {
    // Every phase's behaviours get their owner now, because CheckPhases only switches pointers and
    // doesn't initialise them.
    if (phase->MovementBehavior) phase->MovementBehavior->Init(this);
    if (phase->AttackBehavior) phase->AttackBehavior->Init(this);
  }
}

void Boss::OnHealthUpdated(float current, float maximum) {
  if (!LifeBar) return;
  // A fully transparent bar is shown on the first health change that reaches it.
  if (LifeBar->CanvasGroup && LifeBar->CanvasGroup->alpha() == 0.f) LifeBar->SetShowState(true);
  LifeBar->UpdateValue(current, maximum);
}

void Boss::OnUpdate() {
  MonsterController::OnUpdate();
  if (LifeBar) LifeBar->FlashTime(engine::Time::deltaTime());
  CheckPhases();
}

void Boss::CheckPhases() {
  const double now = engine::Time::time();
  if (now - LastTick < 1.0) return;
  LastTick = now;
  // Counts checks rather than measured time: a gap of 1.3 s between two checks still adds 1.
  ElapsedSeconds += 1.f;
  // The search starts after the current phase and takes the first one due. If phase 1 isn't due
  // but phase 2 is, phase 2 is entered and phase 1 is skipped for the rest of this spawn.
  for (int b = PhaseIndex + 1; b < static_cast<int>(Phases.size()); ++b) {
    BossState* phase = Phases[static_cast<size_t>(b)];
    if (!phase) continue;
    // With HpStart 0.5 and a maximum of 1000, the phase is due at 500 health or less.
    const bool byHealth = phase->HpStart * static_cast<float>(MaxStats.health) >= static_cast<float>(CurrentStats.health);
    if (!byHealth && ElapsedSeconds < phase->TimerStart) continue;
    // Called before the switch, so overrides still see the previous PhaseIndex, Movement and
    // Attack.
    OnStateChange(b);
    ArenaSounds::Play2D(ChangeStateSound, 0.f, 0.f);
    PhaseIndex = b;
    // A phase without a movement keeps the current one, but a phase without an attack leaves the
    // boss with none.
    if (phase->MovementBehavior) Movement = phase->MovementBehavior;
    Attack = phase->AttackBehavior;
    return;
  }
}

std::array<int, 3> Boss::TakeDamage(int damage, HitBox* hit, bool dodgeable, bool armourApplies,
                                    const engine::AudioClip* clip, float effectChance, bool forceThrough) {
  const float v = arena_stats::Stat(arena_stats::DamageAgainstBosses);
  // The bonus is a percentage applied before the base class handles the hit: a stat of 25 turns 10
  // damage into 12, the fraction being dropped.
  if (v >= 1.f) damage = engine::math::TruncToInt((v / 100.f + 1.f) * static_cast<float>(damage));
  return MonsterController::TakeDamage(damage, hit, dodgeable, armourApplies, clip, effectChance, forceThrough);
}

float Boss::GiantCritFactor() const { return arena_stats::Stat(arena_stats::GiantCritDamage) / 1000.f; }

void Boss::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  MonsterController::AfterDeath(killer, knockback, cleanUp);
  if (LifeBar) LifeBar->SetShowState(false);
}

// Entering a phase lets the boss move again, even if something had stopped it.
void Boss::OnStateChange(int) { CanMove = true; }

// --- Predator ---

void Predator::Init() {
  Boss::Init();
  // Undoes the deactivation in AfterDeath when the boss is reused.
  if (Pivot) Pivot->gameObject().SetActive(true);
}

void Predator::OnUpdate() {
  Boss::OnUpdate();
  if (Pivot) Pivot->OnUpdate(engine::Time::deltaTime());
}

void Predator::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  Boss::AfterDeath(killer, knockback, cleanUp);
  if (Pivot) Pivot->gameObject().SetActive(false);
}

void Predator::OnStateChange(int phaseIndex) {
  Boss::OnStateChange(phaseIndex);
  if (phaseIndex == 0 && Pivot) Pivot->RotationSpeed *= 1.25f;
}

// --- InvokeBoss, MonkBoss ---

void InvokeBoss::OnStateChange(int phaseIndex) {
  Boss::OnStateChange(phaseIndex);
  // Indices count from 0, so this happens on entering the second phase.
  if (phaseIndex == 1) ScaleCombatStats(0.f, 1.5f, 0.f);
}

void MonkBoss::OnStateChange(int phaseIndex) {
  Boss::OnStateChange(phaseIndex);
  // The first and third phases pass -0.5 and the second +0.5; any later phase leaves the stats
  // alone.
  if (phaseIndex == 0 || phaseIndex == 2) ScaleCombatStats(0.f, -0.5f, 0.f);
  else if (phaseIndex == 1) ScaleCombatStats(0.f, 0.5f, 0.f);
}

// --- RhinoBoss ---

void RhinoBoss::Init() {
  Boss::Init();
  // Both charge attacks are initialised here, since they are held outside the phase list.
  if (CharginShootProjectilesBehavior) CharginShootProjectilesBehavior->Init(this);
  if (CharginShootProjectilesBehavior_2) CharginShootProjectilesBehavior_2->Init(this);
  ChargeShot = CharginShootProjectilesBehavior;
}

void RhinoBoss::OnUpdate() {
  Boss::OnUpdate();
  // Converts seconds to sixtieths, so a period of 15 lasts 0.25 s. The countdown also runs while
  // the boss isn't locked and stops at 0, so a charge starting after that fires at once.
  ShotCooldown = std::max(0.f, ShotCooldown - engine::Time::deltaTime() * 60.f);
  if (ShotCooldown == 0.f && MoveLocked && ChargeShot) {
    ShotCooldown = kShotPeriod;
    ChargeShot->Shoot();
  }
}

void RhinoBoss::OnStateChange(int phaseIndex) {
  Boss::OnStateChange(phaseIndex);
  // Later phases keep the second shot; Init puts the first one back.
  if (phaseIndex == 0) ChargeShot = CharginShootProjectilesBehavior_2;
}
