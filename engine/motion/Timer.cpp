/*
 * Runs timers that call back on update and on completion, stepped by a main loop hook that the
 * first Register adds. A timer's state lives in a pool and counts its holders: the Timer handles,
 * the registry's list and a step in progress. Ending a timer only marks its state and releases its
 * callbacks; the end of the next Step takes it off the list, and the state returns to the pool
 * when the last holder lets go.
 */
#include "engine/motion/Timer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"

namespace engine {

struct Timer::State {
  float duration = 0.f;
  double start = 0.0;        // clock reading when the current loop began
  double pausedElapsed = 0.0;
  bool looped = false;
  bool realTime = false;
  bool completed = false;
  bool cancelled = false;
  bool paused = false;
  bool ownerGone = false;
  // The step count at registration; Step skips a timer until a later step than this one.
  uint64_t addedStep = 0;
  std::shared_ptr<const detail::Life> owner;
  std::function<void()> onComplete;
  std::function<void(float)> onUpdate;
  // Handles, the registry and a running step that hold this state; at none it goes back to the pool.
  int holders = 0;
  State* nextFree = nullptr;

  double Now() const { return realTime ? Time::state().unscaledTime : Time::state().time; }
  bool Done() const { return completed || cancelled || ownerGone; }
  // Reads the owner's life record, not the owner itself, so it can be asked after the object is
  // gone.
  bool OwnerDead() const { return owner && (!owner->alive || owner->destroying); }
  double RawElapsed() const {
    if (completed) return duration;
    return paused ? pausedElapsed : Now() - start;
  }
  float ClampedElapsed() const { return static_cast<float>(std::clamp(RawElapsed(), 0.0, double(duration))); }

  // Pausing stores the time run so far and Resume shifts the start to match. A 5 second timer
  // started at 10 and paused at 12 stores 2; resumed at 20 its start becomes 18, so it ends at 23.
  void Pause() {
    if (paused || Done()) return;
    pausedElapsed = Now() - start;
    paused = true;
  }
  void Resume() {
    if (!paused || Done()) return;
    start = Now() - pausedElapsed;
    paused = false;
  }
};

namespace {

constexpr size_t kBlock = 64;

struct Registry {
  std::vector<Timer::State*> timers;
  // Blocks are never freed or moved, so pointers to their states stay valid while the pool grows.
  std::vector<std::unique_ptr<Timer::State[]>> blocks;
  Timer::State* free = nullptr;
  uint64_t step = 0;
  bool hooked = false;
};

// Never destroyed: handles in objects that outlive the statics still give their states back to it.
Registry& R() {
  static Registry* r = new Registry;
  return *r;
}

// Frees what the callbacks captured as soon as a timer ends, even if a handle keeps the state much
// longer.
void Release(Timer::State& s) {
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
}

// The state comes back with no holders; the caller must Hold it. A new block is linked from its
// last state to its first, so block[0] is handed out first.
Timer::State* Take() {
  Registry& r = R();
  if (!r.free) {
    r.blocks.push_back(std::make_unique<Timer::State[]>(kBlock));
    Timer::State* block = r.blocks.back().get();
    for (size_t i = kBlock; i-- > 0;) {
      block[i].nextFree = r.free;
      r.free = &block[i];
    }
  }
  Timer::State* s = r.free;
  r.free = s->nextFree;
  s->nextFree = nullptr;
  return s;
}

void Hold(Timer::State* s) {
  if (s) ++s->holders;
}

void Drop(Timer::State* s) {
  if (!s || --s->holders > 0) return;
  Registry& r = R();
  *s = Timer::State{};
  // Linking comes after the reset, which would otherwise wipe nextFree and cut off the rest of the
  // free list.
  s->nextFree = r.free;
  r.free = s;
}

}  // namespace

Timer::Timer(State* s) : state_(s) { Hold(state_); }
Timer::Timer(const Timer& other) : state_(other.state_) { Hold(state_); }
Timer::~Timer() { Drop(state_); }

Timer& Timer::operator=(const Timer& other) {
  // Held before the old state is dropped: when both handles share a state with no other holder,
  // dropping first would recycle it.
  Hold(other.state_);
  Drop(state_);
  state_ = other.state_;
  return *this;
}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    Drop(state_);
    // The count passes to this handle unchanged, and the other one is left empty, which reads as
    // done.
    state_ = other.state_;
    other.state_ = nullptr;
  }
  return *this;
}

// The owner is asked directly, so a timer reads as done once its owner dies, before a Step has
// noticed.
bool Timer::IsDone() const { return !state_ || state_->Done() || state_->OwnerDead(); }
bool Timer::IsCancelled() const { return state_ && state_->cancelled; }
bool Timer::IsPaused() const { return state_ && state_->paused; }
bool Timer::IsLooped() const { return state_ && state_->looped; }
bool Timer::IsOwnerDestroyed() const { return state_ && (state_->ownerGone || state_->OwnerDead()); }
float Timer::Duration() const { return state_ ? state_->duration : 0.f; }
float Timer::Elapsed() const { return state_ ? state_->ClampedElapsed() : 0.f; }
float Timer::Remaining() const { return state_ ? state_->duration - state_->ClampedElapsed() : 0.f; }

