/*
 * Plays a melee attack as a chain of timed moves. Shoot stores the rest position and the timing,
 * then starts the wind-up of a thrust or a sweep. As a move ends, OnMoveDone gets its step and
 * starts the next move, until a done step clears the shooting flag. The later steps read the
 * values stored at the start, so those must be set before the first move.
 */
#include "combat/arena/WeaponSounds.h"
#include "combat/arena/MeleeWeaponShootingBehavior.h"

#include <algorithm>

#include "combat/arena/MeleeWeapon.h"
#include "combat/arena/WeaponStats.h"
#include "data/WeaponCard.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// A step names what begins when the move carrying it ends: the wind-up of a thrust carries
// kThrustStrike, and its arrival starts the strike.
enum Step { kThrustStrike, kThrustReturn, kThrustDone, kSweepStrike, kSweepThrough, kSweepReturn, kSweepDone };
}

void MeleeWeaponShootingBehavior::Init(WeaponBase* weapon) {
  WeaponShootingBehavior::Init(weapon);
  Parent = dynamic_cast<MeleeWeapon*>(weapon);
}

void MeleeWeaponShootingBehavior::PlayShotSound() {
  if (!Parent || !Parent->MeleeStats()) return;
  WeaponSounds::Play2D(Parent->MeleeStats()->GetShootingSound(), -0.05f, 0.2f);
}

void MeleeWeaponShootingBehavior::Shoot(float distance) {
  if (!Parent || !Parent->MeleeStats()) return;
  initial_position = AnimatedTransform ? AnimatedTransform->localPosition() : engine::Vec2{};
  // The timing follows the card's own stats, not the live ones.
  const WeaponStats* asset = Parent->CardAsset();
  // Must run before DoThrust or DoSweep, which split ActionDuration into their halves.
  Timing.Prepare(Parent->OwnerRunData, asset ? *asset : *Parent->MeleeStats(), true);
  Parent->SetShooting(true);
  if (Parent->NextAttackType == AttackType::THRUST) DoThrust();
  else DoSweep(distance);
}

void MeleeWeaponShootingBehavior::DoThrust() {
  const MeleeWeaponStats& s = *Parent->MeleeStats();
  thrust_half_duration = Timing.ActionDuration * 0.5f;
  DoMoveAnimation({initial_position.x - static_cast<float>(s.Recoil), initial_position.y}, s.RecoilDuration,
                  kThrustStrike, engine::Ease::OutExpo);
}

void MeleeWeaponShootingBehavior::DoSweep(float distance) {
  const MeleeWeaponStats& s = *Parent->MeleeStats();
  // At least 250 but never above maxRange: with maxRange 400, a distance of 100 gives 250 and 600
  // gives 400; with maxRange 200 the result is 200.
  attack_distance = std::min(static_cast<float>(s.maxRange), std::max(250.f, distance));
  Timing.SetStrikeRange(attack_distance);
  recoil = static_cast<float>(s.Recoil);
  const float h = attack_distance * 0.5f;
  // A quarter for each of the two swing moves, so the swing takes half of ActionDuration, as long
  // as the thrust's strike.
  sweep_half_duraion = Timing.ActionDuration * 0.25f;
  const bool flipped = Parent->weaponSprite && Parent->weaponSprite->flipY();
  float windOffset, windAngle;
  // A flipped sprite mirrors the sweep: wind-up and far side swap both offset and angle.
  if (flipped) {
    windOffset = h;
    windAngle = 162.f;
    side_b = -h;
    angle_b = -162.f;
  } else {
    windOffset = -h;
    windAngle = -162.f;
    side_b = h;
    angle_b = 162.f;
  }
  DoRotationAnimation(windAngle, s.RecoilDuration, engine::Ease::OutExpo);
  DoMoveAnimation({initial_position.x - recoil, initial_position.y + windOffset}, s.RecoilDuration, kSweepStrike,
                  engine::Ease::OutExpo);
}

void MeleeWeaponShootingBehavior::OnMoveDone(int step) {
  if (!Parent || !Parent->MeleeStats()) return;
  const MeleeWeaponStats& s = *Parent->MeleeStats();
  const engine::Vec2 o = initial_position;
  switch (step) {
    case kThrustStrike:
      PlayShotSound();
      Parent->EnableHitbox();
      DoMoveAnimation({o.x + static_cast<float>(s.maxRange), o.y}, thrust_half_duration, kThrustReturn,
                      engine::Ease::OutExpo);
      break;
    case kThrustReturn:
      if (!s.DealDmgOnReturen) Parent->DisableHitbox();
      DoMoveAnimation(o, Timing.ReturnDuration, kThrustDone, engine::Ease::OutExpo);
      break;
    case kSweepStrike:
      PlayShotSound();
      Parent->EnableHitbox();
      DoRotationAnimation(0.f, sweep_half_duraion, engine::Ease::Linear);
      // The middle of the swing, straight ahead at three quarters of the truncated distance: 300.9
      // gives 225 from the rest position.
      DoMoveAnimation({static_cast<float>(engine::math::TruncToInt(attack_distance)) * 0.75f + o.x, o.y},
                      sweep_half_duraion, kSweepThrough, engine::Ease::Linear);
      break;
    case kSweepThrough:
      DoRotationAnimation(angle_b, sweep_half_duraion, engine::Ease::Linear);
      DoMoveAnimation({o.x - recoil, o.y + side_b}, sweep_half_duraion, kSweepReturn, engine::Ease::Linear);
      break;
    case kSweepReturn:
      if (!s.DealDmgOnReturen) Parent->DisableHitbox();
      DoRotationAnimation(0.f, Timing.ReturnDuration, engine::Ease::OutExpo);
      DoMoveAnimation(o, Timing.ReturnDuration, kSweepDone, engine::Ease::OutExpo);
      break;
    case kThrustDone:
    case kSweepDone:
      // Without damage on return the hit area was already switched off when the return began.
      if (s.DealDmgOnReturen) Parent->DisableHitbox();
      Parent->SetShooting(false);
      break;
    default: break;
  }
}

void MeleeWeaponShootingBehavior::OnChainCut() {
  // A cut chain never reaches its done step, so the hit area is switched off here.
  if (Parent) Parent->DisableHitbox();
  WeaponShootingBehavior::OnChainCut();
}
