/*
 * Runs a shot's off-screen clock; once started, it keeps counting even if the shot comes back into
 * view.
 */
#include "combat/arena/ShotFlight.h"

#include "framework/GameUtils.h"

bool ShotFlight::TickClock(engine::Vec2 position, float dt, bool mayStartClock) {
  if (Leaving()) {
    offScreenLeft -= dt;
    return offScreenLeft <= 0.f;
  }
  if (DestroysOnLeaving() && mayStartClock && GameUtils::IsOffScreen(position)) state |= kLeaving;
  return false;
}
