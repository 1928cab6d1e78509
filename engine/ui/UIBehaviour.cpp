/*
 * Caches the object's rect transform and looks it up again once the cached one is no longer alive.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"

namespace engine {

RectTransform& UIBehaviour::rectTransform() {
  if (!rt_ || !rt_->IsAlive()) rt_ = &RectTransform::Of(gameObject());
  return *rt_;
}

RectTransform* UIBehaviour::liveRectTransform() const {
  if (rt_ && rt_->IsAlive()) return rt_;
  return gameObject().GetComponent<RectTransform>();
}

}  // namespace engine
