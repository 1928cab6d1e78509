/*
 * Turns the touches of a frame into pointer events for UI objects, using a fixed table of slots
 * held in one static state. Process matches each touch to its slot or claims a free one, raycasts
 * at its position, then runs press, release, or hover and drag on it. Active slots that no touch
 * reported are released afterwards; then the selected object gets its update and the wheel its
 * scroll. A new touch is pressed before its end is handled, so one that is both gets its down
 * before its up.
 */
#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr size_t kMaxPointers = 10;
constexpr double kMultiClickSeconds = 0.3;

struct Slot {
  bool active = false;
  bool seen = false;  // still reported by Input this frame
  PointerEventData data;
};

struct State {
  std::array<Slot, kMaxPointers> slots;
  PointerEventData scroll;
  Ref<GameObject> selected;
  bool selecting = false;  // inside SetSelectedGameObject
  State() {
    for (Slot& s : slots) s.data.hovered.reserve(16);
  }
};

State& S() {
  static State s;
  return s;
}

Slot* Find(int id) {
  for (Slot& s : S().slots)
    if (s.active && s.data.pointerId == id) return &s;
  return nullptr;
}

Slot* Claim(int id) {
  for (Slot& s : S().slots) {
    if (s.active) continue;
    s.active = true;
    const double clickTime = s.data.clickTime;
    s.data.hovered.clear();
    // The hovered list is moved out and back around the reset, so its storage is reused instead of
    // being allocated again for a new touch.
    std::vector<Ref<GameObject>> hovered = std::move(s.data.hovered);
    s.data = PointerEventData{};
    s.data.hovered = std::move(hovered);
    s.data.clickTime = clickTime;
    s.data.pointerId = id;
    return &s;
  }
  return nullptr;
}

// Walks up from `a`, itself included, to the first object that also contains `b`: for two buttons
// in one panel, the panel. With no shared ancestor the result is null, and the caller's walks then
// run to the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = &a->transform(); t; t = t->parent())
    if (b->transform().IsChildOf(t)) return &t->gameObject();
  return nullptr;
}

void SendExit(GameObject* o, PointerEventData& d) {
  ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
}

