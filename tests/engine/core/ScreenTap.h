#pragma once
// A touch at a screen point through the headless driver's scripted input: pressed in the next
// frame, released in the one after, then the frame's input ended as a driver does before the next
// frame (so frames run without a driver see no stale release).
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace screen_tap {

inline void Tap(engine::Vec2 at) {
  engine::InputScript script;
  script.Tap(engine::Time::frameCount() + 1, at);
  engine::HeadlessDriver driver;
  driver.SetScript(&script);
  driver.Run(3);
  engine::Input::BeginFrame();
}

}  // namespace screen_tap
