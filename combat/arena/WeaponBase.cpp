/*
 * Runs a weapon's cycle of aiming, cooling down and attacking. WeaponEnable binds owner and card
 * and calls InitWeaponStats, which fills a new stats record and copies the strike values into the
 * hit box. From then on OnFixedUpdate aims, counts down and fires, while OnUpdate only mirrors the
 * sprite and sets the resting direction. Hits and kills of the strike area come back through the
 * callbacks that Awake installs. Stats can be computed again in mid-fight without disturbing a
 * running cooldown.
 */
#include "combat/arena/WeaponBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/arena/ArenaLayers.h"
#include "combat/arena/ArenaRandom.h"
#include "combat/arena/WeaponShootingBehavior.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/Effect.h"
#include "combat/units/HitBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/Unit.h"
#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameUtils.h"
#include "combat/units/PlayerEntry.h"
#include "combat/arena/ArenaHost.h"
#include "combat/arena/PlayerBody.h"

namespace {

namespace keys {
const StatKey CanAttackWhileMoving{"can_attack_while_moving"};
const StatKey Def{"stat_def"};
const StatKey Heal{"stat_heal"};
const StatKey EnemySpeed{"enemy_speed"};
const StatKey Frozen{"frozen"};
}  // namespace keys

const engine::Name kLineColor{"_lineColor"};

float SignedAngleTo(engine::Vec2 from, engine::Vec2 to) {
  // The result lies between -180 and 180 degrees from +x: a target straight along +y gives 90, one
  // along -y gives -90.
  const engine::Vec2 d = to - from;
  return std::atan2(d.y, d.x) * engine::math::kRad2Deg;
}

// The angle as stored from 0 to 360.
float Stored360(float degrees) {
  // fmod keeps the sign of its input, so -90 needs the extra turn to become 270, while 450 is
  // already reduced to 90.
  float a = std::fmod(degrees, 360.f);
  if (a < 0.f) a += 360.f;
  return a;
}

// How far a unit may have moved since the last physics step placed its area.
constexpr float kMoveSlack = 64.f;

}  // namespace

// --- creation ---

void WeaponBase::Awake() {
  WeaponStatsCalculator::InstallUnitHooks();
  // The lookups and callbacks below are set up once, however often Awake is called.
  if (awake_) return;
  awake_ = true;
  m_Player = gameObject().GetComponentInParent<PlayerBody>();
  // References that were set beforehand are kept; only empty ones are searched for among the
  // children.
  if (!ShootingBehavior) ShootingBehavior = gameObject().GetComponentInChildren<WeaponShootingBehavior>(true);
  if (!Hitbox) Hitbox = gameObject().GetComponentInChildren<HitBox>(true);
  if (!weaponSprite) weaponSprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  if (ShootingBehavior) ShootingBehavior->Init(this);
  if (Hitbox) {
    Hitbox->IgnoredObjects.reserve(16);
    Hitbox->OnKilledThins = [this](Unit* u) { OnKilledSomething(u); };
    Hitbox->OnHitSomeThins = [this](Unit* u) { OnHitboxHitSomething(u); };
  }
}

void WeaponBase::OnDisable() { Target.reset(); }

void WeaponBase::CleanUp() { Target.reset(); }

