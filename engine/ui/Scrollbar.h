#pragma once
// A bar with a handle: `value` (0 to 1) is where the handle stands along the bar and `size`
// (0 to 1) how much of the bar it covers. The handle's anchors follow the value inside the
// handle's parent (the sliding area). Dragging the handle moves the value; a press beside the
// handle moves it one handle size towards the press. `onValueChanged` is raised when the value
// changes.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Scrollbar() = default;
  Scrollbar(const Scrollbar& other);

  RectTransform* handleRect() const { return handle_.get(); }
  void SetHandleRect(RectTransform* handle);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  // 0 or 1: continuous; more: the value snaps to that many steps.
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n);
  Event<float>& onValueChanged() { return onValueChanged_; }
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  RectTransform* container() const;

  Ref<RectTransform> handle_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.f;
  float size_ = 0.2f;
  int steps_ = 0;
  Vec2 dragOffset_;
  Event<float> onValueChanged_;
};

}  // namespace engine
