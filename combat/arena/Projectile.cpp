/*
 * Carries a shot through one flight and back: InitData starts it, the setters load the hit area
 * with shooter, damage and knockback, and SetTobeDisabled ends it and queues the object for reuse.
 * What one flight changes therefore has to be reset at its end or at the next start. Velocity and
 * off-screen time are reached through Flight(), which picks the pool's record or the shot's own. A
 * shot without a hit area still flies; the hit settings are skipped.
 */
#include "combat/arena/Projectile.h"

#include "combat/arena/ArenaLayers.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/WeaponBase.h"
#include "combat/units/HitBox.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

// The pool's list never holds a projectile whose memory is gone (one destroyed before it woke
// has no OnDestroy).
Projectile::~Projectile() {
  if (activeIn_.pool) activeIn_.pool->ForgetActive(this);
}

void Projectile::Awake() { OnCreated(); }

void Projectile::OnDestroy() {
  // ForgetActive clears the link, so the destructor's check then finds nothing left to do.
  if (activeIn_.pool) activeIn_.pool->ForgetActive(this);
}

void Projectile::OnCreated() {
  // Kept from waking, because SetFrom may later put the hit area on the neutral layer and needs
  // this one to put it back.
  m_Layer = gameObject().layer();
  cachedTransform_ = &transform();
}

HitBox* Projectile::GetHitBox() {
  if (!hitBox_) hitBox_ = gameObject().GetComponentInChildren<::HitBox>(true);
  return hitBox_;
}

void Projectile::InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab, Unit* boundUnit) {
  IsDisabled = false;
  ShotFlight& flight = Flight();
  flight.SetBit(ShotFlight::kLeaving, false);
  // A reused shot would otherwise start with what was left of its last flight's clock.
  flight.offScreenLeft = kOffScreenTime;
  gameObject().SetActive(true);
  if (!cachedTransform_) cachedTransform_ = &transform();
  cachedTransform_->SetPosition(position);
  Flight().velocity = velocity;  // read again: switching the object on may fire other shots
  BoundUnit = boundUnit;
  if (::HitBox* hit = GetHitBox()) {
    hit->Active = true;
    hit->EnableCollider();
  }
  const ProjectilesPool* pool = ProjectilesPool::Instance();
  // A null prefab falls back to the template DequeueProjectile uses for null, so the shot returns
  // to the queue it was counted in.
  prefab_ = prefab ? prefab : (pool ? pool->DefaultProjectileTemplate() : nullptr);
}

void Projectile::SetFrom(Unit* source, bool fromStructure, ::WeaponBase* weapon) {
  From = source;
  if (::HitBox* hit = GetHitBox()) {
    hit->From = source;
    hit->IsFromStructure = fromStructure;
    hit->WeaponBase = weapon;
    const int layer = arena_layers::IsNeutralShooter(source)
                          ? arena_layers::LayerNamed(arena_layers::kNeutralProjectiles, m_Layer)
                          : m_Layer;
    hit->gameObject().SetLayer(layer);
  }
  weapon_ = weapon;
}

void Projectile::SetDamage(int damage, float accuracy, float critChance, float critDamage,
                           const std::optional<BurningData>& burning, bool healing) {
  if (::HitBox* hit = GetHitBox()) hit->SetDamage(damage, accuracy, critChance, critDamage, burning, healing);
}

void Projectile::SetKnockbackVector(engine::Vec2 direction, float amount) {
  if (::HitBox* hit = GetHitBox()) hit->SetKnockBack(direction, amount);
}

void Projectile::SetEffectScale(float scale) {
  if (::HitBox* hit = GetHitBox()) hit->Effect_scale = scale;
}

void Projectile::SetIgnoredObjects(std::span<Unit* const> units) {
  ::HitBox* hit = GetHitBox();
  if (!hit) return;
  hit->IgnoredObjects.clear();
  for (Unit* u : units) hit->Ignore(u);
}

void Projectile::IgnoreUnit(Unit* unit) {
  if (::HitBox* hit = GetHitBox()) hit->Ignore(unit);
}

int Projectile::GetDamage() {
  ::HitBox* hit = GetHitBox();
  return hit ? hit->Damage : 0;
}

void Projectile::EnableHitbox() {
  if (::HitBox* hit = GetHitBox()) hit->EnableCollider();
}

void Projectile::DisableHitBox() {
  if (::HitBox* hit = GetHitBox()) hit->DisableCollider();
}

void Projectile::OnHitTarget(Unit*) {}

void Projectile::OnEntityDied(Unit*) { SetTobeDisabled(); }

void Projectile::SetTobeDisabled() {
  if (IsDisabled) return;  // already back in its queue: a second entry would hand it out twice
  // Set before the calls below, so one that leads back here returns at once.
  IsDisabled = true;
  if (::HitBox* hit = GetHitBox()) {
    hit->Active = false;
    hit->DisableCollider();
    hit->IgnoredObjects.clear();
  }
  gameObject().SetActive(false);
  // OnEntityDied doesn't check which unit died, so an action left behind could end a later,
  // unrelated flight.
  if (Unit* bound = BoundUnit.get()) bound->RemoveDeadAction(Unit::DeadAction::Bind<&Projectile::OnEntityDied>(this));
  BoundUnit.reset();
  ProjectilesPool* pool = ProjectilesPool::Instance();
  // Out of the list that holds it, even when that is not the run's pool: a retired shot never moves.
  if (activeIn_.pool && activeIn_.pool != pool) activeIn_.pool->ForgetActive(this);
  if (pool) pool->EnqueueProjectile(this);
}

void Projectile::OnUpdate(float dt) { Fly(dt); }

void Projectile::Fly(float dt) {
  if (!cachedTransform_) cachedTransform_ = &transform();
  // Retiring comes after Step has returned, since it may give this shot's flight slot to another.
  if (Flight().Step(*cachedTransform_, dt, !IsDisabled)) SetTobeDisabled();
}

const ShotFlight& Projectile::Flight() const {
  return activeIn_.pool ? activeIn_.pool->FlightAt(static_cast<size_t>(poolIndex)) : ownFlight_;
}

// Use the reference at once and don't keep it: with three active shots, retiring slot 0 moves the
// record of slot 2 there, and adding a shot may reallocate the array.
ShotFlight& Projectile::Flight() {
  return activeIn_.pool ? activeIn_.pool->FlightAt(static_cast<size_t>(poolIndex)) : ownFlight_;
}