Unit* WeaponBase::NearestInReach(engine::Vec2 here, float& distance, engine::AreaId* through) const {
  // Aiming without a physics world finds nothing rather than failing.
  if (!engine::PhysicsSystem2D::installed()) return nullptr;
  engine::PhysicsWorld2D& world = engine::PhysicsSystem2D::world();
  const engine::LayerMask mask = world.layers().Row(RangeLayer);
  if (mask == 0) return nullptr;
  Unit* best = nullptr;
  engine::AreaId bestArea;
  float bestDistance = std::numeric_limits<float>::infinity();
  world.VisitNearest(here, Reach(), mask, kMoveSlack, [&](engine::AreaId id, void* data, float) {
    const auto* area = static_cast<const engine::TriggerArea2D*>(data);
    Unit* u = area ? area->owner<Unit>() : nullptr;
    // A weapon never aims at its own carrier (a rival's reach meets its own hurt area).
    if (!u || u->IsDead || u == m_Player) return bestDistance;
    // Distances are measured where the units stand now, as the aim is.
    const float d = engine::Vec2::Distance(here, u->transform().position());
    // The tie-break makes the result independent of the visiting order: of two units at distance
    // 120 with serials 7 and 9, the one with 9 wins whichever is seen first.
    if (!best || d < bestDistance || (d == bestDistance && u->SpawnSerial > best->SpawnSerial)) {
      best = u;
      bestArea = id;
      bestDistance = d;
    }
    return bestDistance;
  });
  // A distance of 0 also stands for nothing found, so callers must test the returned unit, not the
  // distance.
  distance = best ? bestDistance : 0.f;
  if (through) *through = bestArea;
  return best;
}

// --- switching on and stats ---

void WeaponBase::WeaponEnable(PlayerBody* owner, const WeaponCard* card) {
  m_Player = owner;
  // A weapon without an owner works on the local run's data.
  OwnerRunData = owner ? owner->BindRunOwner() : PlayerRunData::Mine();
  gameObject().SetActive(true);

  if (arena_layers::IsNeutralShooter(owner)) {
    if (BoxCollider)
      BoxCollider->gameObject().SetLayer(
          arena_layers::LayerNamed(arena_layers::kNeutralProjectiles, BoxCollider->gameObject().layer()));
    RangeLayer = arena_layers::LayerNamed(arena_layers::kNeutralWeapon, RangeLayer);
  }

  card_ = card;
  // Clearing first also matters when card is null: no effects of an earlier card remain.
  cardEffects_.clear();
  if (card) WeaponStatsCalculator::CardEffects(*card, cardEffects_);
  NormalSprite = card && !card->InGameSpritePath.empty() ? engine::SpriteLibrary::Get(card->InGameSpritePath) : nullptr;
  if (weaponSprite) {
    weaponSprite->SetSprite(NormalSprite);
    const GameData* db = GameData::Instance();
    const int level = card ? card->Level() : 0;
    // Cards below level 2, or without game data, get a black outline; level 2 reads the colour at
    // index 1.
    const engine::Color line = level < 2 || !db ? engine::Color::Black() : db->GetLevelColor(level - 1, 1.f);
    weaponSprite->material().SetColor(kLineColor, line);
    weaponSprite->SetEnabled(false);
  }

  StartParticles();
  DisableHitbox();
  // Has to precede the reservations below, which take the shape of the live stats computed here.
  InitWeaponStats(owner, true);
  // Room for a reload of every carried weapon's stats during the fight while their shots fly.
  if (card) {
    // With three weapons on the owner, carried is 4 and five records are kept free.
    const size_t carried = (owner ? owner->CurrentWeapons.size() : 0) + 1;
    WeaponStatsRecords::KeepFree(card->IsRangedWeapon() ? ::WeaponStats::Kind::Ranged : ::WeaponStats::Kind::Melee,
                                 carried + 1);
    // And for as many reloads at once as this card's weapons have needed so far, shaped as its stats.
    if (const ::WeaponStats* live = CurrentStatsPtr().get())
      WeaponStatsRecords::KeepFreeLike(*live, cardAsset_.get(), std::max<size_t>(WeaponStatsRecords::MostHeld(cardAsset_.get()), 1) + 1);
  }
  // Comes after the sprite is set, because the muzzle position is worked out from the sprite's
  // size and pivot.
  PlaceMuzzle();
}

void WeaponBase::StartParticles() {
  if (!card_) return;
  const std::optional<int> slot = WeaponStatsCalculator::ParticleSlotOf(card_->ItemName);
  if (!slot) return;
  engine::Ref<engine::ParticleSystem>& p = ParticleSlots[static_cast<size_t>(*slot)];
  // The particle object is created on the first use of its slot; later calls switch the same one
  // on again.
  if (!p) {
    engine::GameObject& object =
        engine::GameObject::Create(*slot == 1 ? "TorchBurningParticles" : "GhostBurningParticles",
                                   Muzzle ? Muzzle : &transform());
    object.transform().SetLocalPosition({0.f, 0.f});
    engine::ParticleSettings flame;
    flame.looping = true;
    flame.rateOverTime = 30.f;
    // With no bursts, the flame is only the steady 30 particles per second.
    flame.bursts.clear();
    p = &object.AddComponent<engine::ParticleSystem>(flame);
  }
  p->gameObject().SetActive(true);
  p->Play();
}

