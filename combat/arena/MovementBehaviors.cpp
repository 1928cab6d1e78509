/*
 * Each behavior answers GetMovement with the offset from its unit to a goal, or with a zero vector
 * when the unit should stand. Init draws the random ranges once, so a unit keeps its own distance
 * while the goal itself is worked out from current positions on later calls. Goals are either
 * recomputed from the player each time or stored and kept until reached.
 */
#include "combat/arena/MovementBehaviors.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/SpawnZone.h"
#include "framework/MatchSettings.h"
#include "combat/arena/ArenaHost.h"

namespace {

using engine::Vec2;

// Both limits are squared so that they compare with SqrMagnitude without a square root.
constexpr float kStandDistanceSq = 150.f * 150.f;
constexpr float kFollowDistanceSq = 1200.f * 1200.f;

bool IsLive() { return MatchSettings::mode == GameMode::Live; }

}  // namespace

Vec2 FollowPlayerMovementBehavior::GetMovement() {
  const Vec2 v = TargetPosition() - OwnerPosition();
  const float d2 = v.SqrMagnitude();
  if (d2 < kStandDistanceSq) return {};
  if (d2 < kFollowDistanceSq) return v;
  // From 1200 units on, the player's position is ignored and the unit heads straight down.
  return {0.f, -1.f};
}

void StayInRangeFromPlayerMovementBehavior::Init(Unit* unit) {
  MovementBehavior::Init(unit);
  KeepRange = static_cast<float>(TargetRange + ArenaRandom::Range(-TargetRangeRandomization, TargetRangeRandomization));
}

Vec2 StayInRangeFromPlayerMovementBehavior::GetMovement() {
  const Vec2 p = TargetPosition(), u = OwnerPosition();
  // The goal lies on the line from the player through the unit, KeepRange from the player, so a
  // unit that is too close backs away. With the player at (0, 0), the unit at (500, 0) and
  // KeepRange 300, the goal is (300, 0) and the result (-200, 0).
  const Vec2 goal = p + (u - p).Normalized() * KeepRange;
  if (Arrived(u, goal)) return {};
  return goal - u;
}

void TargetRandPosAroundPlayerMovementBehavior::Init(Unit* unit) {
  MovementBehavior::Init(unit);
  AroundRadius = RangeAroundPlayer + ArenaRandom::Range(-RangeRandomization, RangeRandomization);
}

Vec2 TargetRandPosAroundPlayerMovementBehavior::GetMovement() {
  const Vec2 u = OwnerPosition();
  // The point stays where it was picked even if the player walks off; the player's position counts
  // again only at the next pick.
  if (CurrentPoint != Vec2{} && !Arrived(u, CurrentPoint)) return CurrentPoint - u;
  SpawnZone* zone = SpawnZone::Instance();
  CurrentPoint = zone ? zone->GetRandomPointInsideCircle(TargetPosition(), static_cast<float>(AroundRadius), 50.f)
                      : TargetPosition();
  return CurrentPoint - u;
}

Vec2 TargetRandPosMovementBehavior::GetMovement() {
  const Vec2 u = OwnerPosition();
  // Only a live match has a circle: the run host is asked then.
  ArenaHost* run = IsLive() ? &ArenaHost::Current() : nullptr;
  const bool circle = run && run->HasLiveCircle();
  // A target that the live circle no longer contains is dropped before it is reached. `circle`
  // implies a non-null `run`, which guards the calls through it.
  const bool needNew = m_CurrentTarget == Vec2{} || Arrived(u, m_CurrentTarget) ||
                       (circle && !run->IsInLiveCircle(m_CurrentTarget));
  if (needNew) {
    if (circle) {
      m_CurrentTarget = run->RandomPointInLiveCircle();
    } else if (SpawnZone* zone = SpawnZone::Instance()) {
      m_CurrentTarget = zone->GetRandomPoint();
    }
  }
  return m_CurrentTarget - u;
}

void FollowRandPosAroundPlayerMovementBehavior::Init(Unit* unit) {
  MovementBehavior::Init(unit);
  const int r = RangeAroundPlayer;
  // With the default range of 200 the radius falls between 0 and 400. It must be drawn before a
  // and b, which it bounds.
  AroundRadius = r + ArenaRandom::Range(-r, r);
  const int a = ArenaRandom::Range(-AroundRadius, AroundRadius);
  const int b = ArenaRandom::Range(-AroundRadius, AroundRadius);
  AroundOffset = {static_cast<float>(a), static_cast<float>(b)};
  // The two draws fill a square around the player; this pushes the offset out to exactly
  // AroundRadius. With a radius of 300, (30, 40) becomes (180, 240).
  if (!AllowWithin) AroundOffset = AroundOffset.Normalized() * static_cast<float>(AroundRadius);
}

Vec2 FollowRandPosAroundPlayerMovementBehavior::GetMovement() {
  const Vec2 u = OwnerPosition();
  const Vec2 goal = TargetPosition() + AroundOffset;
  if (Arrived(u, goal)) return {};
  return goal - u;
}

void PatrolEdgesOfMapMovementBehavior::Init(Unit* unit) {
  MovementBehavior::Init(unit);
  m_Actual = EdgeDistance + ArenaRandom::Range(-EdgeRandomization, EdgeRandomization);
}

Vec2 PatrolEdgesOfMapMovementBehavior::GetMovement() {
  const Vec2 u = OwnerPosition();
  if (m_CurretnTarget != Vec2{} && !Arrived(u, m_CurretnTarget)) return m_CurretnTarget - u;
  m_CurretnTarget = PickPoint();
  return m_CurretnTarget - u;
}
