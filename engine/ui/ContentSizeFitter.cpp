/*
 * Turns a fit mode per axis into a call that resizes the object itself, and marks the layout dirty
 * when a mode or the enabled state changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  if (fit_[0] != m) LayoutRebuilder::MarkDirty();
  fit_[0] = m;
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
  if (fit_[1] != m) LayoutRebuilder::MarkDirty();
  fit_[1] = m;
}

void ContentSizeFitter::Awake() {
  rectTransform().AddLayoutPart(1);
  registered_ = true;
}
void ContentSizeFitter::OnEnable() { LayoutRebuilder::MarkDirty(); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkDirty(); }
void ContentSizeFitter::OnDestroy() {
  // Takes back the part counted in Awake, and only if Awake ran, so the count stays balanced.
  if (RectTransform* rt = liveRectTransform(); rt && registered_) rt->AddLayoutPart(-1);
  registered_ = false;
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode m = fit_[axis];
  // Returns before any size is queried, so an unconstrained axis keeps the size it has.
  if (m == FitMode::Unconstrained) return;
  RectTransform& rt = rectTransform();
  const float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
