/*
 * Registers each group on its rect transform, and walks from an object up through its parents to
 * combine the enabled groups found there.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Awake() { rectTransform().RegisterGroup(this); }

void CanvasGroup::OnDestroy() {
  if (RectTransform* rt = liveRectTransform(); rt && rt->canvasGroup() == this) rt->RegisterGroup(nullptr);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const RectTransform* rt = RectTransform::Find(*t);
    const CanvasGroup* g = rt ? rt->canvasGroup() : nullptr;
    if (!g || !g->isActiveAndEnabled()) continue;
    // Tested before ignoreParentGroups_, which shuts out groups further up but not this group's
    // own refusal.
    if (!g->interactable_) return false;
    if (g->ignoreParentGroups_) return true;
  }
  return true;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1.f;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const RectTransform* rt = RectTransform::Find(*t);
    const CanvasGroup* g = rt ? rt->canvasGroup() : nullptr;
    if (!g || !g->isActiveAndEnabled()) continue;
    // Alpha 0.5 inside 0.8 gives 0.4, or 0.5 when the inner group ignores its parents.
    a *= g->alpha_;
    if (g->ignoreParentGroups_) break;
  }
  return a;
}

}  // namespace engine
