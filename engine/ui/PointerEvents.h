#pragma once
// Pointer events of the UI: the event data of one pointer (a touch, or the mouse as touch 0) and
// one handler interface per event. A component receives an event by deriving from its interface;
// the event system sends each event to the first object, from the hit object up through its
// parents, that has an active and enabled handler for it (every such handler on that object runs).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UISystem.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the last frame
  Vec2 pressPosition;  // where the press began
  Vec2 scrollDelta;    // wheel: y > 0 when turned away from the user
  Ref<GameObject> pointerEnter;     // the object the pointer is over (its hit object)
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the hit object at the press
  Ref<GameObject> lastPress;        // the press object of the previous press, for click counts
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;  // objects that were sent enter and not yet exit
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;  // real time of the last press
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.f; }
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
// The selected object (the one keyboard input goes to, see EventSystem): told when it becomes
// selected, when it stops being selected, and once a frame while it is.
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
class IUpdateSelectedHandler { public: virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected() = 0; };

// Sending events by hand (also what the event system does).
namespace ExecuteEvents {

// Calls `call` on every active, enabled handler of interface H on `object`; true when there was one.
template <typename H, typename F>
bool Execute(GameObject* object, F&& call) {
  if (!object || object->IsDestroyedOrDestroying() || !object->activeInHierarchy()) return false;
  bool any = false;
  const auto& comps = object->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) {
      any = true;
      call(*h);
      if (!object->IsAlive()) break;
    }
  }
  return any;
}

template <typename H>
bool CanHandle(const GameObject& object) {
  if (object.IsDestroyedOrDestroying() || !object.activeInHierarchy()) return false;
  for (const auto& c : object.components())
    if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The object that would take an event of interface H sent at `object`: it or its nearest parent
// with a handler; null when none.
template <typename H>
GameObject* GetEventHandler(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (CanHandle<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Sends to the handler object found by GetEventHandler; returns it (null when none).
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
  GameObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
