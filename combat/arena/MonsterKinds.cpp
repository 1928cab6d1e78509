/*
 * Gives particular monsters their extra behaviour by overriding MonsterController's steps, calling
 * the base version first in nearly every case. Aura monsters receive colliders from a trigger
 * relay and turn them into units through MonsterOf. Timers count down in the frame or fixed step,
 * and Init and AfterDeath open and close what belongs to a single life. Results leave as
 * RunEvents, sounds or direct changes to the target's stats.
 */
#include "combat/arena/MonsterKinds.h"

#include <algorithm>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/Behavior.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/Pivot.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/MonsterSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"

namespace {

// The monster that owns a collider: the unit it names as its owner when that is a monster, else
// one on its object or a parent.
MonsterController* MonsterOf(engine::TriggerArea2D* collider) {
  if (!collider) return nullptr;
  // A named owner settles the matter: if it is not a monster the answer is null, with no search of
  // the parents. The cast is valid because MonsterController::StartUp sets the flag.
  if (Unit* owner = collider->owner<Unit>())
    return owner->IsMonsterUnit ? static_cast<MonsterController*>(owner) : nullptr;
  return collider->gameObject().GetComponentInParent<MonsterController>();
}

}  // namespace

// --- Pursuer ---

void Pursuer::Init() {
  MonsterController::Init();
  BoostCount = 0.f;
  BonusSpeed = 0;
  boostTimerRunning_ = true;
  boostTimerLeft_ = 1.f;
}

// Adding a second instead of resetting carries lateness over: 0.01 left and a 0.03 frame give
// -0.02, then 0.98. At most one tick runs per frame, so a long frame is caught up over the
// following ones. The timer runs before the base update, which then sees the new bonus.
void Pursuer::OnUpdate() {
  if (boostTimerRunning_ && !IsDead) {
    boostTimerLeft_ -= engine::Time::deltaTime();
    if (boostTimerLeft_ <= 0.f) {
      boostTimerLeft_ += 1.f;
      OnBoostimerTimeout();
    }
  }
  MonsterController::OnUpdate();
}

void Pursuer::OnBoostimerTimeout() {
  // With the defaults the bonus stops growing after ten ticks, at 10 * 45 = 450.
  if (BoostCount >= static_cast<float>(MaxSpeedBoosts) || IsDead) return;
  BonusSpeed += SpeedOnBoost;
  BoostCount += 1.f;
  RunEvents::RaiseMonsterBoosted(this);
  ArenaSounds::PlayAt(SpeedBoostSound, transform().position(), -0.1f, 0.2f);
}

void Pursuer::OnHitSomething(Unit* unit) {
  MonsterController::OnHitSomething(unit);
  // Count and bonus must drop together, or the cap would no longer match the bonus. The timer
  // keeps running, so the next boost comes after whatever is left of the current second.
  BoostCount = 0.f;
  BonusSpeed = 0;
}

void Pursuer::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  MonsterController::AfterDeath(killer, knockback, cleanUp);
  boostTimerRunning_ = false;
}

// --- Buffer ---

