/*
 * Flies a player's shot and decides at each hit whether it bounces, pierces or retires.
 * SetWeaponStats loads the flight's counts and SetEffect fills the hit area; from then on the hit
 * area's callbacks, installed in OnCreated, drive the changes, while OnUpdate moves the shot and
 * ends it beyond its range. The delayed kind holds its hit area shut for a few ticks, and the
 * taser kinds arm a second hit area that slows.
 */
#include "combat/arena/PlayerProjectile.h"

#include <algorithm>
#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/Effect.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/MatchSettings.h"
#include "combat/units/PlayerEntry.h"
#include "combat/arena/PlayerBody.h"

namespace {
const StatKey kBounceOnCrit{"effect_bounce_on_crit"};
const StatKey kPierceOnCrit{"effect_pierce_on_crit"};
constexpr int kBouncedRange = 99999;
// Draws for a live enemy to bounce to before the projectile gives up and flies off at random.
constexpr int kBounceDraws = 4;

// A live enemy other than `hit`, or null.
Unit* BounceTarget(Unit* hit) {
  // A drawn enemy may be dead or on its way out, so the draw is repeated; when no enemy is drawn
  // at all the search ends at once.
  for (int i = 0; i < kBounceDraws; ++i) {
    Unit* e = WeaponStatsCalculator::RandomEnemy(nullptr, hit);
    if (!e) return nullptr;
    if (e != hit && !e->IsDead && !e->IsDestroyedOrDestroying()) return e;
  }
  return nullptr;
}
}  // namespace

void PlayerProjectile::MakeReady() {
  critGrants_.reserve(8);
  if (::HitBox* hit = GetHitBox()) {
    hit->Effects.reserve(8);
    hit->IgnoredObjects.reserve(8);
  }
}

void PlayerProjectile::OnCreated() {
  Projectile::OnCreated();
  MakeReady();
  // The callbacks capture this object, so they are valid only as long as the projectile and its
  // hit area live together.
  if (::HitBox* hit = GetHitBox()) {
    hit->OnHitSomeThins = [this](Unit* u) { OnHitTarget(u); };
    hit->OnCriticallyHitThins = [this](Unit* u) { OnCriticalHit(u); };
    hit->OnKilledThins = [this](Unit* u) { OnKilled(u); };
  }
}

void PlayerProjectile::OnDisable() { stats_.reset(); }

void PlayerProjectile::SetWeaponStats(std::shared_ptr<const RangedWeaponStats> stats) {
  // Null stats leave every count at 0: the first hit then retires the shot, and its range is the
  // bare margin of OnUpdate.
  stats_ = std::move(stats);
  PiercesLeft = stats_ ? stats_->Piercing : 0;
  BouncesLeft = stats_ ? stats_->Bounce : 0;
  FlightRange = stats_ ? stats_->maxRange : 0;
}

void PlayerProjectile::InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab,
                                Unit* boundUnit) {
  Projectile::InitData(velocity, position, prefab, boundUnit);
  SpinAngle = 0.f;
  UpdateEnabled = EnablePhysicsProcess;
  SpawnPosition = position;
  // Cleared for each flight, so a weapon that wants kill reports has to set it after this call.
  ReportKillsToWeapon = false;
}

void PlayerProjectile::SetEffect(PlayerRunData* runData, const WeaponStatsCalculator::EffectPtrs* effects,
                                 const WeaponBase* computedBy) {
  ::HitBox* hit = GetHitBox();
  if (!hit) return;
  hit->Effects.clear();
  critGrants_.clear();
  hit->ProjectilesOnHit.reset();
  if (!effects) return;
  const ProjectilesOnHitEffect* onHit = nullptr;
  for (const Effect* e : *effects) {
    if (!e) continue;
    hit->Effects.push_back(e);
    // critGrants_ runs parallel to hit->Effects, so both lists grow together and a null effect is
    // left out of both. OnCriticalHit relies on the matching positions.
    critGrants_.push_back(e->Key == kBounceOnCrit || e->Key == kPierceOnCrit ? e->value : 0);
    // If several effects are of this kind, the last one wins.
    if (e->IsA(EffectKind::ProjectilesOnHitEffect)) onHit = static_cast<const ProjectilesOnHitEffect*>(e);
  }
  if (!onHit) return;
  if (computedBy && computedBy->ProjectilesOnHitData()) {
    hit->ProjectilesOnHit = computedBy->ProjectilesOnHitData();
    return;
  }
  // Computed for this shot into a kept record: the shots fired from the units it hits carry it.
  const auto asset = WeaponStatsAssetOf(onHit->weaponStats, WeaponStats::Kind::Ranged);
  std::shared_ptr<RangedWeaponStats> stats = WeaponStatsRecords::TakeRanged(asset.get());
  WeaponStatsCalculator::CalculateRangedStatsInto(*stats, runData, static_cast<const RangedWeaponStats*>(asset.get()), -1,
                                                  nullptr, nullptr, false, nullptr);
  hit->ProjectilesOnHit = ProjectileSpawnData{onHit->value, std::move(stats), onHit->AutoTargetEnemy};
}

