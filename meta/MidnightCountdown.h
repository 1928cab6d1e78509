#pragma once
// A text counting down to the next local midnight of the meta clock, "hh:mm:ss" (hours not cut at
// 24), refreshed at once and then once a second of real time. Each refresh reads the clock again,
// so the countdown starts over for the next midnight once one has passed.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class MidnightCountdown {
 public:
  engine::Ref<engine::Text> text;

  // Shows the time left now and restarts the one-second timer.
  void Start();
  // Real seconds since the last frame.
  void CountdownTick(float unscaledSeconds);

 private:
  void Show();
  float sinceShown_ = 0.f;
};
