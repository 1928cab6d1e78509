#pragma once
// A monster that charges at the player: when its cooldown is over and the player is within
// [MinRange, MaxRange], it plays "Shoot"; at "StartShoot" it takes aim and stands, at "Shoot" it
// rushes along the aim at its speed + ChargeSpeed, ignoring its movement behaviour, for
// ChargeDuration seconds. Cooldowns count sixtieths of a second in the monster's fixed steps.
//
// The charge's timer belongs to the monster's life: it stops when the monster dies or is
// initialised again, so a pooled monster never has an old charge end (or lock) its new life.
#include "combat/arena/Behavior.h"

enum class ChargeTargetType { PLAYER = 0, RAND_POINT_AROUND_PLAYER = 1 };

class ChargingAttackBehavior : public AttackBehavior {
 public:
  float CoolDown = 60.f;
  int MaxCdRandomization = 10;
  int MinRange = 0;
  int MaxRange = 300;
  float AttackAnimSpeed = 1.f;
  float ChargeDuration = 1.f;  // seconds
  float ChargeSpeed = 500.f;
  ChargeTargetType TargetType = ChargeTargetType::PLAYER;
  float CooldownLeft = 0.f;
  engine::Vec2 ChargeDirection;

  void Init(Unit* unit) override;
  void OnFixUpdate() override;
  void StartShoot() override;
  void Shoot() override;
  void AnimationFinished(std::string_view name) override;
  void TickCharge(float dt) override;
  void StopCharge() override;

  float NextCooldown() const { return DrawCooldown(CoolDown, MaxCdRandomization); }
  bool Charging() const { return charging_; }
  float ChargeTimeLeft() const { return chargeLeft_; }
  // The end of a charge: the monster walks again at its own speed.
  void EndCharge();

 private:
  bool charging_ = false;
  float chargeLeft_ = 0.f;
};
