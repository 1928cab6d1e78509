#pragma once
// The tutorial's pointer overlay: one page per step of the tutorial (a dimmed screen, a text box,
// a pointing finger, optionally a button of its own), laid out in code from the pages of the
// tutorial's scripts file. The dim lets touches through, so the player presses the real button
// the finger points at. Every element pops in (scale 0 -> 1, 0.25 s, overshooting ease).
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "meta/TeachManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

struct UITeachItem {
  UITeachStep Type = UITeachStep::ChooseCharacter;
  engine::Ref<engine::GameObject> StepParent;
  engine::Ref<engine::GameObject> ClipParent;  // may be absent
  std::vector<engine::Ref<engine::GameObject>> Clips;
  std::vector<engine::Ref<engine::GameObject>> Texts;
  std::vector<engine::Ref<engine::GameObject>> Fingers;

  void SetVisible(bool visible);
  void OpenClip();
  void SetChangeText(int index);
  void SetChangeClip(int index);
  void SetFingerPos(int index, engine::Vec2 anchored);
};

class UITeach : public engine::Component {
 public:
  std::vector<UITeachItem> Steps;
  int CurIndex = 0;

  // The overlay under `parent`, its pages built from the page entries (bad ones logged, skipped).
  static UITeach& Create(engine::Transform& parent, const std::vector<nlohmann::json>& pages);

  void SetStep(int step);
  void OnClickClose();
  // A button of the overlay was pressed: reported to the tutorial as a button event.
  void OnClickButton(engine::GameObject* pressed);
  void SetChangeText(int index);
  void SetFingerPos(int index, engine::Vec2 anchored);
  void SetChangeClip(int index);

 private:
  UITeachItem* Current();
};