namespace ENEMY {

void Buffer::StartUp() {
  MonsterController::StartUp();
  if (!OnTriggerEvent) OnTriggerEvent = gameObject().GetComponentInChildren<::OnTriggerEvent>(true);
  if (!OnTriggerEvent) return;
  // Room for a crowd in the aura, made now: monsters walk in and out of it all fight long, and at
  // most the wave's live monsters are in it at once.
  const int cap = PlayerRunData::LiveEnemyCap();
  // A cap of 100 reserves 100 places, a cap of 20 reserves 32, and a cap of zero or of 1024 and
  // more falls back to 32.
  InAura.reserve(cap > 0 && static_cast<size_t>(cap) < kAuraMost ? std::max(kAuraRoom, static_cast<size_t>(cap)) : kAuraRoom);
  // These listeners are added once and stay through reuse; Init and AfterDeath switch the aura's
  // collider instead.
  OnTriggerEvent->AddTriggerEnterListener(this, [this](engine::TriggerArea2D* other) { OnAuraEntered(other); });
  OnTriggerEvent->AddTriggerExitListener([this](engine::TriggerArea2D* other) { OnAuraLeft(other); });
}

void Buffer::Init() {
  MonsterController::Init();
  if (OnTriggerEvent) OnTriggerEvent->SetColliderState(true);
  // The first boost attempt comes a quarter of a second after the spawn, later ones every
  // kBoostPeriod.
  BoostTimer = 0.25f;
}

void Buffer::OnAuraEntered(engine::TriggerArea2D* other) {
  MonsterController* monster = MonsterOf(other);
  if (!monster || monster->IsDead) return;
  const engine::Ref<MonsterController> ref(monster);
  // Keeps each monster in the list once, so entering again does not raise its chance of being
  // picked.
  if (std::find(InAura.begin(), InAura.end(), ref) != InAura.end()) return;
  // Monsters that died in the aura are dropped before the list grows: the boost drops them too,
  // keeping the order of the living, before it picks.
  if (InAura.size() == InAura.capacity()) std::erase_if(InAura, [](const engine::Ref<MonsterController>& m) { return !m; });
  InAura.push_back(ref);
}

void Buffer::OnAuraLeft(engine::TriggerArea2D* other) {
  MonsterController* monster = MonsterOf(other);
  if (!monster) return;
  const auto it = std::find(InAura.begin(), InAura.end(), engine::Ref<MonsterController>(monster));
  if (it != InAura.end()) InAura.erase(it);
}

void Buffer::OnUpdate() {
  MonsterController::OnUpdate();
  if (IsDead) return;
  BoostTimer -= engine::Time::deltaTime();
  if (BoostTimer > 0.f) return;
  // The period restarts before a target is chosen, so an empty aura or an unsuitable pick costs
  // the full four seconds.
  BoostTimer = kBoostPeriod;
  std::erase_if(InAura, [](const engine::Ref<MonsterController>& m) { return !m; });
  if (InAura.empty()) return;
  // The list is known to be non-empty here, and the upper bound must stay exclusive: three
  // monsters give indices 0 to 2.
  MonsterController* target = InAura[static_cast<size_t>(ArenaRandom::Range(0, static_cast<int>(InAura.size())))].get();
  if (!target || target->IsDead || !target->TheEnemyCanBeBoosted()) return;
  target->UpdateStats(HpBoost, DamageBoost, SpeedBoost);
  RunEvents::RaiseMonsterBoosted(target);
  RunEvents::RaiseMonsterBoosted(this);
  ArenaSounds::PlayAt(BoostSound, transform().position(), 0.f, 0.2f);
  target->SetBoosted();
}

void Buffer::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  MonsterController::AfterDeath(killer, knockback, cleanUp);
  if (OnTriggerEvent) OnTriggerEvent->SetColliderState(false);
  // The list must be empty for the next life, since Init does not clear it.
  InAura.clear();
}

}  // namespace ENEMY

// --- HealerEnemy ---

void HealerEnemy::StartUp() {
  MonsterController::StartUp();
  if (!OnTriggerEvent) OnTriggerEvent = gameObject().GetComponentInChildren<::OnTriggerEvent>(true);
}

void HealerEnemy::Init() {
  MonsterController::Init();
  // Registered at each spawn and removed in AfterDeath, so the pair must stay balanced.
  if (OnTriggerEvent) OnTriggerEvent->AddTriggerEnterListener(this, [this](engine::TriggerArea2D* other) { HealStep(other); });
}

