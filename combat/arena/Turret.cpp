/*
 * Aims and fires a placed turret at the units inside its range area. The area's enter and exit
 * events keep TargetsInRange, and each entry carries a death listener that StopWatching or
 * StopWatchingAll takes off again. OnFixUpdate counts the cooldown down, picks the nearest unit
 * and triggers the Shoot state; that state's firing frame comes back through OnAnimatorEvent to
 * Shoot, and its exit report through OnAnimationFinished ends the shot and draws the next
 * cooldown.
 */
#include "combat/arena/Turret.h"

#include <algorithm>
#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaSounds.h"
#include "combat/arena/ArenaStats.h"
#include "combat/arena/StructureAnimator.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"
#include "framework/GameUtils.h"
#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"

namespace {
using DeadListener = Unit::UnitDeadListener;
using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
constexpr std::string_view kShoot = "Shoot";
constexpr std::string_view kIdle = "idle";
constexpr float kRadToDeg = 57.29578f;

// The first circle trigger area of the object and then of its children, depth first, switched
// on or off.
engine::TriggerArea2D* FirstCircleArea(const engine::GameObject& object) {
  // The object's own components come first, so an area on the root wins over one on a child.
  for (const auto& c : object.components())
    if (c->IsAlive())
      if (auto* area = dynamic_cast<engine::TriggerArea2D*>(c.get()); area && area->shape() == engine::AreaShape::Circle)
        return area;
  for (const engine::Transform* child : object.transform().children())
    if (engine::TriggerArea2D* area = FirstCircleArea(child->gameObject())) return area;
  return nullptr;
}
}  // namespace

void Turret::StartUp() {
  Structure::StartUp();
  RangeArea = FirstCircleArea(gameObject());
  if (RangeArea) {
    RangeArea->onTriggerEnter += AreaDelegate::Bind<&Turret::OnRangeAreaEntered>(this);
    RangeArea->onTriggerExit += AreaDelegate::Bind<&Turret::OnRangeAreaExited>(this);
  }
  TargetsInRange.reserve(32);
}

void Turret::Init() {
  StopWatchingAll();  // a turret placed again starts with an empty range
  Structure::Init();
}

void Turret::Die(Unit* killer, engine::Vec2 knockback, bool cleanUp) {
  if (IsDead) return;
  StopWatchingAll();
  Structure::Die(killer, knockback, cleanUp);
}

void Turret::OnDisable() {
  StopWatchingAll();
  Structure::OnDisable();
}

void Turret::OnDestroy() {
  StopWatchingAll();
  Structure::OnDestroy();
}

void Turret::SetData(const StructureEffect& effect) {
  Structure::SetData(effect);
  IsShooting = false;
  if (animator_) animator_->speed = 1.f;
  Target.reset();
  const RangedWeaponStats* live = WeaponsStats();
  if (RangeArea && live) RangeArea->SetCircle(static_cast<float>(live->maxRange));
  Cooldown = live ? static_cast<float>(live->coolDown) : 0.f;
  const PlayerRunData* mine = PlayerRunData::Mine();
  const auto* reduction =
      mine ? mine->GetList<EffectList<::Effect>>(arena_stats::StructuresCooldownReduction) : nullptr;
  if (reduction && !reduction->empty()) Cooldown = static_cast<float>(EntitySpawnerManager::ReduceCooldown(Cooldown, *reduction));
}

void Turret::MakeReady(size_t unitsAtOnce) {
  Structure::MakeReady(unitsAtOnce);
  TargetsInRange.reserve(std::max<size_t>(unitsAtOnce, 32));
}

// --- range ---

void Turret::OnRangeAreaEntered(engine::TriggerArea2D* other) {
  if (other) OnUnitEnterRange(other->gameObject().GetComponentInParent<Unit>());
}

void Turret::OnRangeAreaExited(engine::TriggerArea2D* other) {
  if (!other) {  // the other area was destroyed: drop whatever is gone
    // Target needs no reset here: as a reference it turns null with its unit.
    std::erase_if(TargetsInRange, [](const engine::Ref<Unit>& r) { return !r; });
    return;
  }
  OnUnitExitRange(other->gameObject().GetComponentInParent<Unit>());
}

void Turret::OnUnitEnterRange(Unit* unit) {
  // Only the units that fight against the players are targets.
  if (!unit || unit->RunOwner || unit->IsLocalPlayerController()) return;
  TargetsInRange.emplace_back(unit);
  unit->AddUnitDead(DeadListener::Bind<&Turret::OnTargetDied>(this));
}

void Turret::OnUnitExitRange(Unit* unit) { StopWatching(unit); }

void Turret::OnTargetDied(Unit* unit, Unit*) { StopWatching(unit); }

void Turret::StopWatching(Unit* unit) {
  if (!unit) return;
  const auto it = std::find_if(TargetsInRange.begin(), TargetsInRange.end(),
                               [unit](const engine::Ref<Unit>& r) { return r.get() == unit; });
  // A unit that died is already off the list when its area exits, and that second call ends here.
  if (it == TargetsInRange.end()) return;
  TargetsInRange.erase(it);
  if (Target.get() == unit) Target.reset();
  unit->RemoveUnitDead(DeadListener::Bind<&Turret::OnTargetDied>(this));
}

