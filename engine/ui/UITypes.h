#pragma once
// Small value types shared by the UI parts.
#include <cstdint>

namespace engine {

// Where content sits in its box; rows from the top: upper, middle, lower.
enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and along y measured from the top (upper to lower).
constexpr float AnchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
constexpr float AnchorFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

struct RectOffset {
  float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
