#pragma once
// Tweens: values moved from where they are to where they should be over a duration, with an
// easing curve, a delay, loops, and callbacks; and sequences that run tweens and callbacks on one
// timeline. All run on the main thread, advanced once per frame (before the game's updates) by
// game time, or by real time after SetUpdate(true).
//
// A tween names its target (the transform it moves, or the object given as owner of a getter and
// setter). Once that engine object is destroyed (or asked to be), the tween is killed at its next
// step without touching the target and without any callback. Tween records are pooled: starting a
// tween reuses a free record, and running tweens allocate nothing per frame.
//
// A tween starts from the target's value at the moment its delay is over (or from `From`, which
// also puts the target there at once), and is removed when it completes (after its last loop)
// or is killed. `Tween` is a small handle; a handle to a removed tween is inert.
#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/motion/Ease.h"

namespace engine {

class Transform;

enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  // Still running (or waiting for its delay, or inside a sequence that runs).
  bool IsActive() const;
  float Duration() const;  // one loop, without the delay
  float Elapsed() const;   // seconds of the whole tween so far, the delay included
  int CompletedLoops() const;

  // Setup; each returns the same handle. Changes after the tween has started take effect at once.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `count` loops in all (1: play once; -1: forever). Yoyo plays every second loop backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // True: real time, independent of the time scale.
  Tween& SetUpdate(bool realTime);
  Tween& SetId(int64_t id);
  Tween& From(float value);
  Tween& From(Vec2 value);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);  // after each loop
  Tween& OnKill(std::function<void()> fn);          // when removed, completed or killed

  // Removes the tween; with `complete`, first puts it at its end and calls its completion.
  void Kill(bool complete = false);
  // Puts the tween at its end, calls its completion and removes it.
  void Complete() { Kill(true); }

  bool operator==(const Tween&) const = default;

 protected:
  friend class Tweens;
  friend class Sequence;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: no tween
};

// A timeline of tweens and callbacks. Tweens added to a sequence are driven by it (their own
// time setting is ignored) and must have a finite number of loops.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // After everything added so far.
  Sequence& Append(Tween tween);
  // At the start of the last appended (or joined) tween.
  Sequence& Join(Tween tween);
  // At `at` seconds from the sequence's start.
  Sequence& Insert(float at, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class Tweens;
  using Tween::Tween;
};

class Tweens {
 public:
  // A float through a getter and setter; `owner` (may be null) is the target for kills and
  // lifetime: the tween dies with it.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                  const Object* owner = nullptr);
  static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration,
                  const Object* owner = nullptr);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                  const Object* owner = nullptr);

  static Tween Move(Transform& t, Vec2 end, float duration);
  static Tween MoveX(Transform& t, float end, float duration);
  static Tween MoveY(Transform& t, float end, float duration);
  static Tween LocalMove(Transform& t, Vec2 end, float duration);
  static Tween LocalMoveX(Transform& t, float end, float duration);
  static Tween LocalMoveY(Transform& t, float end, float duration);
  static Tween Scale(Transform& t, Vec2 end, float duration);
  static Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vec2{end, end}, duration); }
  // Rotation in degrees, the shortest way round.
  static Tween Rotate(Transform& t, float endDegrees, float duration);
  static Tween LocalRotate(Transform& t, float endDegrees, float duration);
  // The local position along a smooth curve (Catmull-Rom) from where it is through `points`,
  // at an even speed.
  static Tween LocalPath(Transform& t, std::span<const Vec2> points, float duration);

  static Sequence NewSequence();

  // By target (a transform, or the owner given to To) or by id: how many tweens were affected.
  static int Kill(const void* target, bool complete = false);
  static int KillById(int64_t id, bool complete = false);
  static int Complete(const void* target) { return Kill(target, true); }
  static int CompleteById(int64_t id) { return KillById(id, true); }
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);

  // Tweens running at the top level (sequences count as one).
  static int ActiveCount();
  // Records in the pool, in use or free.
  static int PoolSize();
  // Grows the pool until at least `count` records are free, so that many more tweens can start
  // without a heap call (for work made ahead of a busy moment).
  static void Reserve(int count);

  // Advances every tween: game-time ones by `gameSeconds`, real-time ones by `realSeconds`.
  // The main loop does this each frame; tests may call it directly.
  static void Step(float gameSeconds, float realSeconds);
  // Kills every tween silently and empties the pool's use (the records stay for reuse).
  static void ResetForTests();

 private:
  static Tween Handle(uint32_t index);
};

}  // namespace engine
