#pragma once
// The local player's movement behaviour: the direction of the run HUD's joystick, a unit vector or
// zero (no joystick, or no input). The player body asks it every frame through its unit.
#include <functional>

#include "combat/arena/Behavior.h"

class UIJoystick;

class PlayerInput : public MovementBehavior {
 public:
  // Where the joystick comes from; unset: the joystick of the loaded run HUD (MenuGame).
  static inline std::function<UIJoystick*()> moveJoystick;
  // The joystick the player steers with, or null when the HUD is not loaded.
  static UIJoystick* HudJoystick();

  engine::Vec2 GetMovement() override;
};
