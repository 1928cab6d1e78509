#pragma once
// Automatic layout. Parts that report sizes are layout elements (texts, images, layout groups,
// `LayoutElement`); parts that set rectangles are layout controllers (layout groups, content
// size fitters). A pass computes sizes bottom-up and sets rectangles top-down, first for the
// horizontal axis and then for the vertical one, so heights may depend on widths.
//
// A size of -1 means "not reported"; among the parts of one object that report a size, the one
// with the highest layout priority wins, and equal priorities take the largest value.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1.f; }
  virtual float preferredWidth() const { return -1.f; }
  virtual float flexibleWidth() const { return -1.f; }
  virtual float minHeight() const { return -1.f; }
  virtual float preferredHeight() const { return -1.f; }
  virtual float flexibleHeight() const { return -1.f; }
  virtual int layoutPriority() const { return 1; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that sets its own object's rectangle (runs before the controllers that set children).
class ILayoutSelfController : public ILayoutController {};

// A part that can take its object out of its parent's layout.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rt, int axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform& rt, int axis);
  static float GetFlexibleSize(const RectTransform& rt, int axis);
  // Whether a child takes part in its parent's layout (active, and not ignoring layout).
  static bool TakesPart(const RectTransform& rt);
};

// Size overrides for one object in its parent's layout.
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool v);
  float minWidth() const override { return minWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  void SetMinSize(float width, float height);
  void SetPreferredSize(float width, float height);
  void SetFlexibleSize(float width, float height);
  void SetLayoutPriority(int p);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1.f, minHeight_ = -1.f;
  float preferredWidth_ = -1.f, preferredHeight_ = -1.f;
  float flexibleWidth_ = -1.f, flexibleHeight_ = -1.f;
  int layoutPriority_ = 1;
};

}  // namespace engine