void Turret::StopWatchingAll() {
  for (const engine::Ref<Unit>& r : TargetsInRange)
    if (Unit* u = r.get()) u->RemoveUnitDead(DeadListener::Bind<&Turret::OnTargetDied>(this));
  TargetsInRange.clear();
  Target.reset();
}

// --- aiming and shooting ---

float Turret::AngleTo(const Unit& unit) const {
  const engine::Vec2 d = unit.transform().position() - transform().position();
  return std::atan2(d.y, d.x) * kRadToDeg;
}

void Turret::FindNearestTarget() {
  const engine::Vec2 p = transform().position();
  Unit* nearest = nullptr;
  float best = 0.f;
  for (const engine::Ref<Unit>& r : TargetsInRange) {
    Unit* u = r.get();
    if (!u) continue;
    const float d = engine::Vec2::Distance(u->transform().position(), p);
    // Strictly nearer wins, so of two units at equal distance the one that entered first is kept.
    if (!nearest || d < best) {
      nearest = u;
      best = d;
    }
  }
  TargetDistance = nearest ? best : 0.f;
  Target = nearest;
}

bool Turret::CanShoot() const {
  const RangedWeaponStats* live = WeaponsStats();
  const Unit* target = Target.get();
  // The exact comparison with 0 holds because OnFixUpdate clamps the timer with max;
  // TargetDistance is 0 without a target, which is why the target is checked first.
  return CooldownTimer == 0.f && !IsShooting && target && !target->IsDead && live &&
         GameUtils::IsInRange(TargetDistance, live->minRange, live->maxRange, true);
}

void Turret::OnFixUpdate() {
  if (IsDead) return;
  // The cooldown is counted in sixtieths of a second: a step of 0.02 s takes off 1.2, so a
  // cooldown of 60 lasts 50 steps or one second.
  CooldownTimer = std::max(CooldownTimer - 60.f * engine::Time::fixedDeltaTime(), 0.f);
  FindNearestTarget();
  if (!CanShoot()) return;
  // Blocks further triggers until the shot ends. No projectile leaves yet; that waits for the
  // firing frame, which a higher ShootAnimationSpeed brings closer.
  IsShooting = true;
  if (animator_) {
    animator_->speed = ShootAnimationSpeed;
    animator_->SetTrigger(kShoot);
  }
  AimAngle = AngleTo(*Target);
}

// A cooldown of 60 draws between 42 and 78; the lower bound does not go below 1.
void Turret::DrawCooldown() { CooldownTimer = ArenaRandom::Range(std::max(1.f, 0.7f * Cooldown), 1.3f * Cooldown); }

void Turret::Shoot() {
  const Unit* target = Target.get();
  // The target can die or leave during the wind-up. The volley is still fired, along the angle
  // kept from the trigger, and the turret is released here already.
  if (!target || target->IsDead) {
    IsShooting = false;
    DrawCooldown();
  } else {
    AimAngle = AngleTo(*target);
  }
  const std::shared_ptr<RangedWeaponStats>& live = WeaponsStatsPtr();
  if (!live) return;
  ArenaSounds::PlayAt(live->GetShootingSound(), transform().position(), -0.05f, 0.2f);
  const engine::Vec2 muzzle = Muzzle ? Muzzle->position() : transform().position();
  // The spread is in radians and the angles in degrees: 0.1 becomes about 5.7, so an aim of 90
  // draws from 84.3 to 95.7.
  const float s = live->ProjectileSpread * kRadToDeg;
  PlayerBody* owner = LocalController();
  for (int i = 0; i < live->NbProjectiles; ++i) {
    const float a = ArenaRandom::Range(AimAngle - s, AimAngle + s);
    const float rad = a * engine::math::kDeg2Rad;
    // The vector points against the flight: for an angle of 0 it is (-1, 0).
    WeaponStatsCalculator::SpawnProjectile(a, live, muzzle, {-std::cos(rad), -std::sin(rad)}, &Effects(), owner, true,
                                           nullptr);
  }
}

void Turret::OnAnimatorEvent(std::string_view name) {
  if (name == kShoot) return Shoot();
  Structure::OnAnimatorEvent(name);
}

void Turret::OnAnimationFinished(std::string_view stateName) {
  // Entering Death can also leave Shoot and send this report; the IsDead check keeps idle from
  // replacing the death animation.
  if (IsDead || stateName != kShoot) return;
  IsShooting = false;
  DrawCooldown();
  if (animator_) {
    animator_->speed = 1.f;
    animator_->Play(kIdle);
  }
}

// --- kinds ---

void FlameTurret::SetData(const StructureEffect& effect) {
  // The base goes first, so that the damage of 1 is not overwritten by its setup.
  Turret::SetData(effect);
  if (RangedWeaponStats* live = WeaponsStats()) live->damage = 1;
}

void Garden::Shoot() {
  Turret::Shoot();
  // Turret::Shoot returns early without live stats, and the fruit is spawned all the same.
  ArenaHost::Current().SpawnGardenFruit(transform().position());
}