void WeaponBase::PlaceMuzzle() {
  // Without a card, sprite or muzzle, the muzzle stays where the template put it.
  if (!card_ || !weaponSprite || !weaponSprite->sprite() || !Muzzle) return;
  const engine::Sprite& sprite = *weaponSprite->sprite();
  const engine::Vec2 s{sprite.region.width, sprite.region.height};
  const engine::Vec2 p{sprite.pivot.x * s.x, sprite.pivot.y * s.y};
  const engine::Vec2 c{s.x * 0.5f, s.y * 0.5f};
  // h is half the sprite size at the 0.25 scale used throughout this method: a 200 × 80 sprite
  // gives (25, 10).
  const engine::Vec2 h = s * 0.25f * 0.5f;
  float y, dx;
  if (card_->IsRangedWeapon()) {
    // For a 200 × 80 ranged sprite with a centred pivot, y is 10 - (10 - 5) = 5 and dx is -5,
    // which puts the muzzle at (20, 5).
    y = h.y - (p.y * 0.25f - 0.5f * h.y);
    dx = -0.2f * h.x;
  } else {
    // A melee weapon uses its muzzle here only as the place of its particles, so one without a
    // particle slot is left alone.
    if (!WeaponStatsCalculator::ParticleSlotOf(card_->ItemName)) return;
    // Half a width of 45 means a sprite 360 wide; narrower ones hold the particles at the weapon's
    // origin.
    if (h.x < 45.f) {
      Muzzle->SetLocalPosition({0.f, 0.f});
      return;
    }
    y = h.y - p.y * 0.25f;
    dx = -0.3f * h.x;
  }
  Muzzle->SetLocalPosition({h.x + (c - p).x * 0.25f + dx, y});
}

void WeaponBase::InitWeaponStats(PlayerBody* owner, bool resetCooldown) {
  m_Player = owner;
  OwnerRunData = owner ? owner->BindRunOwner() : PlayerRunData::Mine();
  // Without a card the previous stats stay in place; only the owner and run data have changed.
  if (!card_) return;

  // Computed into a record no shot holds: shots in flight keep the stats they were fired with.
  std::shared_ptr<::WeaponStats> live;
  if (card_->IsRangedWeapon()) {
    cardAsset_ = WeaponStatsAssetOf(card_->Stats, ::WeaponStats::Kind::Ranged);
    live = WeaponStatsRecords::Take(::WeaponStats::Kind::Ranged, cardAsset_.get());
    WeaponStatsCalculator::CalculateRangedStatsInto(static_cast<RangedWeaponStats&>(*live), OwnerRunData,
                                                    static_cast<const RangedWeaponStats*>(cardAsset_.get()),
                                                    card_->CardNumber, &card_->CardTypes, &cardEffects_, false, this);
  } else {
    cardAsset_ = WeaponStatsAssetOf(card_->Stats, ::WeaponStats::Kind::Melee);
    live = WeaponStatsRecords::Take(::WeaponStats::Kind::Melee, cardAsset_.get());
    WeaponStatsCalculator::CalculateMeleeStatsInto(static_cast<MeleeWeaponStats&>(*live), OwnerRunData,
                                                   static_cast<const MeleeWeaponStats*>(cardAsset_.get()),
                                                   card_->CardNumber, &card_->CardTypes, &cardEffects_, false, this);
  }
  live->BurningData.From = this;

  // Both copies are cleared first, so a card that no longer has such an effect stops firing
  // projectiles on hit.
  projectilesOnHit_.reset();
  if (Hitbox) Hitbox->ProjectilesOnHit.reset();
  for (const Effect* e : cardEffects_) {
    if (!e || !e->IsA(EffectKind::ProjectilesOnHitEffect)) continue;
    const auto* onHit = static_cast<const ProjectilesOnHitEffect*>(e);
    const auto asset = WeaponStatsAssetOf(onHit->weaponStats, ::WeaponStats::Kind::Ranged);
    std::shared_ptr<RangedWeaponStats> onHitStats = WeaponStatsRecords::TakeRanged(asset.get());
    WeaponStatsCalculator::CalculateRangedStatsInto(*onHitStats, OwnerRunData,
                                                    static_cast<const RangedWeaponStats*>(asset.get()), -1, nullptr,
                                                    nullptr, false, nullptr);
    // Each call replaces the previous data, so with several such effects the last one counts.
    SetProjectileOnHit(onHit->value, std::move(onHitStats), onHit->AutoTargetEnemy);
  }

  if (Hitbox) {
    // The hit box works on its own copies of these values, so they must be handed over again at
    // every recalculation.
    Hitbox->Effect_scale = live->effectScale;
    Hitbox->SetDamage(live->damage, live->accuracy, live->critChance, live->critDamage, live->BurningData,
                      live->IsHealing);
    Hitbox->Effects = cardEffects_;
    Hitbox->From = owner;
    Hitbox->WeaponBase = this;
  }
  // A recalculation without reset keeps the running cooldown and the kill count. With reset, the
  // weapon starts on a full cooldown, not ready to fire.
  if (resetCooldown) {
    NumberEnmiesKilledThisWave = 0;
    CurrentCooldown = MaxCooldown = static_cast<float>(live->coolDown);
  }
  // Published last: until here CurrentStats still gives the previous record, and live is empty
  // after the move.
  stats_ = std::move(live);
}