void PlayerProjectile::OnUpdate(float dt) {
  if (!UpdateEnabled) return;
  Projectile::OnUpdate(dt);
  // The base step may already have retired the shot.
  if (IsDisabled) return;
  const float margin = MatchSettings::IsLiveMatch ? 50.f : 100.f;
  const engine::Vec2 d = CachedTransform().position() - SpawnPosition;
  // Measured in a straight line from the spawn point, not along the path. With a range of 400 the
  // shot ends beyond 450 in a live match and beyond 500 otherwise.
  if (d.Magnitude() > static_cast<float>(FlightRange) + margin) {
    SetTobeDisabled();
    return;
  }
  if (RotationSpeed != 0) {
    SpinAngle += 25.f;
    CachedTransform().SetLocalRotation(SpinAngle);
  }
}

void PlayerProjectile::OnHitTarget(Unit* unit) {
  ::HitBox* hit = GetHitBox();
  if (!hit || !unit) return;
  // A piercing shot stays in contact with the unit it passes through and must not spend another
  // hit on it.
  hit->Ignore(unit);
  // Held for the whole hit: the last hit retires the shot, which gives its record back.
  const std::shared_ptr<const RangedWeaponStats> stats = stats_;
  const int damage = hit->Damage;
  // Bounces are used up before pierces: with one of each, the first hit bounces, the second
  // pierces and the third retires the shot.
  if (BouncesLeft < 1) {
    if (PiercesLeft < 1) {
      SetTobeDisabled();
    } else {
      --PiercesLeft;
      const float reduction = stats ? stats->PiercingDmgReduction : 0.f;
      if (damage > 0) {
        const float d = static_cast<float>(damage);
        // The result is cut to a whole number but not below 1: damage 25 with a reduction of 0.25
        // gives 18.75, so 18. The check above keeps a shot with damage 0 at 0 instead of lifting
        // it to 1.
        hit->Damage = engine::math::TruncToInt(std::max(1.f, d - reduction * d));
      }
    }
  } else {
    --BouncesLeft;
    const engine::Vec2 here = CachedTransform().position();
    float angle;
    if (Unit* next = BounceTarget(unit)) {
      const engine::Vec2 to = next->transform().position() - here;
      // Aims at where the target stands now; the shot does not follow it afterwards. A target
      // straight along +y gives 90 degrees.
      angle = std::atan2(to.y, to.x) * engine::math::kRad2Deg;
    } else {
      angle = static_cast<float>(ArenaRandom::Range(-180, 180));
    }
    const float r = angle * engine::math::kDeg2Rad;
    // Only the direction changes; the speed is taken over from the old velocity.
    SetVelocity(engine::Vec2{std::cos(r), std::sin(r)} * Velocity().Magnitude());
    CachedTransform().SetLocalRotation(angle);
    // Distance is still counted from the first spawn point, so the old range could end the shot
    // right after a bounce.
    FlightRange = kBouncedRange;
    hit->SetKnockBack({0.f, 0.f}, 0.f);
    if (damage >= 1) {
      const float reduction = stats ? stats->BounceDmgReduction : 0.f;
      const float d = static_cast<float>(damage);
      hit->Damage = engine::math::TruncToInt(std::max(1.f, d - reduction * d));
    }
  }
  // Turrets and items fire these too; only a player owner steals life.
  if (auto* owner = dynamic_cast<PlayerBody*>(hit->From.get())) {
    if (owner->Info && owner->Info->RunData && stats) owner->Info->RunData->TryLifeSteal(stats->lifeSteal);
  }
  if (::WeaponBase* weapon = weapon_.get()) weapon->SetHitboxHitSomething(unit);
}

