/*
 * Turns the pointer events on one shape into a tap, a long press or a drag and reports each to
 * Page. OnPointerDown starts a press; Update can make it a long press, OnBeginDrag a drag, and
 * OnPointerUp ends it. moved_ and longPressed_ keep a drag or a long press from also ending as a
 * tap.
 */
#include "run/BagDragItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "run/UIBackPack.h"

void BagDragItem::OnPointerDown(engine::PointerEventData&) {
  pressed_ = true;
  moved_ = false;
  longPressed_ = false;
  pressTime_ = engine::Time::unscaledTime();
}

void BagDragItem::Update() {
  if (!pressed_ || moved_ || longPressed_) return;
  // The delay must be exceeded: a press 0.19 s old still waits, one of 0.21 s fires, and
  // longPressed_ then keeps later frames from firing it again.
  if (engine::Time::unscaledTime() - pressTime_ <= kLongPressDelay) return;
  longPressed_ = true;
  if (Page) Page->OnLongPress(*this);
}

void BagDragItem::OnPointerUp(engine::PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  if (longPressed_) {
    if (Page) Page->OnReleased();
  } else if (!moved_ && Page) {
    Page->OnTap(*this);
  }
  longPressed_ = false;
}

void BagDragItem::OnBeginDrag(engine::PointerEventData& e) {
  if (!Shape || !Page) return;
  moved_ = true;
  dragging_ = true;
  // The pointer must find what lies under the shape, not the shape itself.
  SetBlocksHits(false);
  Page->OnDragStarted(*this);
  // Where the finger took the shape: it stays under the finger at that point.
  pointerOffset_ = transform().position() - e.pressPosition;
  transform().SetPosition(e.position + pointerOffset_);
}

void BagDragItem::OnDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  moved_ = true;
  transform().SetPosition(e.position + pointerOffset_);
  Page->OnDragMoved(*this);
}

void BagDragItem::OnEndDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  dragging_ = false;
  moved_ = false;
  // With the press cleared, an OnPointerUp that comes after this returns at once and reports no
  // tap, although moved_ is false again.
  pressed_ = false;
  SetBlocksHits(true);
  transform().SetPosition(e.position + pointerOffset_);
  Page->OnDragEnded(*this, e.position);
}

engine::Vec2 BagDragItem::FirstCellScreen() const { return transform().position(); }

int BagDragItem::FindAnchorCell() const { return Page ? Page->CellAtScreen(FirstCellScreen()) : BagGrid::kNone; }

void BagDragItem::SetBlocksHits(bool on) {
  for (engine::Transform* child : transform().children())
    if (auto* graphic = child->gameObject().GetComponent<engine::Graphic>()) graphic->SetRaycastTarget(on);
}
