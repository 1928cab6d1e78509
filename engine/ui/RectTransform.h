#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle. It sits beside the object's
// Transform and takes the hierarchy, rotation and scale from it; it owns the anchors, the pivot,
// the size delta and the anchored position.
//
// Coordinates: a rectangle is given in the object's local space with the pivot at the origin
// (y up). UI world space is screen pixels (origin bottom-left, y up): a root canvas puts its
// transform at the screen centre, scaled by its scale factor.
//
// Invariant: transform().localPosition() == anchor reference + anchoredPosition(), where the
// anchor reference is the point of the parent rectangle that the anchors and pivot pick. A
// position written straight into the Transform (by a tween or a re-parent) is taken over as the
// new anchored position; a change of the parent's rectangle keeps the anchored position.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class UITransitionEffect;
class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;

// The parts of one object that take part in layout, found once and looked up again only when the
// object's components change.
struct LayoutParts {
  struct Entry {
    Ref<Component> owner;
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    bool selfController = false;
    ILayoutIgnorer* ignorer = nullptr;
  };
  std::vector<Entry> entries;
  size_t componentCount = static_cast<size_t>(-1);
};

class RectTransform final : public Component {
 public:
  enum class Axis : int { Horizontal = 0, Vertical = 1 };
  enum class Edge : uint8_t { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  // The rect transform of an object, added when it has none.
  static RectTransform& Of(GameObject& object);
  // The rect transform beside `t`, or null.
  static RectTransform* Find(const Transform& t);
  // A new active object with a rect transform under `parent` (in the active scene without one).
  static RectTransform& Create(std::string name, Transform* parent = nullptr);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  // Lower-left and upper-right corners relative to the anchor corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Anchors at the parent's corners and both offsets given: fills the parent inset by the offsets.
  void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});
  Vec2 localScale() const;
  void SetLocalScale(Vec2 s);

  // Local rectangle, pivot at the origin.
  Rect rect() const;
  Vec2 size() const { return {rect().width, rect().height}; }
  // Sets the size on one axis keeping the anchors (the size delta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors on one edge of the parent, `inset` from it, `size` long on that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in UI world space (screen pixels): lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec2 out[4]) const;
  // Axis-aligned bounds of the world corners.
  Rect WorldRect() const;
  // Screen point -> local point (pivot at the origin).
  Vec2 ScreenToLocal(Vec2 screen) const { return transform().InverseTransformPoint(screen); }
  bool ContainsScreenPoint(Vec2 screen) const;

  // Recomputes this rectangle and every one below it from the parent's rectangle now.
  void ForceUpdate();

  // Layouts change when an object comes or goes.
  void OnEnable() override;
  void OnDisable() override;

  // The UI parts on this object, registered by the parts themselves.
  Graphic* graphic() const { return graphic_; }
  CanvasGroup* canvasGroup() const { return group_; }
  RectMask2D* mask() const { return mask_; }
  Canvas* canvas() const { return canvas_; }
  UITransitionEffect* transitionEffect() const { return effect_; }
  int layoutParts() const { return layoutParts_; }
  // This object's layout elements, controllers and ignorers, in component order.
  const LayoutParts& layoutComponents();

  // --- UI system ---
  // Brings this rectangle up to date with `parentRect` (the parent's local rectangle).
  void Sync(const Rect& parentRect);
  // Sync of this object and every descendant; returns the number of rect transforms visited.
  int SyncSubtree(const Rect& parentRect);
  Rect cachedRect() const { return rect_; }
  void RegisterGraphic(Graphic* g) { graphic_ = g; }
  void RegisterGroup(CanvasGroup* g) { group_ = g; }
  void RegisterMask(RectMask2D* m) { mask_ = m; }
  void RegisterCanvas(Canvas* c) { canvas_ = c; }
  void RegisterTransitionEffect(UITransitionEffect* e) { effect_ = e; }
  void AddLayoutPart(int delta) { layoutParts_ += delta; }
  uint64_t layoutSignature = 0;  // children and size as last seen by the layout pass

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  void Resync();              // after a change of this rectangle's own settings
  // A position written into the Transform (of this object and its children) becomes the
  // anchored position; done before any change of this rectangle.
  void TakeOverTransform();
  void TakeOverOwn();
  void WriteLocal(Vec2 anchoredPosition);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.f, 100.f};
  Vec2 anchoredPosition_{};
  Vec2 anchorRef_{};          // anchor reference point in the parent's space, as last computed
  Vec2 lastLocal_{};          // the Transform local position this component last wrote
  const Transform* parentSeen_ = nullptr;
  bool synced_ = false;
  Rect rect_{-50.f, -50.f, 100.f, 100.f};

  Graphic* graphic_ = nullptr;
  CanvasGroup* group_ = nullptr;
  RectMask2D* mask_ = nullptr;
  Canvas* canvas_ = nullptr;
  UITransitionEffect* effect_ = nullptr;
  int layoutParts_ = 0;
  LayoutParts layoutCache_;
};

}  // namespace engine