void WeaponBase::SetProjectileOnHit(int count, std::shared_ptr<const RangedWeaponStats> stats, bool autoTarget) {
  // Weapon and hit box each hold the data; setting both here keeps them the same.
  projectilesOnHit_ = ProjectileSpawnData{count, std::move(stats), autoTarget};
  if (Hitbox) Hitbox->ProjectilesOnHit = projectilesOnHit_;
}

// --- per frame ---

void WeaponBase::OnFixedUpdate() {
  // During an attack the weapon follows the target it has; otherwise it looks for the nearest one
  // again at every step.
  const float angle = IsShooting ? GetDirection() : GetDirectionAndCalculateTarget();
  transform().SetLocalRotation(angle);
  // The cooldown stands still during an attack. A step of 0.02 s takes off 1.2 ticks, and the
  // clamp makes it end at exactly 0, which both firing checks compare with.
  if (!IsShooting) CurrentCooldown = std::max(CurrentCooldown - engine::Time::fixedDeltaTime() * 60.f, 0.f);
  // The normal sprite returns 10 ticks, a sixth of a second, before the weapon is ready.
  if (CurrentCooldown <= 10.f && ShowingCooldownSprite()) weaponSprite->SetSprite(NormalSprite);
  if (CanShouldShoot() || ShouldShoot()) Shoot();
}

bool WeaponBase::ShowingCooldownSprite() const {
  if (!weaponSprite || !cardAsset_) return false;
  const auto& cooldown = cardAsset_->CustomOnCooldownSprite();
  // Compares the sprite object itself. Without a custom cooldown sprite the answer is false, even
  // if the renderer shows no sprite at all.
  return cooldown && weaponSprite->sprite() == cooldown;
}

void WeaponBase::OnUpdate() {
  const bool facing = GameUtils::IsAngleFacingRight(Stored360(transform().localRotation()));
  if (weaponSprite) {
    const bool wasFlipped = weaponSprite->flipY();
    weaponSprite->SetFlipY(!facing);
    // The muzzle is mirrored only when the flip changes; doing it every frame would throw it from
    // side to side. A muzzle at (20, 5) moves to (20, -5) and back.
    if (card_ && card_->IsRangedWeapon() && wasFlipped != !facing && Muzzle) {
      const engine::Vec2 m = Muzzle->localPosition();
      Muzzle->SetLocalPosition({m.x, -m.y});
    }
  }
  // Facing left mirrors the resting angle: 30 degrees becomes 150.
  IdleDirection = !m_Player || m_Player->FaceRight ? IdleAngle : 180.f - IdleAngle;
}

