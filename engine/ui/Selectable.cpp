/*
 * Derives one visual state from the pointer flags and the interactable checks, and tints the
 * target graphic to match. Pointer handlers only change flags and then call RefreshLook, which
 * skips the work while the state shown is still valid. Setters that change the graphic, transition
 * or colours clear that validity first, since the state alone would not reveal their change.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      colors_(other.colors_),
      transition_(other.transition_),
      interactable_(other.interactable_) {
  // The target of a copy is found again on its own object (a graphic of the original would be wrong).
}

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  RefreshLook();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The graphic being let go returns to white, or it would keep the tint of the last state.
  if (Graphic* old = target_.get(); old && old != g) old->SetTint(Color::White());
  target_ = g;
  lookValid_ = false;
  RefreshLook();
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  if (t == Transition::None)
    if (Graphic* g = target_.get()) g->SetTint(Color::White());
  lookValid_ = false;
  RefreshLook();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  lookValid_ = false;
  RefreshLook();
}

// The order decides: disabled wins over the pointer. A press dragged off the control shows Normal,
// and Pressed again if the pointer returns before release.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::RefreshLook() {
  const State s = currentState();
  if (lookValid_ && s == shown_) return;
  // The state is recorded even when there is no graphic or no tinting.
  shown_ = s;
  lookValid_ = true;
  Graphic* g = target_.get();
  if (!g || transition_ != Transition::ColorTint) return;
  Color c = s == State::Pressed ? colors_.pressed
          : s == State::Highlighted ? colors_.highlighted
          : s == State::Disabled ? colors_.disabled
                                 : colors_.normal;
  // The multiplier scales alpha too: 2 turns the default disabled alpha of 0.5 into 1.
  const float m = colors_.colorMultiplier;
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  RefreshLook();
}

// Has no interactable check, so a press is also released on a control that was disabled while
// held.
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshLook();
}

void Selectable::Awake() {
  if (!target_) target_ = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  lookValid_ = false;
  RefreshLook();
}

void Selectable::OnDisable() {
  // Forgets the pointer, so that a press or hover from before does not show when the control is
  // enabled again.
  pointerDown_ = pointerInside_ = false;
  lookValid_ = false;
  RefreshLook();
}

void Selectable::Update() { RefreshLook(); }

}  // namespace engine
