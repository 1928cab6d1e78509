#include "engine/motion/Timer.h"

#include <algorithm>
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
  uint64_t addedStep = 0;
  std::shared_ptr<const detail::Life> owner;
  std::function<void()> onComplete;
  std::function<void(float)> onUpdate;

  double Now() const { return realTime ? Time::state().unscaledTime : Time::state().time; }
  bool Done() const { return completed || cancelled || ownerGone; }
  bool OwnerDead() const { return owner && (!owner->alive || owner->destroying); }
  double RawElapsed() const {
    if (completed) return duration;
    return paused ? pausedElapsed : Now() - start;
  }
  float ClampedElapsed() const { return static_cast<float>(std::clamp(RawElapsed(), 0.0, double(duration))); }
};

namespace {

struct Registry {
  std::vector<std::shared_ptr<Timer::State>> timers;
  uint64_t step = 0;
  bool hooked = false;
};

Registry& R() {
  static Registry r;
  return r;
}

void Release(Timer::State& s) {
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
}

}  // namespace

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
  return state_->duration > 0.f ? state_->ClampedElapsed() / state_->duration : 1.f;
}

void Timer::Cancel() {
  if (!state_ || state_->Done()) return;
  state_->cancelled = true;
  Release(*state_);
}

void Timer::Pause() {
  if (!state_ || state_->paused || state_->Done()) return;
  state_->pausedElapsed = state_->Now() - state_->start;
  state_->paused = true;
}

void Timer::Resume() {
  if (!state_ || !state_->paused || state_->Done()) return;
  state_->start = state_->Now() - state_->pausedElapsed;
  state_->paused = false;
}

Timer Timers::Register(float duration, std::function<void()> onComplete, std::function<void(float)> onUpdate,
                       bool looped, bool useRealTime, const Object* owner) {
  Registry& r = R();
  if (!r.hooked) {
    r.hooked = true;
    r.timers.reserve(128);
    MainLoop::AddHook(LoopPhase::PreUpdate, [] { Timers::Step(); });
  }
  auto s = std::make_shared<Timer::State>();
  s->duration = std::max(0.f, duration);
  s->looped = looped;
  s->realTime = useRealTime;
  s->start = s->Now();
  s->addedStep = r.step;
  s->owner = owner ? owner->life() : nullptr;
  s->onComplete = std::move(onComplete);
  s->onUpdate = std::move(onUpdate);
  r.timers.push_back(s);
  return Timer(std::move(s));
}

void Timers::Step() {
  Registry& r = R();
  const uint64_t step = ++r.step;
  const size_t count = r.timers.size();
  for (size_t i = 0; i < count && i < r.timers.size(); ++i) {
    const std::shared_ptr<Timer::State> hold = r.timers[i];  // callbacks may add or clear timers
    Timer::State& s = *hold;
    if (s.Done() || s.addedStep >= step) continue;
    if (s.OwnerDead()) {
      s.ownerGone = true;
      Release(s);
      continue;
    }
    if (s.paused) continue;
    const double elapsed = s.Now() - s.start;
    // Within a microsecond counts as done, so summed frame times end a timer on its frame.
    const bool due = elapsed + 1e-6 >= s.duration;
    if (s.onUpdate) {
      const float ratio = s.duration > 0.f ? static_cast<float>(std::clamp(elapsed / s.duration, 0.0, 1.0)) : 1.f;
      const auto update = s.onUpdate;  // it may cancel its own timer
      update(ratio);
    }
    Timer::State& t = s;
    if (!due || t.Done()) continue;
    if (t.looped) {
      t.start += t.duration > 0.f ? t.duration : elapsed;
      if (t.onComplete) {
        const auto complete = t.onComplete;
        complete();
      }
    } else {
      t.completed = true;
      auto complete = std::move(t.onComplete);
      Release(t);
      if (complete) complete();
    }
  }
  std::erase_if(r.timers, [](const std::shared_ptr<Timer::State>& s) { return s->Done(); });
}

void Timers::CancelAll() {
  for (auto& s : R().timers) {
    if (!s->Done()) {
      s->cancelled = true;
      Release(*s);
    }
  }
}

void Timers::PauseAll() {
  for (auto& s : R().timers) Timer(s).Pause();
}

void Timers::ResumeAll() {
  for (auto& s : R().timers) Timer(s).Resume();
}

int Timers::ActiveCount() {
  int n = 0;
  for (auto& s : R().timers) n += s->Done() || s->OwnerDead() ? 0 : 1;
  return n;
}

void Timers::ResetForTests() {
  for (auto& s : R().timers) Release(*s);
  R().timers.clear();
}

}  // namespace engine
