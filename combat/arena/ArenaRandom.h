#pragma once
// The draws of weapons, projectiles and explosions: the engine's seeded source unless a test
// puts a scripted one in its place. Integer ranges exclude the upper bound; float ranges include
// both bounds.
#include <cstdint>

#include "data/RandomSource.h"
#include "engine/core/Random.h"

class ArenaRandom {
 public:
  static RandomSource& Source() { return source_ ? *source_ : RandomSource::Global(); }
  // Null puts the engine's source back.
  static void SetSource(RandomSource* source) { source_ = source; }

  // [0, 1].
  static float Value() { return Source().Value(); }
  // [min, max); min when max <= min.
  static int32_t Range(int32_t min, int32_t max) { return Source().Range(min, max); }
  // [min, max], drawn as the engine draws it: t × min + (1 − t) × max with t in [0, 1].
  static float Range(float min, float max) {
    const float t = Value();
    return t * min + (1.f - t) * max;
  }

 private:
  static inline RandomSource* source_ = nullptr;
};

// Puts the engine source's state back at the end of a scope: what is drawn inside it (objects made
// ahead of their use, which draw again when they are used) leaves the run's sequence as it was.
class KeepRandomState {
 public:
  KeepRandomState() : state_(engine::Random::Global().state()) {}
  ~KeepRandomState() { engine::Random::Global().SetState(state_); }
  KeepRandomState(const KeepRandomState&) = delete;
  KeepRandomState& operator=(const KeepRandomState&) = delete;

 private:
  engine::Random::State state_;
};
