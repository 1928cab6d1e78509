/*
 * Each handler override passes its own callback member and the event to one static helper. The
 * event travels by reference, so a callback works on the same object the caller passed in.
 */
#pragma once
// Forwards the pointer and drag events of its object to the callbacks its owner sets; an unset
// callback ignores its event.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class OnTouchEvent : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  using Callback = std::function<void(engine::PointerEventData&)>;

  // Each member holds one callback, so assigning a new one replaces the earlier one. Whatever a
  // callback captures must stay alive as long as it is set here.
  Callback OnEventDown;
  Callback OnEventUp;
  Callback OnEventClick;
  Callback OnEventBeginDrag;
  Callback OnEventDrag;
  Callback OnEventEndDrag;

  void OnPointerDown(engine::PointerEventData& e) override { Forward(OnEventDown, e); }
  void OnPointerUp(engine::PointerEventData& e) override { Forward(OnEventUp, e); }
  void OnPointerClick(engine::PointerEventData& e) override { Forward(OnEventClick, e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Forward(OnEventBeginDrag, e); }
  void OnDrag(engine::PointerEventData& e) override { Forward(OnEventDrag, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Forward(OnEventEndDrag, e); }

 private:
  static void Forward(const Callback& callback, engine::PointerEventData& e) {
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (callback) callback(e);
  }
};
