#pragma once
// A turning holder of projectiles that some monsters carry: it spins its object and moves the
// projectiles it lists, from the last to the first, every frame the monster calls it.
#include <vector>

#include "engine/core/Component.h"

class Projectile;

class Pivot : public engine::Component {
 public:
  float RotationSpeed = 0.f;  // radians per second
  std::vector<Projectile*> Projectiles;
  float Angle = 0.f;          // radians
  float TurnDirection = 1.f;  // +1 or -1, drawn before the first frame

  void Start() override;
  void OnUpdate(float dt);
};
