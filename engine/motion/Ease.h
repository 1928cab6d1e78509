#pragma once
// Easing curves (Penner's): each maps the completed fraction t in [0, 1] to the eased fraction,
// 0 at 0 and 1 at 1. Back curves overshoot: out-back goes past 1 before settling, in-back pulls
// below 0 first.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InExpo, OutExpo, InOutExpo,
};

// The curve a tween gets when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace engine