float WeaponBase::GetDirectionAndCalculateTarget() {
  if (ArenaHost::Current().GetMatchState() == MatchState::Playing) {
    const engine::Vec2 here = transform().position();
    float distance = 0.f;
    Unit* best = NearestInReach(here, distance, &targetArea_);
    // Assigned even when nothing was found, so an old target is dropped at once. TargetDistance
    // then keeps its old value, which is harmless because ShouldShoot checks the target first.
    Target = best;
    if (best) {
      TargetDistance = distance;
      return SignedAngleTo(here, best->transform().position());
    }
  } else if (Target && !TargetStillInReach()) {
    Target.reset();  // outside play the target is kept only while it could still be found
  }
  // Outside play this is the answer even while a target is kept, so a weapon that is not attacking
  // returns to rest.
  return IsShooting ? transform().localRotation() : IdleDirection;
}

bool WeaponBase::TargetStillInReach() const {
  const Unit* target = Target.get();
  if (!target || target->IsDead || !engine::PhysicsSystem2D::installed()) return false;
  const engine::PhysicsWorld2D& world = engine::PhysicsSystem2D::world();
  // The area may have been removed or switched off since the target was found, so its id is
  // checked before its position is read.
  if (!world.IsValid(targetArea_) || !world.IsEnabled(targetArea_)) return false;
  const float d = engine::Vec2::Distance(transform().position(), world.Position(targetArea_));
  // It is enough that the area's edge touches the reach: with a reach of 500, an area of radius 30
  // at distance 525 still counts.
  return d - world.WorldRadius(targetArea_) <= Reach();
}

float WeaponBase::GetDirection() {
  Unit* target = Target.get();
  if (target && !target->IsDead) return SignedAngleTo(transform().position(), target->transform().position());
  // If the target dies in the middle of an attack, the weapon holds its angle instead of turning
  // to another unit.
  if (IsShooting) return transform().localRotation();
  return GetDirectionAndCalculateTarget();
}

bool WeaponBase::CanShouldShoot() const {
  // Defense cards fire as soon as they are ready, with no need for a target, a range or a standing
  // owner.
  return CurrentCooldown == 0.f && card_ && card_->HasCardType(CardType::Defense);
}

bool WeaponBase::ShouldShoot() const {
  if (CurrentCooldown != 0.f || !stats_) return false;
  const bool mayMove = OwnerRunData && OwnerRunData->GetInt(keys::CanAttackWhileMoving) >= 1;
  // Unless the run data allows attacks on the move, the owner must be idle.
  if (!mayMove && m_Player && m_Player->CurrentMoveState != MoveState::Idle) return false;
  const Unit* target = Target.get();
  if (!target || target->IsDead) return false;
  return GameUtils::IsInRange(TargetDistance, stats_->minRange, GetMaxRange(), true);
}

// Firing range is shorter than Reach: with maxRange 300 the weapon turns toward units within 500
// but fires only up to 350.
int WeaponBase::GetMaxRange() const { return stats_ ? stats_->maxRange + 50 : 50; }

