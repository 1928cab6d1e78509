#pragma once
// Routes the pointers of engine::Input to the UI each frame (after layout, before the game's
// Update): press, release, click, enter, exit, potential drag, begin drag, drag, end drag and
// the scroll wheel. Each touch is one pointer; a touch that began and ended within one frame is a
// press followed by a release. A press goes to the down handler above the hit object (or, when
// there is none, the click handler); the click is sent on release when the pointer is still over
// the object that took the press. Once a drag begins, the press object is sent up and can no
// longer be clicked. Touch pointers enter objects when pressed and exit them when released.
//
// One object at a time is selected: keyboard input goes to it. After the pointers it is sent
// OnUpdateSelected once a frame (still before the game's Update, so it can take a key press from
// the game). A press on anything that is not the selected object (or inside it) clears the
// selection before the press is sent; an object selects itself, typically from its press.
#include <vector>

#include "engine/ui/PointerEvents.h"

namespace engine {

class EventSystem {
 public:
  static bool enabled() { return enabled_; }
  // When off, no pointer events are sent (pointers in progress are dropped with exit events).
  static void SetEnabled(bool on);
  // Distance in screen pixels a pointer moves before a drag begins.
  static float dragThreshold() { return dragThreshold_; }
  static void SetDragThreshold(float px) { dragThreshold_ = px < 0.f ? 0.f : px; }

  // Whether a pointer (any when -1) is over a UI graphic that takes hits.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The data of a pointer in progress; null when that pointer is not down.
  static const PointerEventData* GetPointer(int pointerId);
  // The selected object; null when none (or it was destroyed).
  static GameObject* currentSelectedGameObject();
  // Selects `object` (null: none): the old one is sent OnDeselect, then the new one OnSelect.
  static void SetSelectedGameObject(GameObject* object);

  // Every graphic under a screen point, topmost first.
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) { UISystem::RaycastAll(screen, out); }

  // --- UI system ---
  static void Process();
  // Forgets every pointer and the selection without sending events (tests, uninstall).
  static void Reset();

 private:
  static inline bool enabled_ = true;
  static inline float dragThreshold_ = 10.f;
};

}  // namespace engine
