/*
 * Measures the children of a group and then places them, one axis at a time. The horizontal
 * calculation collects the children into a list that the later steps of both axes reuse, so it has
 * to run first. CalcAlongAxis stores the group's minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis compares those totals with the real rectangle to size and position each
 * child. Rows and columns share this code and differ in `vertical_`, which decides whether an axis
 * runs along the line or across it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
// Room for the children a group usually has, taken when the group is made, so that its first
// layout (often when its panel opens in the middle of play) finds its list ready.
constexpr size_t kChildrenRoom = 16;
}  // namespace

void LayoutGroup::SetPadding(RectOffset p) { Set(padding_, p); }
void LayoutGroup::SetChildAlignment(TextAnchor a) { Set(childAlignment_, a); }

void LayoutGroup::Awake() {
  rectChildren_.reserve(std::max(kChildrenRoom, transform().children().size()));
  // Counted on the rectangle once here and taken back in OnDestroy. `registered_` keeps the two in
  // balance: a group destroyed without Awake subtracts nothing.
  rectTransform().AddLayoutPart(1);
  registered_ = true;
}
void LayoutGroup::OnEnable() { LayoutRebuilder::MarkDirty(); }
void LayoutGroup::OnDisable() { LayoutRebuilder::MarkDirty(); }
void LayoutGroup::OnDestroy() {
  if (RectTransform* rt = liveRectTransform(); rt && registered_) rt->AddLayoutPart(-1);
  registered_ = false;
  LayoutRebuilder::MarkDirty();
}

// The list holds plain pointers and is rebuilt on each call, so a child added, removed or
// deactivated later is not reflected until the next horizontal calculation.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  rectChildren_.reserve(transform().children().size());
  for (Transform* child : transform().children()) {
    RectTransform* rt = RectTransform::Find(*child);
    if (rt && LayoutUtility::TakesPart(*rt)) rectChildren_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  At(totalMin_, axis) = totalMin;
  At(totalPreferred_, axis) = totalPreferred;
  At(totalFlexible_, axis) = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment_) : AnchorFractionFromTop(childAlignment_);
}

// A width of 300, padding of 10 on each side and content of 200 leave a surplus of 80; centered,
// the content starts at 10 + 40 = 50. Content that is too large makes the surplus negative, so
// centered content runs over both edges equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  const Rect r = rectTransform().rect();
  const float available = axis == 0 ? r.width : r.height;
  const float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // Both anchors sit on the parent's upper left corner, so `sizeDelta` is the child's size and
  // positions count from that corner.
  child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  Vec2 ap = child.anchoredPosition();
  const float size = Get(child.sizeDelta(), axis);
  const float pivot = Get(child.pivot(), axis);
  // Converts an edge distance into a pivot position. With `pos` 10, size 40 and a pivot of 0.25, x
  // is 10 + 10 = 20. On the vertical axis y grows upward, so the distance is negated and measured
  // to the pivot from the top: -10 - 30 = -40.
  At(ap, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1.f - pivot);
  child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
  Vec2 sd = child.sizeDelta();
  At(sd, axis) = size;
  child.SetSizeDelta(sd);
  Vec2 ap = child.anchoredPosition();
  const float pivot = Get(child.pivot(), axis);
  At(ap, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1.f - pivot);
  child.SetAnchoredPosition(ap);
}

// --- rows and columns ---

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
  Set(forceExpand_[0], width);
  Set(forceExpand_[1], height);
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
  Set(control_[0], width);
  Set(control_[1], height);
}

// A child whose size the group does not control counts with its present size as both minimum and
// preferred. Force expand raises the flexible size to at least 1 in either case, so such a child
// gets a larger cell while its own size stays.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  if (!control_[axis]) {
    min = Get(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0.f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand_[axis]) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  const RectOffset pad = padding();
  const float combinedPadding = axis == 0 ? pad.horizontal() : pad.vertical();
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
  // True when `axis` runs across the line: the vertical axis of a row or the horizontal axis of a
  // column.
  const bool alongOtherAxis = vertical_ != (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    // Across the line the largest child decides; along it the sizes add up. Three children with a
    // minimum of 50, spacing 10 and a combined padding of 20 give 20 + 3 * 60 - 10 = 190, the last
    // step removing the spacing after the final child.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // An empty group has added no spacing, so nothing is taken off and its total is the padding
  // alone.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  const Rect r = rectTransform().rect();
  const float size = axis == 0 ? r.width : r.height;
  const RectOffset pad = padding();
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = vertical_ != (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    const float innerSize = size - (axis == 0 ? pad.horizontal() : pad.vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // The child fills the inner space if it is flexible and otherwise stops at its preferred
      // size. With 200 inside, a minimum of 50 and a preferred size of 80, it gets 80, or 200 when
      // flexible. The inner `max` keeps the upper bound from falling below the lower one, which
      // `std::clamp` requires.
      const float required = std::clamp(innerSize, min, std::max(min, flexible > 0.f ? size : preferred));
      const float start = GetStartOffset(axis, required);
      if (control_[axis]) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float offsetInCell = (required - Get(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? pad.left : pad.top;
  float flexibleMultiplier = 0.f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.f) {
    // With no flexible child, the spare space moves the whole line according to the alignment. The
    // padding is taken off the total here because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0.f)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? pad.horizontal() : pad.vertical()));
    else if (GetTotalFlexibleSize(axis) > 0.f)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0.f;
  // Places the group between its minimum (0) and preferred (1) totals. With totals of 100 and 300
  // and a size of 200 the factor is 0.5, so a child ranging from 20 to 80 gets 50. Equal totals
  // would divide by zero; the factor then stays 0, which gives the same sizes.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = math::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The group leaves this child's size alone and aligns it inside the cell reserved for it.
      const float offsetInCell = (childSize - Get(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so the next child starts after any extra
    // space given to this one.
    pos += childSize + spacing_;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0);
}
// Uses the list gathered by the horizontal calculation without collecting again, so both axes work
// on the same children.
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1); }

}  // namespace engine
