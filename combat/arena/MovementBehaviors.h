#pragma once
// The monsters' ways of walking: follow the player, keep a distance from it, go from random point
// to random point around it or across the arena, hold a fixed offset from it, patrol the edges.
// Values drawn at Init stay until the next Init; the current goal points stay across reuse of the
// monster from its pool and are replaced when reached.
#include "combat/arena/Behavior.h"

class FollowPlayerMovementBehavior : public MovementBehavior {
 public:
  engine::Vec2 GetMovement() override;
};

class StayInRangeFromPlayerMovementBehavior : public MovementBehavior {
 public:
  int TargetRange = 300;
  int TargetRangeRandomization = 100;
  float KeepRange = 0.f;

  void Init(Unit* unit) override;
  engine::Vec2 GetMovement() override;
};

class TargetRandPosAroundPlayerMovementBehavior : public MovementBehavior {
 public:
  int RangeAroundPlayer = 300;
  int RangeRandomization = 100;
  int AroundRadius = 0;
  engine::Vec2 CurrentPoint;  // (0, 0): none

  void Init(Unit* unit) override;
  engine::Vec2 GetMovement() override;
};

class TargetRandPosMovementBehavior : public MovementBehavior {
 public:
  engine::Vec2 m_CurrentTarget;  // (0, 0): none

  engine::Vec2 GetMovement() override;
};

class FollowRandPosAroundPlayerMovementBehavior : public MovementBehavior {
 public:
  int RangeAroundPlayer = 200;
  int RangeRandomization = 0;  // not read: the spread of AroundRadius comes from RangeAroundPlayer
  bool AllowWithin = true;
  int AroundRadius = 0;
  engine::Vec2 AroundOffset;

  void Init(Unit* unit) override;
  engine::Vec2 GetMovement() override;
};

class PatrolEdgesOfMapMovementBehavior : public MovementBehavior {
 public:
  int EdgeDistance = 300;
  int EdgeRandomization = 100;
  int DetectionRange = 300;
  int MaxTargetDistance = 300;
  bool PatrolFlag = false;
  int m_Actual = 0;
  engine::Vec2 m_CurretnTarget;  // (0, 0): none

  void Init(Unit* unit) override;
  engine::Vec2 GetMovement() override;
  // The next patrol point: the origin.
  engine::Vec2 PickPoint() const { return {}; }
};
