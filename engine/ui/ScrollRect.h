#pragma once
// Scroll views: a content rectangle moved inside a viewport (the scroll view's own rectangle when
// no viewport is set).
//
// `ScrollRectBase` holds the whole behaviour except following drags: movement types (elastic
// edges that spring back, clamped, unrestricted), inertia with a deceleration rate, the scroll
// wheel, normalised positions (0 at the left/bottom end, 1 at the right/top end), linked
// scrollbars that may hide themselves and give their room to the viewport, and `onValueChanged`
// with the normalised position. `ScrollRect` adds dragging. A scroll view that ignores drags
// derives from `ScrollRectBase`.
//
// All movement runs on real time (unaffected by the time scale). Content smaller than the view
// counts as exactly as large as the view: scrolling happens only when the content is larger.
#include "engine/core/Event.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Scrollbar;

class ScrollRectBase : public UIBehaviour,
                       public IInitializePotentialDragHandler,
                       public IScrollHandler,
                       public ILayoutElement,
                       public ILayoutController {
 public:
  enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };
  enum class ScrollbarVisibility : uint8_t { Permanent, AutoHide, AutoHideAndExpandViewport };

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
  RectTransform* viewport() const { return viewport_.get(); }
  void SetViewport(RectTransform* v);
  Scrollbar* horizontalScrollbar() const { return hBar_.get(); }
  Scrollbar* verticalScrollbar() const { return vBar_.get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  void SetVerticalScrollbar(Scrollbar* s);
  ScrollbarVisibility horizontalScrollbarVisibility() const { return hVisibility_; }
  ScrollbarVisibility verticalScrollbarVisibility() const { return vVisibility_; }
  void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);
  void SetVerticalScrollbarVisibility(ScrollbarVisibility v);
  float horizontalScrollbarSpacing() const { return hSpacing_; }
  float verticalScrollbarSpacing() const { return vSpacing_; }
  void SetHorizontalScrollbarSpacing(float s);
  void SetVerticalScrollbarSpacing(float s);
  Event<Vec2>& onValueChanged() { return onValueChanged_; }

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // The viewport, or this object's rectangle without one.
  RectTransform& viewRect();

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // Reports no sizes to layouts.
  float minWidth() const override { return -1.f; }
  float preferredWidth() const override { return -1.f; }
  float flexibleWidth() const override { return -1.f; }
  float minHeight() const override { return -1.f; }
  float preferredHeight() const override { return -1.f; }
  float flexibleHeight() const override { return -1.f; }
  int layoutPriority() const override { return -1; }
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Over-stretch shown for an elastic edge pulled `overStretching` past a view of `viewSize`.
  static float RubberDelta(float overStretching, float viewSize);

 protected:
  ScrollRectBase() = default;
  ScrollRectBase(const ScrollRectBase& other);
  bool dragging_ = false;  // set by the drag handling of ScrollRect
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;

  void BeginDrag(PointerEventData& e);
  void Drag(PointerEventData& e);
  void EndDrag(PointerEventData& e);

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds();
  Bounds ContentBoundsInView();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedOnAxis(int axis);
  void UpdateScrollbars(Vec2 offset);
  void UpdateScrollbarVisibility();
  bool ScrollingNeeded(int axis) const;
  void OnHorizontalBar(float v) { SetNormalizedPosition(v, 0); }
  void OnVerticalBar(float v) { SetNormalizedPosition(v, 1); }
  void Listen(Scrollbar* bar, int axis, bool on);

  Ref<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1.f;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> hBar_, vBar_;
  ScrollbarVisibility hVisibility_ = ScrollbarVisibility::Permanent;
  ScrollbarVisibility vVisibility_ = ScrollbarVisibility::Permanent;
  float hSpacing_ = 0.f, vSpacing_ = 0.f;
  Event<Vec2> onValueChanged_;

  Vec2 velocity_;
  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vec2 prevPosition_;
  bool scrolling_ = false;
  bool hasPrev_ = false;
  bool expands_ = false;            // a scrollbar gives its room to the viewport
  bool neededAtLayout_[2] = {};     // whether scrolling was needed when the viewport was last sized
};

class ScrollRect : public ScrollRectBase, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& e) override { BeginDrag(e); }
  void OnDrag(PointerEventData& e) override { Drag(e); }
  void OnEndDrag(PointerEventData& e) override { EndDrag(e); }
  bool isDragging() const { return dragging_; }
};

}  // namespace engine
