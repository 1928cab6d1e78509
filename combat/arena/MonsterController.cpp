/*
 * Runs a monster's life on top of Unit: StartUp wires the parts once, Init resets them for every
 * spawn, and the fixed step ticks a running charge, decides whether touching the body hurts, then
 * drives the attack. Figure completions enter through AnimationListener, which moves the walk
 * state on and forwards to the attack behaviour. WalkState is shared by that listener and
 * UpdateFacing, so a finished shot lets walking start again. AfterDeath undoes what Init switched
 * on, and the two must stay in step for pooled units.
 */
#include "combat/arena/MonsterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaStats.h"
#include "combat/arena/Behavior.h"
#include "combat/arena/RunLayers.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/RunStatCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Figure.h"
#include "engine/physics/TriggerArea2D.h"

namespace {
using engine::Vec2;
using FigureDelegate = engine::Delegate<const engine::FigureEvent&>;
constexpr int kHurtOnlyLayer = RunLayers::IndexOf("Enemy");
// The build stops if the name resolves to zero or less, so PlaceSharedArea can use the index
// without a check.
static_assert(kHurtOnlyLayer > 0);
}  // namespace

MonsterController::Hooks& MonsterController::hooks() {
  static Hooks h;
  return h;
}

// The monster flag is set before the base start-up, and MonsterOf in the monster kinds relies on
// it for an unchecked cast. The contact layer is read from the area's object here, before anything
// moves it, because PlaceSharedArea later restores that value.
void MonsterController::StartUp() {
  IsMonsterUnit = true;
  Unit::StartUp();
  if (BoneContainer) BodyPivot = &BoneContainer->transform();
  else if (Armature) BodyPivot = &Armature->transform();
  firstMovement_ = dynamic_cast<MovementBehavior*>(Movement);
  if (DrawAtFirstInit) madeDrawsPending_ = true;
  else DrawMadeValues();
  BodyHitBox = gameObject().GetComponentInChildren<HitBox>(true);
  bodyArea_ = BodyHitBox ? BodyHitBox->collider() : nullptr;
  sharedArea_ = bodyArea_ && UnitHurtBox && UnitHurtBox->collider() == bodyArea_;
  if (sharedArea_) {
    contactLayer_ = bodyArea_->gameObject().layer();
    onContactLayer_ = true;
  }
  Attack = firstAttack_ = gameObject().GetComponentInChildren<AttackBehavior>(true);
  if (BodyHitBox) {
    BodyHitBox->From = this;
    BodyHitBox->OnHitSomeThins = [this](Unit* unit) { OnHitSomething(unit); };
  }
  if (Armature) Armature->events(engine::FigureEventType::Complete).Add(FigureDelegate::Bind<&MonsterController::OnFigureComplete>(this));
}

void MonsterController::OnDestroy() {
  if (Armature) {
    // The binding must name the same method and object as the one added in StartUp, or the removal
    // finds nothing and the figure keeps a delegate to a destroyed unit.
    Armature->events(engine::FigureEventType::Complete).Remove(FigureDelegate::Bind<&MonsterController::OnFigureComplete>(this));
  }
  Unit::OnDestroy();
}

void MonsterController::OnFigureComplete(const engine::FigureEvent& event) { AnimationListener("complete", event); }

// Runs once per unit, from StartUp or from the first Init, because the pending flag is cleared
// here. The movement behaviour is therefore initialised once, while the attack behaviour is
// initialised at every spawn.
void MonsterController::DrawMadeValues() {
  madeDrawsPending_ = false;
  if (firstMovement_) firstMovement_->Init(this);
  IdlePlaybackSpeed = ArenaRandom::Range(1.f, 2.f);
}

