#pragma once
// The point on the local player that the camera's follow rig follows (a child of the player).
#include "engine/core/Component.h"

class CameraFollow : public engine::Component {
 public:
  // Back onto the player: local position (0, 0).
  void ResetPosition();
};
