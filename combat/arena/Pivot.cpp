/*
 * Turns the object by reading its rotation back in degrees, adding the step in radians and writing
 * degrees again, then steps the listed projectiles, skipping null entries.
 */
#include "combat/arena/Pivot.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/Projectile.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

void Pivot::Start() { TurnDirection = ArenaRandom::Value() < 0.5f ? 1.f : -1.f; }

void Pivot::OnUpdate(float dt) {
  engine::Transform& t = transform();
  Angle = t.localRotation() * engine::math::kDeg2Rad + TurnDirection * RotationSpeed * dt;
  t.SetLocalRotation(Angle * engine::math::kRad2Deg);
  for (size_t i = Projectiles.size(); i-- > 0;)
    if (Projectiles[i]) Projectiles[i]->OnUpdate(dt);
}
