#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::Seed(uint32_t seed) {
  // The state is spread from the seed by the Mersenne initialisation multiplier.
  x_ = seed;
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
  const uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

float Random::Value() {
  // 23 bits over [0, 2^23 - 1] mapped onto [0, 1] so both ends can be drawn.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.f;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int32_t>(min + static_cast<int64_t>(NextUInt() % span));
}

float Random::Range(float min, float max) {
  const float t = Value();
  return t * min + (1.f - t) * max;
}

Vec2 Random::InsideUnitCircle() {
  const float angle = Range(0.f, 2.f * math::kPi);
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Random& Random::Global() {
  static Random instance(0x5eed);
  return instance;
}

}  // namespace engine
