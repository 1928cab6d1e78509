#pragma once
// The character's level curve within a run: the experience each level asks for. The run data
// levels by it, and a resumed run is held to it.
#include <cstdint>

class LevelCurve {
 public:
  // The highest level a run can hold: the experience its next level asks for stays
  // below the largest int.
  static constexpr int32_t kMaxLevel = 46336;
  // Experience from level n - 1 to level n: (n + 3)², worked out in float (the curve the game has
  // always used); past the curve's range the largest int.
  static int32_t ExperienceFor(int32_t n);
};
