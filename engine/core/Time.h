#pragma once
// The clocks of the main loop. Game time is scaled by `timeScale` and stands still at 0;
// real time is not scaled. Both advance once per frame, set by the main loop.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0.f, unscaledDeltaTime = 0.f, fixedDeltaTime = 0.02f, timeScale = 1.f;
  float maximumDeltaTime = 1.f / 3.f;
  double time = 0.0, fixedTime = 0.0, unscaledTime = 0.0;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime() { return s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds) { s_.fixedDeltaTime = seconds > 0.f ? seconds : s_.fixedDeltaTime; }
  // Game seconds since start (inside a fixed step: the fixed clock).
  static double time() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
  static double fixedTime() { return s_.fixedTime; }
  static double unscaledTime() { return s_.unscaledTime; }
  static double realtimeSinceStartup() { return s_.unscaledTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.f ? 0.f : scale; }
  static uint64_t frameCount() { return s_.frameCount; }
  // Frames per second the window driver aims at (the headless driver steps as fast as it can).
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  // A slow frame counts as at most this long, so the game slows down instead of spiralling.
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }
  static bool inFixedStep() { return s_.inFixedStep; }

  // Main loop only.
  using State = TimeState;
  static State& state() { return s_; }
  static void Reset() { s_ = State{}; }

 private:
  static inline State s_{};
};

}  // namespace engine
