#pragma once
// Layout groups: parts that place (and optionally size) the active children of their object.
// `LayoutGroup` is the common base (padding, child alignment, the children taking part, the sizes
// it reports to its own parent); `HorizontalLayoutGroup` and `VerticalLayoutGroup` place the
// children in a row or a column. Vertical positions are measured from the top edge down.
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UITypes.h"

namespace engine {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  // Collects the children that take part; subclasses call it first.
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_.x; }
  float preferredWidth() const override { return totalPreferred_.x; }
  float flexibleWidth() const override { return totalFlexible_.x; }
  float minHeight() const override { return totalMin_.y; }
  float preferredHeight() const override { return totalPreferred_.y; }
  float flexibleHeight() const override { return totalFlexible_.y; }
  int layoutPriority() const override { return 0; }

  // Room for `count` children in the list that the layout pass collects (made before play, so
  // that children added during play fill it without a heap call).
  void ReserveChildren(size_t count) { rectChildren_.reserve(count); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  float GetTotalMinSize(int axis) const { return axis == 0 ? totalMin_.x : totalMin_.y; }
  float GetTotalPreferredSize(int axis) const { return axis == 0 ? totalPreferred_.x : totalPreferred_.y; }
  float GetTotalFlexibleSize(int axis) const { return axis == 0 ? totalFlexible_.x : totalFlexible_.y; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Offset from the left (axis 0) or top (axis 1) edge at which content of that size starts.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
  float GetAlignmentOnAxis(int axis) const;
  // Places a child `pos` from the left or top edge, keeping its size on that axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  // Places and sizes a child on one axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  template <typename T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    LayoutRebuilder::MarkDirty();
  }

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  Vec2 totalMin_, totalPreferred_, totalFlexible_;
  std::vector<RectTransform*> rectChildren_;
  bool registered_ = false;
};

// Row or column of children: spacing between them, and per axis whether the group sets the
// children's sizes (from their min/preferred/flexible sizes) and whether they expand to fill.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { Set(spacing_, s); }
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  void SetChildForceExpand(bool width, bool height);
  void SetChildControlSize(bool width, bool height);

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
  float spacing_ = 0.f;
  bool forceExpand_[2] = {true, true};
  bool control_[2] = {true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace engine
