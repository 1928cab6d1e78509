#pragma once
// On the run scene's camera: owns the follow rig's camera offset and holds it at rest. The run
// service advances it every frame; the camera does not shake when the local player is hurt.
#include "combat/units/Unit.h"
#include "engine/core/Component.h"

namespace engine {
class CameraRig;
}

class ScreenShark : public engine::Component {
 public:
  // The rig whose camera offset this holds (the rig on the same object when unset).
  engine::CameraRig* Rig = nullptr;

  // Sets the rig's camera offset to zero.
  void OnUpdate(float deltaTime);
  // The local player's took-damage listener (the arguments of Unit::OnTookDamage): does nothing.
  void OnPlayerTookDamage(Unit* unit, int damage, engine::Vec2 direction, float knockback, bool crit, bool dodged,
                          bool dodgedAgain, bool isProtected, float effectChance, DamageRewardKind reward);

  void Start() override;
};