void WeaponBase::Shoot() {
  if (!stats_) return;
  const ::WeaponStats& live = *stats_;
  const float d = GetAllStat(keys::Def);
  if (d > 0.f && m_Player) {
    // Added at every attack, so the defence grows with the number of attacks.
    m_Player->CurrentStats.def += d;
    m_Player->OnHealthUpdate(static_cast<float>(m_Player->CurrentStats.health),
                             static_cast<float>(m_Player->MaxStats.health));
  }
  const float h = GetAllStat(keys::Heal);
  if (h > 0.f && m_Player) m_Player->OnHealingEffect(engine::math::TruncToInt(h), false);
  ++AttackTimes;
  ++ShotCount;
  // Turns the weapon by the random spread, so it has to run before the angle is read for the
  // knockback and before the behaviour fires.
  UpdateCurrentSpread();
  const float theta = transform().localRotation() * engine::math::kDeg2Rad;
  // The vector points backwards along the shot: at angle 0 it is (-1, 0).
  if (Hitbox) Hitbox->SetKnockBack({-std::cos(theta), -std::sin(theta)}, static_cast<float>(live.knockback));
  if (ShootingBehavior) ShootingBehavior->Shoot(TargetDistance);

  const int every = live.AdditionalCooldownEveryXShots;
  // With a value of 4, shots 1 to 3 take the normal cooldown and shot 4 the multiplied one.
  // Testing 0 first also keeps it out of the modulo.
  if (every == -1 || every == 0 || ShotCount % every != 0) {
    const int n = m_Player ? static_cast<int>(m_Player->CurrentWeapons.size()) : 0;
    // The spread of the cooldown grows with the weapons carried, up to 5 ticks for each. Three
    // weapons and a cooldown of 60 give min(36, 15) = 15, so the draw is from 45 to 75.
    const float m = std::min(static_cast<float>(n * live.coolDown) * 0.2f, static_cast<float>(n * 5));
    const float cd = static_cast<float>(live.coolDown);
    CurrentCooldown = MaxCooldown = ArenaRandom::Range(std::max(1.f, cd - m), cd + m);
    // At -1 the custom cooldown sprite is not shown; with other values it appears after every
    // shot.
    if (every != -1) return;
  } else {
    CurrentCooldown = MaxCooldown = live.AdditionalCooldownMultiplier * static_cast<float>(live.coolDown);
  }
  if (weaponSprite && cardAsset_) {
    if (const auto& cooldown = cardAsset_->CustomOnCooldownSprite()) weaponSprite->SetSprite(cooldown);
  }
}

void WeaponBase::UpdateCurrentSpread() {
  const float r = 1.f - (stats_ ? stats_->accuracy : 1.f);
  // Accuracy 0.9 gives a spread of up to 0.1 radians, about 5.7 degrees, to either side.
  CurrentSpread = ArenaRandom::Range(-r, r);
  transform().SetLocalRotation(transform().localRotation() + CurrentSpread * 57.29578f);
}

// --- level-up reads ---

int WeaponBase::GetLevelUpEffectStat(StatKey key) const {
  const PlayerRunData* mine = PlayerRunData::Mine();
  // Level-up effects belong to the backpack item, so a weapon without one gets 0.
  return mine && DragItem ? mine->SumBagLevelUpEffect(DragItem, key) : 0;
}

const LevelUpEffect* WeaponBase::GetLevelUpEffectMaxStat(StatKey key) const {
  const PlayerRunData* mine = PlayerRunData::Mine();
  return mine && DragItem ? mine->FindBagLevelUpEffect(DragItem, key) : nullptr;
}

float WeaponBase::GetAllStat(StatKey key) const {
  const int own = card_ ? card_->SumEffectValue(key.name()) : 0;
  const int gain = GetLevelUpEffectStat(RunStatCatalog::GainKeyOf(key));
  // The gain is a percentage on the card's and the level-up values together: 4 and 2 with a gain
  // of 50 give 9.
  return static_cast<float>(own + GetLevelUpEffectStat(key)) * (1.f + static_cast<float>(gain) * 0.01f);
}

// --- placing, hits and kills ---

void WeaponBase::AttachWeapon(engine::Vec2 localPosition, float angle) {
  const engine::Vec2 grip = Attach ? Attach->localPosition() : engine::Vec2{};
  // Shifts the weapon so that its grip, not its origin, lands on the given place: (10, 4) with a
  // grip at (3, 1) gives (7, 3).
  transform().SetLocalPosition(localPosition - grip);
  IdleAngle = angle;
}

