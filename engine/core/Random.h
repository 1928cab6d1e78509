#pragma once
// The game's one random source (xorshift128). Every draw of the game goes through it, so a seed
// reproduces a run. Integer ranges exclude the upper bound; float ranges include both bounds.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);

  uint32_t NextUInt();
  // [0, 1], both included.
  float Value();
  // [min, max), max excluded; min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // [min, max], both included (bounds may come in either order).
  float Range(float min, float max);
  // A uniform point inside the unit circle.
  Vec2 InsideUnitCircle();

  struct State { uint32_t x, y, z, w; };
  State state() const { return {x_, y_, z_, w_}; }
  void SetState(State s) { x_ = s.x; y_ = s.y; z_ = s.z; w_ = s.w; }

  // The process-wide source used by the game.
  static Random& Global();
  static void InitState(uint32_t seed) { Global().Seed(seed); }

 private:
  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace engine
