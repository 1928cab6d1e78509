#pragma once
// The screen's size and the part of it free of notches and rounded corners, in screen pixels
// (origin bottom-left, y up). The platform layer sets the safe area; until then, and after an
// empty one is set, it is the whole screen.
#include "engine/core/Math.h"

namespace engine {

class SafeArea {
 public:
  static Vec2 screenSize();
  static Rect rect();
  // Clipped to the screen; an empty rectangle means the whole screen.
  static void Set(Rect r);
  static void Reset();
};

}  // namespace engine