void WeaponBase::SetHitboxHitSomething(Unit* unit) {
  if (!unit || unit->IsDead) return;
  // Counts hits in a row on one unit; hitting another starts again at 1.
  if (LastHitUnit.get() == unit) {
    ++AttackSameTargetTimes;
  } else {
    LastHitUnit = unit;
    AttackSameTargetTimes = 1;
  }
  // A percentage of the unit's current speed, cut to a whole number: 15% of 90 is 13.5, stored as
  // 13. It is written at every hit, so a weapon without this effect sets it to 0.
  unit->FrozenSlowDownSpeed = engine::math::TruncToInt(static_cast<float>(GetLevelUpEffectStat(keys::EnemySpeed)) *
                                                      static_cast<float>(unit->CurrentStats.speed) * 0.01f);
  const int f = GetLevelUpEffectStat(keys::Frozen);
  // The summed value is a chance in percent: 25 freezes about one hit in four.
  if (ArenaRandom::Value() < static_cast<float>(f) * 0.01f) {
    const PlayerRunData* mine = PlayerRunData::Mine();
    const LevelUpEffect* frozen = mine ? mine->FindLevelUpEffect(DragItem, keys::Frozen) : nullptr;
    if (frozen && frozen->IsA(EffectKind::TwoParamLevelUpEffect))
      unit->FrozenTime = static_cast<float>(static_cast<const TwoParamLevelUpEffect*>(frozen)->TwoParams);
    if (engine::ParticleSystem* ice = unit->m_FreezingParticle.get()) ice->Play();
  }
}

void WeaponBase::OnHitboxHitSomething(Unit* unit) {
  if (!unit) return;
  if (OwnerRunData && stats_) OwnerRunData->TryLifeSteal(stats_->lifeSteal);
  // Keeps the unit on the ignore list for the rest of this swing; DisableHitbox empties the list.
  if (Hitbox) Hitbox->Ignore(unit);
  for (size_t i = cardEffects_.size(); i-- > 0;) {
    const Effect* e = cardEffects_[i];
    if (!e || !e->IsA(EffectKind::ExplodingEffect) || !Hitbox) continue;
    const auto& exploding = static_cast<const ExplodingEffect&>(*e);
    // Each exploding effect of the card rolls separately, so one hit can set off several
    // explosions.
    if (ArenaRandom::Value() >= exploding.Chance) continue;
    Unit* const only[] = {unit};
    WeaponStatsCalculator::SpawnExplosion(m_Player, exploding, unit->transform().position(), Hitbox->Damage,
                                          Hitbox->accuracy, Hitbox->Crit_chance, Hitbox->Crit_damage,
                                          Hitbox->Burning_data, Hitbox->is_healing, only, this);
  }
}

void WeaponBase::OnKilledSomething(Unit*) {
  ++NumberEnmiesKilledThisWave;
  for (const Effect* e : cardEffects_) {
    if (!e || !e->IsA(EffectKind::GainStatEveryKilledEnemiesEffect)) continue;
    const auto& gain = static_cast<const GainStatEveryKilledEnemiesEffect&>(*e);
    const int v = gain.value;
    // With 5 the stat is gained at kills 5, 10, 15 and so on, with 1 or -1 at every kill, and with
    // 0 never. The test for 0 must stand before the modulo.
    const bool due = v == 1 || v == -1 || (v != 0 && NumberEnmiesKilledThisWave % v == 0);
    if (due && OwnerRunData) OwnerRunData->AddStat(gain.Stat, gain.StatNumber);
  }
}

// --- hit area and switching off ---

void WeaponBase::EnableHitbox() {
  if (Hitbox) Hitbox->EnableCollider();
}

void WeaponBase::DisableHitbox() {
  if (!Hitbox) return;
  // Ends the swing: units it has struck can be hit again by the next one.
  Hitbox->IgnoredObjects.clear();
  Hitbox->DisableCollider();
}

void WeaponBase::DisableWeapon() {
  gameObject().SetActive(false);
  DisableParticle();
}

void WeaponBase::DisableParticle() {
  // The particle objects are only switched off, so StartParticles can use them again.
  for (auto& p : ParticleSlots)
    if (engine::ParticleSystem* system = p.get()) system->gameObject().SetActive(false);
}
