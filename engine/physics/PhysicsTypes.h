#pragma once
// Small value types of the 2D trigger world: area handles, shape descriptions, contact reports and
// the listener interface through which an area's owner hears of them.
#include <compare>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// Handle of a trigger area: a slot index and the slot's generation. A handle whose area was
// destroyed is stale and every call with it is refused (the call returns false or a default).
struct AreaId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: the null handle
  constexpr bool IsNull() const { return generation == 0; }
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr auto operator<=>(const AreaId&) const = default;
};

// One bit per physics layer (32 layers).
using LayerMask = uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? (LayerMask{1} << layer) : 0u;
}

enum class AreaShape : uint8_t { Circle, Box, Polygon };

// How an area moves inside the step: `None` stays where its owner puts it; `Kinematic` also moves by
// its velocity; `Dynamic` moves by its velocity and is pushed out of solid circles it overlaps.
enum class BodyType : uint8_t { None, Kinematic, Dynamic };

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };
constexpr uint8_t PhaseBit(TriggerPhase phase) { return static_cast<uint8_t>(1u << static_cast<unsigned>(phase)); }
inline constexpr uint8_t kAllPhases = 7;

// What an area's listener is told: its own area, the other one and their owners' data.
// `other` may already be destroyed (an exit caused by its destruction); its handle is then stale.
struct TriggerContact {
  TriggerPhase phase = TriggerPhase::Enter;
  AreaId self;
  AreaId other;
  void* selfUserData = nullptr;
  void* otherUserData = nullptr;
  int otherLayer = 0;
  bool otherDestroyed = false;  // the other area was destroyed (its handle is stale)
};

// Contacts reach an area's listener after the step that found them, never during it.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnAreaEnter(const TriggerContact&) {}
  virtual void OnAreaStay(const TriggerContact&) {}
  virtual void OnAreaExit(const TriggerContact&) {}
};

// Everything an area starts with. Shape sizes are in local units and multiplied by `scale`;
// the offset is applied before scale and rotation, as a child collider's would be.
struct AreaDesc {
  AreaShape shape = AreaShape::Circle;
  float radius = 0.5f;               // Circle
  Vec2 size{1.f, 1.f};               // Box: full width and height
  std::span<const Vec2> points;      // Polygon: a simple outline, either winding (copied)
  Vec2 offset;
  Vec2 position;
  float rotation = 0.f;              // degrees, counter-clockwise
  Vec2 scale{1.f, 1.f};
  int layer = 0;
  void* userData = nullptr;
  TriggerListener* listener = nullptr;
  bool enabled = true;
  bool reportStay = false;           // stay contacts are sent only to areas that ask for them
  bool solid = false;                // solid with solid: no trigger contacts; two solid circles push apart
  BodyType body = BodyType::None;
  Vec2 velocity;

  static AreaDesc Circle(float radius, Vec2 position = {}, int layer = 0) {
    AreaDesc d = At(AreaShape::Circle, position, layer);
    d.radius = radius;
    return d;
  }
  static AreaDesc Box(Vec2 size, Vec2 position = {}, int layer = 0) {
    AreaDesc d = At(AreaShape::Box, position, layer);
    d.size = size;
    return d;
  }
  static AreaDesc Polygon(std::span<const Vec2> points, Vec2 position = {}, int layer = 0) {
    AreaDesc d = At(AreaShape::Polygon, position, layer);
    d.points = points;
    return d;
  }

 private:
  static AreaDesc At(AreaShape shape, Vec2 position, int layer) {
    AreaDesc d;
    d.shape = shape;
    d.position = position;
    d.layer = layer;
    return d;
  }
};

// Distance from a point to an area's outline.
struct OutlineDistance {
  float distance = 0.f;  // never negative
  Vec2 closest;          // nearest point of the outline
  bool inside = false;   // the point lies inside the area
};

}  // namespace engine