void RemoveHovered(PointerEventData& d, GameObject* o) {
  for (size_t i = 0; i < d.hovered.size(); ++i)
    if (d.hovered[i].get() == o) {
      d.hovered.erase(d.hovered.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// Moves the hover from one object to another. The old branch below the common ancestor gets exits
// and the new branch gets enters, both from the innermost object outwards. Going from button A to
// button B in one panel exits A, enters B and leaves the panel alone.
void HandleExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  // With no old object there is no branch to walk, and with no new one everything must be left, so
  // the exits come from the hovered list itself.
  if (!newEnter || !d.pointerEnter) {
    for (size_t i = 0; i < d.hovered.size(); ++i) SendExit(d.hovered[i].get(), d);
    d.hovered.clear();
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == newEnter) return;
  GameObject* common = CommonRoot(d.pointerEnter.get(), newEnter);
  if (GameObject* old = d.pointerEnter.get()) {
    for (Transform* t = &old->transform(); t; t = t->parent()) {
      if (common && &common->transform() == t) break;
      SendExit(&t->gameObject(), d);
      RemoveHovered(d, &t->gameObject());
    }
  }
  d.pointerEnter = newEnter;
  for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(&t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    d.hovered.emplace_back(&t->gameObject());
  }
}

void Press(PointerEventData& d, GameObject* over) {
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  // Set before the handlers run, because OnInitializePotentialDrag may turn it off to let the drag
  // begin at the first movement.
  d.useDragThreshold = true;
  d.used = false;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  if (d.pointerEnter.get() != over) HandleExitAndEnter(d, over);
  // A press elsewhere ends the selection.
  if (GameObject* selected = S().selected.get(); selected && !(over && over->transform().IsChildOf(&selected->transform())))
    EventSystem::SetSelectedGameObject(nullptr);
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  const double now = Time::unscaledTime();
  if (pressed && pressed == d.lastPress.get()) {
    d.clickCount = now - d.clickTime < kMultiClickSeconds ? d.clickCount + 1 : 1;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = pressed;
  d.lastPress = pressed;
  d.rawPointerPress = over;
  // Looked up apart from the press, so the pressed and the dragged object can differ, as with a
  // button inside a scrolling list.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = d.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Release(PointerEventData& d, GameObject* over) {
  GameObject* pressed = d.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The handler under the pointer now must be the one that was pressed, so releasing over another
  // button clicks neither. The press is read again from the data because the up handler may have
  // cleared it.
  if (pressed && pressed == clickHandler && d.eligibleForClick && d.pointerPress)
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
  HandleExitAndEnter(d, nullptr);
}

void Drag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.get();
  if (!d.IsPointerMoving() || !drag) return;
  if (!d.dragging) {
    const float t = EventSystem::dragThreshold();
    // Squared lengths are compared, which needs no root: with a threshold of 10, a move of (6, 8)
    // gives 100 and begins the drag, while (6, 7) gives 85 and does not.
    if (!d.useDragThreshold || (d.pressPosition - d.position).SqrMagnitude() >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
  }
  if (!d.dragging) return;
  // Only a press object other than the dragged one is sent up here. An object that takes both
  // keeps its press and can still be clicked on release.
  if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != d.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

GameObject* Hit(PointerEventData& d) {
  // The result stays in the pointer data, where Press copies it and IsPointerOverGameObject reads
  // it later.
  UISystem::Raycast(d.position, d.pointerCurrentRaycast);
  return d.pointerCurrentRaycast.gameObject;
}

// Frees the slots with exits but no up, click or end of drag. A finger still down when the system
// is enabled again finds no slot and counts as a new press.
void DropAll() {
  for (Slot& s : S().slots) {
    if (!s.active) continue;
    HandleExitAndEnter(s.data, nullptr);
    s.active = false;
  }
}

}  // namespace

void EventSystem::SetEnabled(bool on) {
  if (enabled_ && !on) DropAll();
  enabled_ = on;
}

void EventSystem::Process() {
  if (!enabled_) return;
  State& st = S();
  for (Slot& s : st.slots) s.seen = false;
  for (const Touch& t : Input::touches()) {
    Slot* slot = Find(t.fingerId);
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A touch first seen this frame is a press, even when it has already ended.
    const bool pressed = !slot;
    if (!slot) slot = Claim(t.fingerId);
    if (!slot) continue;  // more fingers than pointers: the extra ones are ignored
    slot->seen = true;
    PointerEventData& d = slot->data;
    // A new pointer has no earlier position, so its delta is zero rather than a jump from the
    // slot's reset position.
    d.delta = pressed ? Vec2{} : t.position - d.position;
    d.position = t.position;
    GameObject* over = Hit(d);
    if (pressed) Press(d, over);
    if (ended) {
      Release(d, over);
      slot->active = false;
      continue;
    }
    HandleExitAndEnter(d, over);
    Drag(d);
  }
  // Pointers that vanished without an end (input reset): released where they were last.
  for (Slot& s : st.slots) {
    if (!s.active || s.seen) continue;
    Release(s.data, Hit(s.data));
    s.active = false;
  }
  if (GameObject* selected = st.selected.get()) {
    if (selected->IsDestroyedOrDestroying() || !selected->activeInHierarchy()) st.selected = nullptr;
    else ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  }
  const float wheel = Input::mouseScrollDelta();
  if (wheel != 0.f) {
    PointerEventData& d = st.scroll;
    d.position = Input::mousePosition();
    d.scrollDelta = {0.f, wheel};
    d.used = false;
    GameObject* over = Hit(d);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
  }
}

GameObject* EventSystem::currentSelectedGameObject() {
  GameObject* selected = S().selected.get();
  return selected && !selected->IsDestroyedOrDestroying() ? selected : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  State& st = S();
  // A handler that selects another object while being told of a change is not followed into a loop.
  if (st.selecting || st.selected.get() == object) return;
  st.selecting = true;
  Ref<GameObject> old = st.selected;
  // Stored before the handlers run, so currentSelectedGameObject already reports the new object
  // inside OnDeselect.
  st.selected = object;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  st.selecting = false;
}

void EventSystem::Reset() {
  S().selected = nullptr;
  for (Slot& s : S().slots) {
    s.active = false;
    s.data.hovered.clear();
    s.data = PointerEventData{};
  }
  S().scroll = PointerEventData{};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  // A negative id matches every active pointer; a released slot does not count, although its last
  // hit is still stored.
  for (const Slot& s : S().slots)
    if (s.active && (pointerId < 0 || s.data.pointerId == pointerId) && s.data.pointerCurrentRaycast.valid()) return true;
  return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) {
  Slot* s = Find(pointerId);
  return s ? &s->data : nullptr;
}

}  // namespace engine
