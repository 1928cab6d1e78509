/*
 * Turns pointer presses and drags into a value and places the handle by its anchors to match.
 * Presses, drags and the setters for the value meet in Set, which clamps, redraws and raises the
 * event; the other setters redraw through UpdateVisuals. The stored value stays unsnapped, and
 * value() rounds it to a step when read. A drag relies on OnBeginDrag having stored where the
 * handle was grabbed.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// The handle is not carried over, so a copy moves nothing until SetHandleRect gives it one.
Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      direction_(other.direction_),
      value_(other.value_),
      size_(other.size_),
      steps_(other.steps_),
      onValueChanged_(other.onValueChanged_) {}

void Scrollbar::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Scrollbar::value() const {
  // With 5 steps a stored 0.3 gives round(1.2) / 4 = 0.25. The test for more than 1 also keeps the
  // divisor from being zero.
  if (steps_ > 1) return std::round(value_ * (steps_ - 1)) / (steps_ - 1);
  return value_;
}

void Scrollbar::SetSize(float s) {
  size_ = math::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = n < 0 ? 0 : n;
  Set(value_, true);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  const float before = value();
  value_ = math::Clamp01(v);
  UpdateVisuals();
  // Compares snapped values, so with 5 steps a move from 0.3 to 0.35 stays at 0.25 and raises
  // nothing.
  if (notify && value() != before) onValueChanged_.Invoke(value());
}

RectTransform* Scrollbar::container() const {
  RectTransform* h = handle_.get();
  const Transform* p = h ? h->transform().parent() : nullptr;
  return p ? RectTransform::Find(*p) : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handle_.get();
  if (!h) return;
  Vec2 amin{0.f, 0.f}, amax{1.f, 1.f};
  // The handle travels only over the part it does not cover: size 0.2 and value 0.25 give 0.2, so
  // anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  const float movement = math::Clamp01(value()) * (1.f - size_);
  const int a = axis();
  if (reversed()) {
    At(amin, a) = 1.f - movement - size_;
    At(amax, a) = 1.f - movement;
  } else {
    At(amin, a) = movement;
    At(amax, a) = movement + size_;
  }
  h->SetAnchors(amin, amax);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  RectTransform* h = handle_.get();
  if (!h || h->ContainsScreenPoint(e.position)) return;
  // Beside the handle: one page towards the press.
  RectTransform* c = container();
  if (!c) return;
  const Vec2 local = c->ScreenToLocal(e.position) - c->rect().center();
  const Vec2 handleCentre = c->ScreenToLocal(h->transform().position()) - c->rect().center();
  const float along = axis() == 0 ? local.x - handleCentre.x : local.y - handleCentre.y;
  float step = along > 0.f ? size_ : -size_;
  // On a reversed bar the value grows towards the lower coordinate, so the same press needs the
  // opposite sign.
  if (reversed()) step = -step;
  Set(value_ + step, true);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // Clears the grab point of an earlier drag. When the press was beside the handle it stays zero,
  // and the handle's centre goes to the pointer.
  dragOffset_ = {};
  RectTransform* h = handle_.get();
  if (!IsInteractable() || !h) return;
  if (h->ContainsScreenPoint(e.pressPosition)) dragOffset_ = h->ScreenToLocal(e.pressPosition) - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  RectTransform* h = handle_.get();
  RectTransform* c = container();
  if (!IsInteractable() || !h || !c) return;
  const Rect cr = c->rect();
  const Vec2 local = c->ScreenToLocal(e.position);
  const Vec2 handleCentreFromCorner = local - dragOffset_ - Vec2{cr.x, cr.y};
  const Rect hr = h->rect();
  // Steps back from the handle's centre to its lower corner, without counting the size delta.
  const Vec2 handleCorner = handleCentreFromCorner - (Vec2{hr.width, hr.height} - h->sizeDelta()) * 0.5f;
  const float parentSize = axis() == 0 ? cr.width : cr.height;
  const float remaining = parentSize * (1.f - size_);
  if (remaining <= 0.f) return;
  // On a bar 200 wide with size 0.2 and a handle 40 wide without size delta, a centre at 100 gives
  // a corner at 80 and 80 / 160 = 0.5. The check above avoids dividing by zero when the handle
  // fills the bar.
  const float along = (axis() == 0 ? handleCorner.x : handleCorner.y) / remaining;
  Set(reversed() ? 1.f - along : along, true);
}

}  // namespace engine
