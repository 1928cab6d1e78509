#pragma once
// The base of everything the render system draws in the world: sprites, particle systems, and the
// figures of the animation runtime. A drawable has a sorting layer (by name), an order within the
// layer, and draws itself through the camera in `Draw`. Draw order is: sorting layer, then order in
// layer, then depth (Transform::z, the larger is farther and drawn first), then creation order.
// Every drawable is known to the render system from construction to destruction; only those
// active and enabled are drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Name.h"

namespace engine {

class Camera;
class Renderer;

// What a drawable needs to draw itself: the device and the mapping of world to screen.
struct DrawContext {
  Renderer& renderer;
  const Camera& camera;
  Vec2 cameraPosition;      // world
  float unitsToScreen = 1.f;  // reference pixels per world unit
  // World point -> reference screen point.
  Vec2 ToScreen(Vec2 world) const;
};

class Drawable : public Component {
 public:
  Drawable();
  Drawable(const Drawable& other);
  ~Drawable() override;

  Name sortingLayer() const { return sortingLayer_; }
  const std::string& sortingLayerName() const { return sortingLayer_.str(); }
  void SetSortingLayer(Name layer) { sortingLayer_ = layer; }
  void SetSortingLayer(std::string_view layer) { sortingLayer_ = Name(layer); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  uint64_t creationSerial() const { return serial_; }

  virtual void Draw(const DrawContext& context) = 0;

  // Every drawable alive (active or not), in no particular order.
  static const std::vector<Drawable*>& all();
  // The drawables to draw this frame (active and enabled), in draw order; `out` is reused.
  static void CollectSorted(std::vector<Drawable*>& out);
  // True when `a` draws before `b`.
  static bool DrawsBefore(const Drawable& a, const Drawable& b);

 private:
  void Register();
  Name sortingLayer_;
  int sortingOrder_ = 0;
  uint64_t serial_ = 0;
  size_t index_ = 0;  // position in the registry
};

}  // namespace engine
