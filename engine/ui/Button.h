#pragma once
// A control that raises `onClick` when clicked while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<>& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& e) override;
  // As a click would (when interactable).
  void Press();

 private:
  Event<> onClick_;
};

}  // namespace engine
