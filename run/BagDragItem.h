#pragma once
// The pointer side of one shape of the backpack shop: press, tap, long press and drag with the
// mouse or a finger on the shop's canvas. It only turns pointer positions into cell ids and
// shapes under the pointer; what a drop does is the shop's and the grid's (RunShop::Drop,
// RunShop::DropOn). Its cells are child images of its object, the first one at the object's
// origin.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "run/RunShop.h"

class UIBackPack;

class BagDragItem : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  static constexpr float kLongPressDelay = 0.2f;  // seconds of unscaled time

  RunShop::Shape* Shape = nullptr;
  UIBackPack* Page = nullptr;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Update() override;

  bool dragging() const { return dragging_; }
  // The screen point of the shape's first cell.
  engine::Vec2 FirstCellScreen() const;
  // The grid cell under the shape's first cell (BagGrid::kNone when none).
  int FindAnchorCell() const;

 private:
  void SetBlocksHits(bool on);

  bool pressed_ = false;
  bool moved_ = false;
  bool dragging_ = false;
  bool longPressed_ = false;
  double pressTime_ = 0.0;
  engine::Vec2 pointerOffset_;
};