void MonsterController::Init() {
  if (madeDrawsPending_) DrawMadeValues();
  Unit::Init();
  // A unit taken from its pool walks again, whatever it was doing when it died.
  if (ActiveCharge) ActiveCharge->StopCharge();
  ActiveCharge = nullptr;
  MoveLocked = false;
  if (BodyHitBox) BodyHitBox->From = this;
  WalkState = MoveState::Idle;
  IsBoosted = false;
  monsterEnable_ = true;
  // Current stats are rebuilt before the hit box copies its damage from them; the other way round,
  // a reused unit would hit with its last life's value.
  InitCurrentStats();
  if (BodyHitBox) {
    BodyHitBox->Damage = CurrentStats.damage;
    BodyHitBox->EnableCollider();
  }
  // A unit that died while knocked back may still sit on the hurt-only layer, so the area returns
  // to the contact layer at each spawn.
  if (sharedArea_) PlaceSharedArea(true);
  if (Attack) Attack->Init(this);
}

void MonsterController::UpdateStats(float healthFactor, float damageFactor, float speedFactor) {
  Unit::UpdateStats(healthFactor, damageFactor, speedFactor);
  // The hit box holds its own copy of the damage, which must be refreshed whenever the stats
  // change.
  if (BodyHitBox) BodyHitBox->Damage = CurrentStats.damage;
}

void MonsterController::OnFixUpdate() {
  Unit::OnFixUpdate();
  // Tested after the base step, so a unit that is dead by then neither charges nor attacks.
  if (IsDead) return;
  if (ActiveCharge) ActiveCharge->TickCharge(engine::Time::fixedDeltaTime());
  // Knocked back harder than it walks, a monster does not hurt by contact.
  // The area is read through the pointer kept at start-up: every monster asks each step.
  if (bodyArea_) {
    // Without knockback the push is nothing, and no walk is less: the two are worked out only
    // while a push is left.
    const bool wanted =
        KnockbackVector == Vec2{} || GetKnockBackValue().SqrMagnitude() <= GetMoveInput().SqrMagnitude();
    // Equal strengths still count as contact. A push of length 300 against a walk of 200 compares
    // 90000 with 40000, so contact is off until the push fades to 200.
    if (sharedArea_) {
      // The hurt role stays: only the layer that also touches the players is left (its contacts
      // with them end, and begin again when it comes back).
      if (onContactLayer_ != wanted) PlaceSharedArea(wanted);
    } else if (wanted != bodyArea_->enabled()) {
      bodyArea_->SetEnabled(wanted);
    }
  }
  if (Attack) Attack->OnFixUpdate();
}

// Call only when sharedArea_ is set, since the area is not checked for null. The flag and the
// layer change together because the fixed step trusts the flag alone.
void MonsterController::PlaceSharedArea(bool onContactLayer) {
  onContactLayer_ = onContactLayer;
  bodyArea_->gameObject().SetLayer(onContactLayer ? contactLayer_ : kHurtOnlyLayer);
}

void MonsterController::OnHurt() {
  Unit::OnHurt();
  const PlayerRunData* mine = PlayerRunData::Mine();
  const auto* r = mine ? mine->Stats.FindObject<std::array<int, 2>>(RunStats::RemoveSpeed) : nullptr;
  if (!r || (*r)[0] < 1) return;
  // Percents as fractions by ÷ 100, which keeps whole percents of whole speeds exact.
  const float maxSpeed = static_cast<float>(MaxStats.speed);
  // The limit is tested before the loss, so the last step may land below it. With the pair {10,
  // 30} and a maximum speed of 200, the limit is 140 and the loss 20: a speed of 150 becomes 130,
  // and further hits take nothing.
  if ((1.f - static_cast<float>((*r)[1]) / 100.f) * maxSpeed < static_cast<float>(CurrentStats.speed)) {
    CurrentStats.speed -= engine::math::TruncToInt(static_cast<float>((*r)[0]) * maxSpeed / 100.f);
  }
}

// Adds a share of current health to a critical hit before armour is applied. With a stat of 50,
// health 400, damage 100 and a divisor of 2, the extra is 0.5 * 400 / 2 = 100, giving 200. The
// clamp keeps the extra from taking the total past current health, and a hit that already exceeds
// it gains nothing.
int MonsterController::ReduceByArmor(int damage, bool armourApplies, bool isCrit) {
  if (isCrit && arena_stats::Stat(arena_stats::GiantCritDamage) >= 1.f) {
    const int h = CurrentStats.health;
    const float s = std::max(1.f, PlayerRunData::WaveScaling(-1) * 0.2f);
    int e = engine::math::TruncToInt(GiantCritFactor() * static_cast<float>(h) / s);
    e = std::clamp(e, 0, std::max(0, h - damage));
    damage += e;
  }
  return Unit::ReduceByArmor(damage, armourApplies, isCrit);
}

