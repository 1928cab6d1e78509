#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning `Routine` that
// `co_await`s one of the waits below; the scheduler resumes it on the main thread once per frame
// (after Update), or after a fixed step for `WaitForFixedUpdate`. `co_await` on another Routine runs
// it to its end first. A routine started on a component stops when that component is disabled or
// destroyed; its frame (and every local in it) is released at once.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail { struct Life; struct RoutineTask; }

using RoutineId = uint64_t;  // 0 is never a routine

class AsyncOperation;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : uint8_t { None, Frame, FixedStep, GameTime, RealTime, Until, Async, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;                   // GameTime / RealTime deadline
    std::function<bool()> condition;      // Until
    std::shared_ptr<AsyncOperation> operation;
    Handle parent;                        // the routine awaiting this one
    detail::RoutineTask* task = nullptr;  // the started routine this one runs inside

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from a pool that keeps every frame it made, by size class: a routine started
    // again in the middle of play takes a freed frame, not the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // co_await on a routine: runs it inside the caller until it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }
  ChildAwaiter operator co_await() & { return ChildAwaiter{handle_}; }

 private:
  Handle handle_;
};

// --- waits ---
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds { float seconds; };          // game time: stands still at time scale 0
struct WaitForSecondsRealtime { float seconds; };  // real time
// g++ 12 destroys a lambda temporary with non-trivial captures (a shared_ptr, a string) twice when
// it is written inside the co_await expression. Name the condition first:
//   auto ready = [p] { return p->done; };
//   co_await WaitUntil{ready};
// Lambdas capturing only references or plain values are safe either way.
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

namespace detail {
struct WaitAwaiter {
  Routine::WaitKind kind;
  double until = 0.0;
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter operator co_await(NextFrame);
detail::WaitAwaiter operator co_await(WaitForFixedUpdate);
detail::WaitAwaiter operator co_await(WaitForSeconds);
detail::WaitAwaiter operator co_await(WaitForSecondsRealtime);
detail::WaitAwaiter operator co_await(WaitUntil);
detail::WaitAwaiter operator co_await(WaitWhile);
detail::WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation);

// The scheduler. Components start routines through Component::StartRoutine; code with no
// component owner may use StartDetached (it ends only with its own end or StopRoutine).
class Routines {
 public:
  // Runs the routine at once up to its first wait. `owner` may be null.
  static RoutineId Start(Routine routine, const std::shared_ptr<detail::Life>& owner, const void* ownerKey);
  static RoutineId StartDetached(Routine routine) { return Start(std::move(routine), nullptr, nullptr); }
  static void Stop(RoutineId id);
  static void StopAllOf(const void* ownerKey);
  static bool IsRunning(RoutineId id);
  static size_t RunningCount();
  // The frame pool (for tests and leak checks): frames taken from the heap so far, and in use now.
  static size_t FramesMade();
  static size_t FramesInUse();

  // Called by the main loop.
  static void ResumeFrame();      // after Update
  static void ResumeFixedStep();  // after each fixed step
  static void StopAll();          // engine shutdown
};

}  // namespace engine
