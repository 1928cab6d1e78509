/*
 * Answers what size an object reports for layout and whether it takes part at all, by going
 * through the layout parts listed on its RectTransform. LayoutUtility holds the queries, which
 * layout groups use to measure their children. LayoutElement supplies fixed values to those
 * queries, and its setters mark the layout dirty so that a new value takes effect in a later pass.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {
// A negative value is skipped before the priority is recorded, so a high-priority part that
// reports nothing does not hide a lower one. With -1 at priority 1 and 120 at priority 0 the
// result is 120; with 50 at priority 1 it is 50, although 120 is larger. Disabled or destroyed
// parts are passed over, and `fallback` is returned if no part reports.
template <typename Get>
float LayoutProperty(const RectTransform& crt, Get get, float fallback) {
  float best = fallback;
  int bestPriority = INT_MIN;
  auto& rt = const_cast<RectTransform&>(crt);  // the parts cache is filled on first use
  for (const auto& entry : rt.layoutComponents().entries) {
    Component* c = entry.owner.get();
    const ILayoutElement* e = entry.element;
    if (!e || !c || !c->isActiveAndEnabled()) continue;
    const int priority = e->layoutPriority();
    if (priority < bestPriority) continue;
    const float v = get(*e);
    if (v < 0.f) continue;
    if (priority > bestPriority) {
      best = v;
      bestPriority = priority;
    } else if (v > best) {
      best = v;
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
  return axis == 0 ? LayoutProperty(rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                   : LayoutProperty(rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
  const float pref = axis == 0 ? LayoutProperty(rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                               : LayoutProperty(rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
  // An object with a minimum of 80 and no preferred size gets 80 here, so code that blends from
  // minimum to preferred never shrinks it.
  return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
  return axis == 0 ? LayoutProperty(rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
                   : LayoutProperty(rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}

bool LayoutUtility::TakesPart(const RectTransform& rt) {
  const GameObject& o = rt.gameObject();
  if (!o.activeInHierarchy() || o.IsDestroyedOrDestroying()) return false;
  for (const auto& entry : const_cast<RectTransform&>(rt).layoutComponents().entries) {
    Component* c = entry.owner.get();
    // A disabled part does not take its object out of the layout, even if its ignore flag is set.
    if (entry.ignorer && c && c->isActiveAndEnabled() && entry.ignorer->ignoreLayout()) return false;
  }
  return true;
}

void LayoutElement::SetIgnoreLayout(bool v) {
  // Marks only on a real change, unlike the size and priority setters below, which mark on every
  // call.
  if (v != ignoreLayout_) LayoutRebuilder::MarkDirtyFor(rectTransform());
  ignoreLayout_ = v;
}
void LayoutElement::SetMinSize(float w, float h) {
  minWidth_ = w;
  minHeight_ = h;
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}
void LayoutElement::SetPreferredSize(float w, float h) {
  preferredWidth_ = w;
  preferredHeight_ = h;
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}
void LayoutElement::SetFlexibleSize(float w, float h) {
  flexibleWidth_ = w;
  flexibleHeight_ = h;
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}
void LayoutElement::SetLayoutPriority(int p) {
  layoutPriority_ = p;
  LayoutRebuilder::MarkDirtyFor(rectTransform());
}
void LayoutElement::OnEnable() { LayoutRebuilder::MarkDirtyFor(rectTransform()); }
void LayoutElement::OnDisable() {
  // The rectangle may already be gone when the object is being torn down, so it is looked up and
  // tested first.
  if (RectTransform* rt = liveRectTransform()) LayoutRebuilder::MarkDirtyFor(*rt);
}

}  // namespace engine
