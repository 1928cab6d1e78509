#include "data/LevelCurve.h"

#include "engine/core/Math.h"

int32_t LevelCurve::ExperienceFor(int32_t n) {
  // n + 3 in 64 bits: the largest levels must not overflow on the way.
  const float base = static_cast<float>(int64_t{n} + 3);
  return engine::math::TruncToInt(base * base);
}
