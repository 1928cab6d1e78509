/*
 * Ties a component's enabled flag and delayed calls to the scene and the routine scheduler. Invoke
 * and InvokeRepeating wrap a callback in a coroutine, which StartRoutine accepts only while the
 * component is active and enabled.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before the component is attached, or once it is destroyed, only the flag changes.
  if (!object_ || !IsAlive()) return;
  if (value) SceneManager::ActivateComponent(*this);
  else SceneManager::DeactivateComponent(*this);
}

bool Component::isActiveAndEnabled() const { return IsAlive() && enabledCalled_; }

RoutineId Component::StartRoutine(Routine routine) {
  if (!isActiveAndEnabled()) {
    LOG_WARN_LIMITED("routine not started: '{}' is inactive or disabled", object_ ? object_->name() : "?");
    return 0;
  }
  return Routines::Start(std::move(routine), life(), this);
}

void Component::StopRoutine(RoutineId id) { Routines::Stop(id); }
void Component::StopAllRoutines() { Routines::StopAllOf(this); }

namespace {
// `fn` is taken by value so that it lives in the coroutine's frame across the wait.
Routine DelayedCall(std::function<void()> fn, float delay, bool realTime) {
  if (realTime) co_await WaitForSecondsRealtime{delay};
  else co_await WaitForSeconds{delay};
  fn();
}
Routine RepeatingCall(std::function<void()> fn, float delay, float interval) {
  co_await WaitForSeconds{delay};
  // With delay 2 and interval 0.5, calls fall due at about 2, 2.5 and 3 seconds; a zero or
  // negative interval means once per frame.
  for (;;) {
    fn();
    if (interval > 0.f) co_await WaitForSeconds{interval};
    else co_await NextFrame{};
  }
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float delay, bool realTime) {
  return StartRoutine(DelayedCall(std::move(fn), delay, realTime));
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  return StartRoutine(RepeatingCall(std::move(fn), delay, interval));
}

}  // namespace engine
