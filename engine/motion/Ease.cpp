/*
 * Computes easing curves as plain functions of the completed fraction, with no state. Input
 * outside 0 to 1 is held to the end values before a curve is chosen.
 */
#include "engine/motion/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kBack = 1.70158f;          // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.f) return 0.f;
  // Exact ends matter for the exponential curves, whose formulas miss 0 and 1 by about 0.001.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.f);
    case Ease::InOutQuad: {
      // The in-out curves double t and join two halves at 0.5. Here t = 0.75 gives u = 1.5, v =
      // 0.5 and the result 0.875.
      const float u = t * 2.f;
      if (u < 1.f) return 0.5f * u * u;
      const float v = u - 1.f;
      return -0.5f * (v * (v - 2.f) - 1.f);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.f;
      return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
      const float u = t * 2.f;
      if (u < 1.f) return 0.5f * u * u * u;
      const float v = u - 2.f;
      return 0.5f * (v * v * v + 2.f);
    }
    case Ease::InBack: return t * t * ((kBack + 1.f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.f;
      // At t = 0.5, u is -0.5 and the result about 1.088, already past the goal.
      return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
    }
    case Ease::InOutBack: {
      const float u = t * 2.f;
      if (u < 1.f) return 0.5f * (u * u * ((kBackInOut + 1.f) * u - kBackInOut));
      const float v = u - 2.f;
      return 0.5f * (v * v * ((kBackInOut + 1.f) * v + kBackInOut) + 2.f);
    }
    case Ease::InExpo: return std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo: {
      const float u = t * 2.f;
      if (u < 1.f) return 0.5f * std::pow(2.f, 10.f * (u - 1.f));
      return 0.5f * (2.f - std::pow(2.f, -10.f * (u - 1.f)));
    }
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

}  // namespace engine
