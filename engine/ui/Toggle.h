#pragma once
// An on/off control, and groups of toggles of which at most one is on. Clicking a toggle flips
// it; in a group that does not allow switching off, clicking the toggle that is on keeps it on.
// `onValueChanged` is raised on every click and every change made through SetIsOn, with the value
// the toggle ends with (also when a click left it unchanged). Its graphic (a check mark) is shown
// while it is on.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() = default;
  // A copy keeps the group and listeners; its check mark is set again on the copy.
  Toggle(const Toggle& other);
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  Event<bool>& onValueChanged() { return onValueChanged_; }
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  void JoinGroup(ToggleGroup* g);
  void LeaveGroup();

  bool isOn_ = true;
  Event<bool> onValueChanged_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  bool joined_ = false;
};

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  bool AnyTogglesOn() const;
  // The toggles of the group that are on.
  void ActiveToggles(std::vector<Toggle*>& out) const;
  // The first toggle that is on, or null.
  Toggle* GetFirstActiveToggle() const;
  // Allowed even when switching off is not (a reset of the whole group).
  void SetAllTogglesOff(bool notify = true);
  // With switching off not allowed: exactly one toggle on when there is any toggle.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;  // enabled toggles of the group; each removes itself when disabled
};

}  // namespace engine
