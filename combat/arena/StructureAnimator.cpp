/*
 * Plays one named state at a time. Play, SetTrigger and a finished state's Next all go through
 * Enter, which restarts the time and reports the exit of the state left behind to the parent
 * Entity. Update advances the time each frame and raises the state's events through onEvent, whose
 * listeners may switch state in the middle of Advance.
 */
#include "combat/arena/StructureAnimator.h"

#include <cmath>

#include "combat/units/Entity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

int StructureAnimator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < States.size(); ++i)
    if (States[i].Name == name) return static_cast<int>(i);
  return -1;
}

bool StructureAnimator::Play(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    LOG_WARN_LIMITED("animator on '{}' has no state '{}'", gameObject().name(), name);
    return false;
  }
  Enter(index);
  return true;
}

void StructureAnimator::SetTrigger(std::string_view trigger) {
  for (size_t i = 0; i < States.size(); ++i) {
    // States without a trigger are skipped, so an empty trigger name matches nothing; the first
    // match wins.
    if (!States[i].Trigger.empty() && States[i].Trigger == trigger) return Enter(static_cast<int>(i));
  }
}

void StructureAnimator::SetInteger(std::string_view name, int value) {
  for (auto& [key, v] : integers_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  integers_.emplace_back(std::string(name), value);
}

int StructureAnimator::GetInteger(std::string_view name) const {
  for (const auto& [key, v] : integers_)
    if (key == name) return v;
  return 0;
}

std::string_view StructureAnimator::CurrentState() const {
  return current_ >= 0 ? std::string_view(States[static_cast<size_t>(current_)].Name) : std::string_view{};
}

// The new state is current before the old one reports its exit, so a listener that plays
// another state from the report is not undone.
void StructureAnimator::Enter(int index) {
  const int previous = current_;
  current_ = index;
  time_ = 0.f;
  if (previous < 0) return;
  const std::string& report = States[static_cast<size_t>(previous)].ExitReport;
  if (report.empty()) return;
  // The search runs once, and finding no entity is remembered as well.
  if (!entitySearched_) {
    entitySearched_ = true;
    entity_ = gameObject().GetComponentInParent<Entity>();
  }
  if (entity_) entity_->OnAnimationFinished(report);
}

void StructureAnimator::Advance(float seconds) {
  if (current_ < 0 || States.empty()) return;
  const int playing = current_;
  const State& s = States[static_cast<size_t>(playing)];
  if (!s.Loop && time_ >= s.Length) return;  // ended: holds its last frame
  const float before = time_;
  time_ += seconds * speed;
  // The start of the interval counts and its end does not, so neighbouring frames cannot both fire
  // the event: for 0.5, a step from 0.4 to 0.5 waits and the next one fires.
  if (s.EventTime >= 0.f && before <= s.EventTime && s.EventTime < time_ && !s.EventName.empty()) {
    onEvent(std::string_view(s.EventName));
    // The rest of this pass uses the old state's length and events, which must not be applied to
    // the new state.
    if (current_ != playing) return;  // the event moved the animation on
  }
  if (time_ < s.Length) return;
  if (s.Loop) {
    time_ = s.Length > 0.f ? std::fmod(time_, s.Length) : 0.f;
    return;
  }
  // Stopping exactly at Length makes the check at the top return from now on, so EndEvent is not
  // raised again.
  time_ = s.Length;
  if (!s.EndEvent.empty()) {
    onEvent(std::string_view(s.EndEvent));
    if (current_ != playing) return;
  }
  if (!s.Next.empty()) {
    const int next = IndexOf(s.Next);
    if (next >= 0) Enter(next);
  }
}

void StructureAnimator::Update() { Advance(engine::Time::deltaTime()); }
