#pragma once
// Timers: call something after a duration of game time (stands still at time scale 0) or of real
// time, once or again and again, with an optional per-frame update that gets the completed ratio.
// Timers run on the main thread, stepped once per frame before the game's updates; a timer
// registered during a frame has its first step in the next one.
//
// A timer given an owner (an engine object) is dropped without any call once the owner is
// destroyed or asked to be. `Timer` is a handle that keeps answering after the timer is done.
// Elapsed, remaining and ratio are clamped to the duration.
//
// Timer states come from a pool that keeps what it ever made: a handle holds its state (and so
// keeps answering about its own timer) until the handle is dropped or set to another timer; only
// then is the state given to a later timer. Handles are for the main thread only.
#include <functional>

#include "engine/core/Object.h"

namespace engine {

class Timer {
 public:
  Timer() = default;
  Timer(const Timer& other);
  Timer(Timer&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }
  Timer& operator=(const Timer& other);
  Timer& operator=(Timer&& other) noexcept;
  ~Timer();

  // Completed (and not looped), cancelled, or dropped with its owner.
  bool IsDone() const;
  bool IsCancelled() const;
  bool IsPaused() const;
  bool IsLooped() const;
  bool IsOwnerDestroyed() const;

  float Duration() const;
  float Elapsed() const;    // this loop, 0..duration
  float Remaining() const;  // duration - elapsed
  float Ratio() const;      // elapsed / duration, 0..1

  void Cancel();
  void Pause();
  void Resume();

  explicit operator bool() const { return state_ != nullptr; }

  struct State;

 private:
  friend class Timers;
  explicit Timer(State* s);
  State* state_ = nullptr;
};

class Timers {
 public:
  // `onComplete` after `duration` seconds; `onUpdate` every step before that with the ratio.
  // Looped: the timer starts over after each completion until cancelled.
  static Timer Register(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate = nullptr,
                        bool looped = false, bool useRealTime = false, const Object* owner = nullptr);

  static void CancelAll();
  static void PauseAll();
  static void ResumeAll();
  static int ActiveCount();

  // One step of every timer; the main loop does this each frame.
  static void Step();
  // Forgets every timer without calling anything.
  static void ResetForTests();
  // States made so far (in use or free); a pool grows in blocks and never shrinks.
  static int PoolSize();
};

}  // namespace engine
