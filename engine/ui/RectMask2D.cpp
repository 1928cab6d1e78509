/*
 * Keeps its RectTransform's mask pointer set until OnDestroy, unless another mask replaced it.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

void RectMask2D::Awake() { rectTransform().RegisterMask(this); }

void RectMask2D::OnDestroy() {
  if (RectTransform* rt = liveRectTransform(); rt && rt->mask() == this) rt->RegisterMask(nullptr);
}

}  // namespace engine
