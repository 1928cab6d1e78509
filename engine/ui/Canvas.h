#pragma once
// A screen-space canvas: the root of a UI tree drawn over the world. A root canvas lays out its
// tree for a reference resolution (640 x 1136 by default) scaled to the screen: the scale factor
// blends the width ratio and the height ratio (geometrically) by `matchWidthOrHeight` (0 width,
// 1 height). Its transform stands at the screen centre with that scale, so UI world space is
// screen pixels. Canvases draw and take pointer hits by sorting order (higher on top; equal
// orders keep the order they were enabled in). A canvas below another canvas is part of it unless
// it overrides sorting, in which case it draws at its own sorting order.
#include <cstdint>
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas final : public UIBehaviour {
 public:
  static constexpr Vec2 kReferenceResolution{640.f, 1136.f};

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }
  Vec2 referenceResolution() const { return reference_; }
  // Non-positive sizes are refused (logged).
  void SetReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = math::Clamp01(m); }

  // Screen pixels per canvas unit (of the root canvas for a nested one).
  float scaleFactor();
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // Whether this canvas draws at its own sorting order (roots, and nested ones that override).
  bool isSortingRoot() const { return isRootCanvas() || overrideSorting_; }
  // Enable order, for ties between equal sorting orders.
  uint64_t serial() const { return serial_; }

  // Canvases enabled now, in enable order.
  static const std::vector<Canvas*>& enabledCanvases();
  // Lays out every canvas now (rectangles and layout groups), as is done before drawing.
  static void ForceUpdateCanvases();

  // --- UI system: places the root canvas on the screen; returns its rect transform ---
  RectTransform& PlaceOnScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vec2 reference_ = kReferenceResolution;
  float match_ = 0.f;
  uint64_t serial_ = 0;
};

}  // namespace engine
