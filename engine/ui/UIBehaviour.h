#pragma once
// Base of the UI parts: a component that lives on an object with a rect transform (added when
// missing). A copy of a part finds the rect transform of its own object, never the original's.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UIBehaviour : public Component {
 public:
  RectTransform& rectTransform();
  // The rect transform when the object still has a live one (never adds one): for destruction hooks.
  RectTransform* liveRectTransform() const;

 protected:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour& other) : Component(other) {}
  UIBehaviour& operator=(const UIBehaviour&) = delete;

 private:
  RectTransform* rt_ = nullptr;
};

}  // namespace engine
