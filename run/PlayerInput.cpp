#include "run/PlayerInput.h"

#include "run/MenuGame.h"
#include "run/UIJoystick.h"

UIJoystick* PlayerInput::HudJoystick() {
  if (moveJoystick) return moveJoystick();
  MenuGame* hud = MenuGame::Instance();
  return hud ? hud->UIMoveJoystick : nullptr;
}

engine::Vec2 PlayerInput::GetMovement() {
  UIJoystick* joystick = HudJoystick();
  if (!joystick) return {};
  joystick->PollKeyboard();  // the keys of this frame, whichever of the two ran first
  const engine::Vec2 input = joystick->MoveInput;
  if (input.x == 0.f && input.y == 0.f) return {};
  return input.Normalized();
}