float MonsterController::GiantCritFactor() const { return arena_stats::Stat(arena_stats::GiantCritDamage) / 100.f; }

void MonsterController::PlayLooping(std::string_view name, float timeScale) {
  if (!Armature) return;
  Armature->animation().SetTimeScale(timeScale);
  Armature->animation().Play(name, 0);
}

void MonsterController::UpdateFacing(Vec2 v) {
  if (IsDead) return;
  if (BodyPivot && v.x != 0.f) {
    const float f = static_cast<float>(m_ScaleFactor) / 100.f;
    // Unchanged, the pivot keeps its stamp: nothing under it is looked at again.
    const Vec2 scale{v.x > 0.f ? f : -f, f};
    if (BodyPivot->localScale() != scale) BodyPivot->SetLocalScale(scale);
  }
  // Only a change between walking and standing plays anything: the armature is looked at then.
  const bool moving = v != Vec2{};
  // Walking starts only from Idle and standing only from Move, so a unit in any other state keeps
  // its animation.
  if (moving ? WalkState != MoveState::Idle : WalkState != MoveState::Move) return;
  // The state is left alone during a shot; the completion handler sets it to Idle, and the next
  // movement then starts the walk.
  if (Armature && Armature->animation().lastAnimationName() == "Shoot") return;
  if (!mirro_sprite_with_movement) return;
  if (moving) {
    PlayLooping("Walk", 2.f);
    WalkState = MoveState::Move;
  } else {
    PlayLooping("Idle", IdlePlaybackSpeed);
    WalkState = MoveState::Idle;
  }
}

void MonsterController::AnimationListener(std::string_view eventType, const engine::FigureEvent& event) {
  if (eventType == "complete") {
    if (IsDead) return;
    if (event.animationName == "Shoot") {
      WalkState = MoveState::Idle;
      PlayLooping("Idle", IdlePlaybackSpeed);
    }
    if (Attack) Attack->AnimationFinished(event.animationName);
    return;
  }
  if (eventType == "frameEvent") {
    if (event.eventName == "StartShoot") {
      StartShoot();
      return;
    }
    if (event.eventName == "Shoot") {
      Shoot();
      return;
    }
  }
  Unit::AnimationListener(eventType, event);
}

void MonsterController::StartShoot() {
  if (Attack) Attack->StartShoot();
}

void MonsterController::Shoot() {
  if (Attack) Attack->Shoot();
}

bool MonsterController::HasDeathAnimation() const { return Armature && Armature->animation().HasAnimation("Die"); }

void MonsterController::AfterDeath(Unit* killer, Vec2 knockback, bool cleanUp) {
  Unit::AfterDeath(killer, knockback, cleanUp);
  if (BodyHitBox) BodyHitBox->DisableCollider();
  monsterEnable_ = false;
  if (ActiveCharge) ActiveCharge->StopCharge();
  ActiveCharge = nullptr;
}

void MonsterController::Die(Unit* killer, Vec2 knockback, bool cleanUp) {
  const bool wasAlive = !IsDead;
  Unit::Die(killer, knockback, cleanUp);
  // Needs both tests: a repeated call on a dead unit must not finish the death twice, and a call
  // that left the unit alive must not finish it at all.
  if (wasAlive && IsDead && !HasDeathAnimation()) DeathAniamtionFinished();
}

void MonsterController::OnHitSomething(Unit*) { AddDecayingSpeed(-200.f); }

void MonsterController::OnAttackBehaviorWantedToSpawnAnEnemy(const UnitStats* stats, Vec2 position) {
  RunEvents::RaiseSpawnEnemy(stats, position);
}

// The flag is set even when no outline is applied, and it blocks a second boost until Init clears
// it. The hook is tested first because calling an empty std::function throws.
void MonsterController::SetBoosted() {
  IsBoosted = true;
  if (CanSwitchToOutLineShader && hooks().outlineMaterial) SetSlotsMaterial(hooks().outlineMaterial());
}