void PlayerProjectile::OnCriticalHit(Unit*) {
  ::HitBox* hit = GetHitBox();
  if (!hit) return;
  bool spent = false;
  for (size_t i = 0; i < hit->Effects.size() && i < critGrants_.size(); ++i) {
    const Effect* e = hit->Effects[i];
    if (!e) continue;
    if (e->Key == kBounceOnCrit) ++BouncesLeft;
    else if (e->Key == kPierceOnCrit) ++PiercesLeft;
    else continue;
    // An effect of value 2 serves two critical hits: the first leaves 1, the second leaves 0 and
    // marks the effect for removal below.
    if (--critGrants_[i] <= 0) spent = true;
  }
  if (!spent) return;
  // Packs both lists in place so that their positions still match. Other effects also hold 0 in
  // critGrants_, which is why the key is checked before an entry is dropped. The effects
  // themselves are not touched, only this hit area's list of them.
  size_t kept = 0;
  for (size_t i = 0; i < hit->Effects.size(); ++i) {
    const Effect* e = hit->Effects[i];
    const bool grant = e && (e->Key == kBounceOnCrit || e->Key == kPierceOnCrit);
    if (grant && i < critGrants_.size() && critGrants_[i] <= 0) continue;
    hit->Effects[kept] = e;
    critGrants_[kept] = i < critGrants_.size() ? critGrants_[i] : 0;
    ++kept;
  }
  hit->Effects.resize(kept);
  critGrants_.resize(kept);
}

void PlayerProjectile::OnKilled(Unit* unit) {
  if (!ReportKillsToWeapon) return;
  if (::WeaponBase* weapon = weapon_.get()) weapon->OnKilledSomething(unit);
}

// --- delayed ---

void DelayedPlayerProjectile::InitData(engine::Vec2 velocity, engine::Vec2 position, const engine::Prefab* prefab,
                                       Unit* boundUnit) {
  PlayerProjectile::InitData(velocity, position, prefab, boundUnit);
  DisableHitBox();
  // A delay of 2.5 at 60 frames a second goes 1.5, 0.5, -0.5, so the hit area opens in the third
  // update.
  HitDelay = ArenaRandom::Range(0.f, 3.f);
}

void DelayedPlayerProjectile::OnUpdate(float dt) {
  if (!UpdateEnabled) return;
  PlayerProjectile::OnUpdate(dt);
  // A shot retired by the base step must not have its hit area opened again.
  if (IsDisabled) return;
  HitDelay -= dt * 60.f;
  ::HitBox* hit = GetHitBox();
  if (HitDelay <= 0.f && hit && hit->ColliderIsDisabled()) EnableHitbox();
}

// --- taser ---

namespace {
::HitBox* SecondHitBox(engine::GameObject& object) {
  std::vector<::HitBox*> found;
  // The order of the search decides which area counts as the second; with fewer than two the
  // result is null and no slowing takes place.
  object.GetComponentsInChildren<::HitBox>(found, true);
  return found.size() > 1 ? found[1] : nullptr;
}
void Shock(Unit* unit) {
  if (!unit) return;
  unit->AddDecayingSpeed(-200.f);
  RunEvents::RaiseUnitShocked(unit);
}
void ArmSlowHitBox(::HitBox*& slow, engine::GameObject& object) {
  if (!slow) slow = SecondHitBox(object);
  if (!slow) return;
  slow->Deals_damage = false;
  // This area gets its own callback instead of OnHitTarget, so a shock uses up no pierce or
  // bounce.
  slow->OnHitSomeThins = [](Unit* u) { Shock(u); };
}
}  // namespace

void TaserProjectile::MakeReady() {
  PlayerProjectile::MakeReady();
  if (!SlowHitBox) SlowHitBox = SecondHitBox(gameObject());
}

void DelayedTaserProjectile::MakeReady() {
  DelayedPlayerProjectile::MakeReady();
  if (!SlowHitBox) SlowHitBox = SecondHitBox(gameObject());
}

void TaserProjectile::OnCreated() {
  // The base version calls MakeReady, which is virtual, so SlowHitBox has normally been looked up
  // by the time it is armed.
  PlayerProjectile::OnCreated();
  ArmSlowHitBox(SlowHitBox, gameObject());
}

void DelayedTaserProjectile::OnCreated() {
  DelayedPlayerProjectile::OnCreated();
  ArmSlowHitBox(SlowHitBox, gameObject());
}
