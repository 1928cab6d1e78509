#pragma once
// The phase of the current run, in one place for every layer that reads it (weapons fire, players
// move and the music follows only in some phases). The run controller writes it.
#include "combat/units/RunEvents.h"
#include "framework/MatchState.h"

class MatchPhase {
 public:
  static MatchState Get() { return state_; }
  // Raises the change (with whether the phase before was Pause), then stores the new phase.
  static void Set(MatchState state) {
    RunEvents::RaiseMatchStateChanged(state, state_ == MatchState::Pause);
    state_ = state;
  }

 private:
  // Before any run: over.
  static inline MatchState state_ = MatchState::Finish;
};