float Timer::Ratio() const {
  if (!state_) return 0.f;
  // A timer of zero length has no fraction to give and counts as full.
  return state_->duration > 0.f ? state_->ClampedElapsed() / state_->duration : 1.f;
}

// The completion callback is not called. Cancelling again, or after completion, does nothing.
void Timer::Cancel() {
  if (!state_ || state_->Done()) return;
  state_->cancelled = true;
  Release(*state_);
}

void Timer::Pause() {
  if (state_) state_->Pause();
}

void Timer::Resume() {
  if (state_) state_->Resume();
}

Timer Timers::Register(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate,
                       bool looped, bool useRealTime, const Object* owner) {
  Registry& r = R();
  if (!r.hooked) {
    r.hooked = true;
    r.timers.reserve(128);
    MainLoop::AddHook(LoopPhase::PreUpdate, [] { Timers::Step(); });
  }
  Timer::State* s = Take();
  s->duration = std::max(0.f, duration);
  s->looped = looped;
  s->realTime = useRealTime;
  s->start = s->Now();
  s->addedStep = r.step;
  s->owner = owner ? owner->life() : nullptr;
  s->onComplete = std::move(onComplete);
  s->onUpdate = std::move(onUpdate);
  Hold(s);
  r.timers.push_back(s);
  return Timer(s);
}

// Goes through the timers in the order they were registered. A dead owner is checked before the
// pause, so paused timers of dead objects are cleared out too.
void Timers::Step() {
  Registry& r = R();
  const uint64_t step = ++r.step;
  // Timers added by callbacks land beyond this count and wait for the next step. The size is still
  // checked each round, as the list can shrink if a callback empties it.
  const size_t count = r.timers.size();
  for (size_t i = 0; i < count && i < r.timers.size(); ++i) {
    // Refers to the state, not to the list's slot, because a callback that registers a timer may
    // make the list reallocate.
    Timer::State& s = *r.timers[i];
    if (s.Done() || s.addedStep >= step) continue;
    if (s.OwnerDead()) {
      s.ownerGone = true;
      Release(s);
      continue;
    }
    if (s.paused) continue;
    // Callbacks may add, cancel or forget timers, this one too: the step holds it until it is through,
    // and runs each callback moved out of the state (a move never allocates), putting it back after.
    Hold(&s);
    const double elapsed = s.Now() - s.start;
    // Within a microsecond counts as done, so summed frame times end a timer on its frame.
    const bool due = elapsed + 1e-6 >= s.duration;
    if (s.onUpdate) {
      const float ratio = s.duration > 0.f ? static_cast<float>(std::clamp(elapsed / s.duration, 0.0, 1.0)) : 1.f;
      std::function<void(float)> update = std::move(s.onUpdate);
      s.onUpdate = nullptr;
      update(ratio);
      if (!s.Done()) s.onUpdate = std::move(update);
    }
    // Asked again because the update callback may have cancelled the timer.
    if (due && !s.Done()) {
      if (s.looped) {
        // Moving the start by one duration keeps the overshoot: a 0.5 second loop seen at 0.6
        // begins its next loop with 0.1 already run. After a long frame it fires once per step
        // until it has caught up. A zero duration restarts at the current time and so fires once
        // each step.
        s.start += s.duration > 0.f ? s.duration : elapsed;
        if (s.onComplete) {
          std::function<void()> complete = std::move(s.onComplete);
          s.onComplete = nullptr;
          complete();
          if (!s.Done()) s.onComplete = std::move(complete);
        }
      } else {
        // Set before the callback runs, so a handle read inside it already says done and a Cancel
        // there has no effect.
        s.completed = true;
        std::function<void()> complete = std::move(s.onComplete);
        Release(s);
        if (complete) complete();
      }
    }
    Drop(&s);
  }
  // Gives up the list's hold on ended timers; a state that handles still hold lives on to answer
  // them.
  std::erase_if(r.timers, [](Timer::State* s) {
    if (!s->Done()) return false;
    Drop(s);
    return true;
  });
}

// Entries stay in the list, marked, until the next Step removes them.
void Timers::CancelAll() {
  for (Timer::State* s : R().timers) {
    if (!s->Done()) {
      s->cancelled = true;
      Release(*s);
    }
  }
}

void Timers::PauseAll() {
  for (Timer::State* s : R().timers) s->Pause();
}

void Timers::ResumeAll() {
  for (Timer::State* s : R().timers) s->Resume();
}

// Paused timers count as active; those whose owner has died don't, even before a Step marks them.
int Timers::ActiveCount() {
  int n = 0;
  for (const Timer::State* s : R().timers) n += s->Done() || s->OwnerDead() ? 0 : 1;
  return n;
}

// The hook flag and step counter are kept, so the next Register doesn't hook Step a second time.
void Timers::ResetForTests() {
  Registry& r = R();
  for (Timer::State* s : r.timers) Release(*s);
  // Dropped one by one: a state a handle no longer holds goes back to the pool.
  std::vector<Timer::State*> held;
  held.swap(r.timers);
  for (Timer::State* s : held) Drop(s);
  r.timers.reserve(128);
}

// Counts states allocated, in use or free, so it grows by 64 at a time: 65 held at once make it
// 128.
int Timers::PoolSize() { return static_cast<int>(R().blocks.size() * kBlock); }

}  // namespace engine
