#pragma once
// One frame of the engine, and the headless driver. A frame:
//   1. clocks advance (a slow frame counts as at most Time::maximumDeltaTime);
//   2. main-thread completions and the frame-begin hooks (input) run;
//   3. fixed steps catch up with game time (at most `maxFixedStepsPerFrame`): FixedUpdate, the
//      fixed-step hooks (physics and its events, delivered after the step), WaitForFixedUpdate routines;
//   4. Start of new components, Update, routines, LateUpdate, OnGUI;
//   5. the render hooks; 6. end of frame: pending destruction, scene operations.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

enum class LoopPhase : uint8_t { FrameBegin, FixedStep, PreUpdate, PostLateUpdate, Render, FrameEnd, Count };

class MainLoop {
 public:
  using Hook = std::function<void()>;
  using HookId = uint32_t;

  // Modules hook into phases (input, physics, tweens, drawing). Hooks run in the order added.
  static HookId AddHook(LoopPhase phase, Hook hook);
  static void RemoveHook(HookId id);

  // Runs one frame that took `realSeconds` of wall time.
  static void RunFrame(double realSeconds);

  static int maxFixedStepsPerFrame;

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }

  // Resets clocks, scenes and routines: a fresh engine for the next test. Hooks stay: each module
  // removes or keeps its own.
  static void ResetForTests();

 private:
  static inline bool quitRequested_ = false;
};

// Runs frames of a fixed length as fast as possible, with no window or sound.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(int framesPerSecond = 60) : frameSeconds_(1.0 / framesPerSecond) {}
  // Input applied at the start of each frame (by frame number); may be null.
  void SetScript(const InputScript* script) { script_ = script; }
  // Runs `frames` frames, or until a quit is asked for; returns the frames run.
  uint64_t Run(uint64_t frames);
  // Runs frames until `done` is true or `maxFrames` have run; returns whether `done` became true.
  bool RunUntil(const std::function<bool()>& done, uint64_t maxFrames);
  double frameSeconds() const { return frameSeconds_; }

 private:
  double frameSeconds_;
  const InputScript* script_ = nullptr;
  void Frame();
};

}  // namespace engine
