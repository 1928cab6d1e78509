#pragma once
// Small value types of the engine: 2D vectors, rectangles, colours, and the float helpers
// whose rounding rules the game depends on (truncation, half-to-even, saturating casts).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // The unit vector, or zero for a vector too short to have a direction.
  Vec2 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 d = target - current;
    const float m = d.Magnitude();
    if (m <= maxDelta || m == 0.f) return target;
    return current + d / m * maxDelta;
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // x, y: the minimum corner
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() >= x && o.x <= xMax() && o.yMax() >= y && o.y <= yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  // From 0xRRGGBB or 0xRRGGBBAA written as "RRGGBB"/"RRGGBBAA" (with or without '#'); false when malformed.
  static bool FromHex(const char* text, Color& out);
};

namespace math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

// Float to int by truncation toward zero, saturating at the int range; NaN gives 0.
constexpr int32_t TruncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
constexpr int32_t TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
// Nearest integer with halves going to the even neighbour, saturating.
inline int32_t RoundToInt(float v) { return TruncToInt(std::nearbyint(v)); }
inline int32_t RoundToInt(double v) { return TruncToInt(std::nearbyint(v)); }
// Nearest float integer, halves to even.
inline float Round(float v) { return std::nearbyint(v); }
inline int32_t FloorToInt(float v) { return TruncToInt(std::floor(v)); }
inline int32_t CeilToInt(float v) { return TruncToInt(std::ceil(v)); }

constexpr float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}

}  // namespace math
}  // namespace engine