// Heals once per entry into the aura, not over time. At wave 5 the defaults give 100 + 10 * 5 =
// 150, so a target at 80 of 500 rises to 230, while one at 80 of 200 stops at 200. Targets at full
// health return early, without sound or events.
void HealerEnemy::HealStep(engine::TriggerArea2D* other) {
  MonsterController* target = MonsterOf(other);
  if (IsDead || !target || target->CurrentStats.health >= target->MaxStats.health) return;
  ArenaSounds::PlayAt(HealSound, transform().position(), -0.1f, 0.2f);
  const float w = static_cast<float>(PlayerRunData::WaveIndex);
  const float healed = std::min(Heal + HealIncreaseEachWave * w + static_cast<float>(target->CurrentStats.health),
                                static_cast<float>(target->MaxStats.health));
  // Both health fields are written together so that they agree.
  target->CurrentStats.health = target->CurHp = engine::math::TruncToInt(healed);
  RunEvents::RaiseMonsterHealed(this);
  RunEvents::RaiseMonsterHealed(target);
}

void HealerEnemy::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  MonsterController::AfterDeath(killer, knockback, cleanUp);
  if (OnTriggerEvent) OnTriggerEvent->RemoveTriggerEnterListener(this);
}

// --- SpawnerEnemy ---

void SpawnerEnemy::AfterDeath(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  MonsterController::AfterDeath(killer, knockback, cleanUp);
  // A clean-up death must not put new monsters into the arena.
  if (cleanUp) return;
  if (!lookedUp_) {
    // Set before the search, so a failed lookup is not repeated and its warning appears once per
    // unit.
    lookedUp_ = true;
    SpawnedMonster = SpawningAttackBehavior::FindMonsterNamed(EnemyToSpawnName);
    if (!SpawnedMonster) engine::log::Warn("no monster is named '{}'; the spawner bursts into nothing", EnemyToSpawnName);
  }
  if (!SpawnedMonster) return;
  const engine::Vec2 at = transform().position();
  for (int i = 0; i < kBurst; ++i)
    OnAttackBehaviorWantedToSpawnAnEnemy(&SpawnedMonster->Settings, SpawnZone::GetRandomPointInCircle(at, 200.f, 64));
}

// --- Fly ---

void Fly::OnHurt() {
  MonsterController::OnHurt();
  // The random draw comes first and is used up even without an attack; swapping the tests would
  // shift later draws.
  if (ArenaRandom::Value() < ProjChance && Attack) Attack->Shoot();
}

// --- LampreyEnemy ---

void LampreyEnemy::Init() {
  MonsterController::Init();
  // This behaviour is held in its own field and may differ from Attack, which the base Init
  // prepares, so it is initialised here.
  if (CharginShootProjectilesBehavior) CharginShootProjectilesBehavior->Init(this);
  ChargeShot = CharginShootProjectilesBehavior;
}

void LampreyEnemy::OnFixUpdate() {
  MonsterController::OnFixUpdate();
  if (IsDead) return;
  // Cooldown is counted in sixtieths of a second: a CoolDown of 30 lasts half a second. It drains
  // whether or not the unit is charging, but a shot also needs MoveLocked.
  ShotCooldown = std::max(0.f, ShotCooldown - engine::Time::fixedDeltaTime() * 60.f);
  if (ShotCooldown <= 0.f && MoveLocked && ChargeShot && CharginShootProjectilesBehavior) {
    ShotCooldown = CharginShootProjectilesBehavior->CoolDown;
    ChargeShot->Shoot();
  }
}

// --- SlasherEgg ---

void SlasherEgg::OnAttackBehaviorWantedToSpawnAnEnemy(const UnitStats* stats, engine::Vec2 position) {
  MonsterController::OnAttackBehaviorWantedToSpawnAnEnemy(stats, position);
  // The egg dies only after its spawn request is raised, with no killer and no knockback, and as a
  // normal death rather than a clean-up.
  Die(nullptr, {}, false);
}

// --- CorruptedTree ---

void CorruptedTree::OnUpdate() {
  MonsterController::OnUpdate();
  // The part turns without a check for death, for as long as the unit is updated.
  if (Pivot) Pivot->OnUpdate(engine::Time::deltaTime());
}
