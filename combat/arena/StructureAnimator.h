#pragma once
// The animation controller of arena objects that animate by named states (structures, item
// displays). Each state has a length, loops or moves on to its next state at its end, may carry one
// firing frame (an event name at a time into the state) and an end event (for a state that does
// not loop), and may report its exit to the entity above it (the state's exit report, as
// Entity.OnAnimationFinished). A trigger enters the state that names it. Integer parameters are
// kept for the pictures that show them.
//
// Advanced by game time in the engine's frame update, scaled by `speed`. Nothing is allocated
// while it runs.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Entity;

class StructureAnimator : public engine::Component {
 public:
  struct State {
    std::string Name;
    float Length = 0.5f;        // seconds at speed 1
    bool Loop = true;
    std::string Next;           // entered when a state that does not loop ends ("" holds the last frame)
    float EventTime = -1.f;     // the firing frame, seconds into the state; below 0: none
    std::string EventName;      // raised at the firing frame
    std::string EndEvent;       // raised when a state that does not loop ends
    std::string ExitReport;     // reported to the entity when the state is left ("" reports nothing)
    std::string Trigger;        // a trigger of this name enters the state
  };

  std::vector<State> States;
  float speed = 1.f;
  // Firing frames and end events, by name.
  engine::Event<std::string_view> onEvent;

  // Enters the state of that name from its start (false, logged, when there is none).
  bool Play(std::string_view name);
  // Enters the state that this trigger leads to; nothing when none does.
  void SetTrigger(std::string_view trigger);
  void SetInteger(std::string_view name, int value);
  // The parameter's value, 0 when never set.
  int GetInteger(std::string_view name) const;

  // The current state's name ("" before any).
  std::string_view CurrentState() const;
  float StateTime() const { return time_; }

  // Moves the current state on by `seconds` of game time (before `speed`).
  void Advance(float seconds);
  void Update() override;

 private:
  int IndexOf(std::string_view name) const;
  void Enter(int index);

  int current_ = -1;
  float time_ = 0.f;
  Entity* entity_ = nullptr;
  bool entitySearched_ = false;
  std::vector<std::pair<std::string, int>> integers_;
};
