#pragma once
// The per-frame work of the UI: before the game's Update it lays out every canvas, builds the
// list of graphics in draw order and routes pointer input (EventSystem); after the world is
// drawn it draws the canvases as an overlay of the render system. Installed by the first canvas
// that is enabled.
//
// Draw order (and, reversed, pointer-hit order): canvases by sorting order, then parents before
// children and siblings in order. A graphic takes hits when it is a raycast target, every canvas
// group above it blocks raycasts, the point is inside every mask above it, and any transition
// effect on it is not at factor 0.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Renderer;
class UITransitionEffect;

struct RaycastResult {
  GameObject* gameObject = nullptr;  // the graphic's object
  Graphic* graphic = nullptr;
  int sortingOrder = 0;  // of the canvas it is drawn in
  int depth = 0;         // position in the draw order (higher is on top)
  Vec2 screenPosition;
  bool valid() const { return gameObject != nullptr; }
};

class UISystem {
 public:
  struct Element {
    Graphic* graphic = nullptr;
    UITransitionEffect* effect = nullptr;
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
  };
  struct Stats {
    int canvases = 0, rects = 0, graphics = 0;
    bool relaidOut = false;
  };

  static void Install();
  static void Uninstall();
  static bool installed();

  // Layout and draw list now (also done by the hooks).
  static void Update();
  // Update, then every graphic in draw order.
  static void Draw(Renderer& renderer);

  // The topmost graphic under a screen point; false when none.
  static bool Raycast(Vec2 screen, RaycastResult& out);
  // Every graphic under a screen point, topmost first (`out` is cleared first).
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);

  // Graphics of the last Update in draw order.
  static void ForEachInDrawOrder(void (*fn)(const Element&, void*), void* user);
  static const Stats& lastStats();
};

}  // namespace engine
