/*
 * Keeps an on/off state, shows it by enabling a graphic, and lets a group make its toggles
 * exclusive. A toggle is registered with its group only while enabled, and joined_ keeps joining
 * and leaving balanced. Set changes the state and then consults the group, which may switch the
 * others off or force this one back on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

Toggle::Toggle(const Toggle& other)
    : Selectable(other), isOn_(other.isOn_), onValueChanged_(other.onValueChanged_), group_(other.group_) {}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Must come before group_ changes, because leaving unregisters from the group held there.
  LeaveGroup();
  group_ = g;
  if (isActiveAndEnabled()) JoinGroup(g);
  if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(*this);
}

void Toggle::JoinGroup(ToggleGroup* g) {
  if (!g || joined_) return;
  g->Register(*this);
  joined_ = true;
}

void Toggle::LeaveGroup() {
  if (!joined_) return;
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
  joined_ = false;
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The state is already off here, so AnyTogglesOn counts only the others. Switching off the
    // last one on, where the group forbids that, puts it back on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      // The others hear "off" before this toggle's listeners hear "on".
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  // Never a no-op: when the group keeps this toggle on, the listeners still hear "on".
  Set(!isOn_, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup(group_.get());
  ShowGraphic();
}

void Toggle::OnDisable() {
  LeaveGroup();
  Selectable::OnDisable();
}

// Does nothing if OnDisable has already left the group.
void Toggle::OnDestroy() { LeaveGroup(); }

// --- groups ---

void ToggleGroup::Register(Toggle& t) {
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Index loop: listeners may change the group.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i];
    if (t == &toggle || !t->isOn_) continue;
    // Writes the state directly instead of through Set, so the group is not consulted again for
    // each toggle.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged_.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn_; });
}

void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
  out.clear();
  for (Toggle* t : toggles_)
    if (t->isOn_) out.push_back(t);
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn_) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff_;
  // Switching off is allowed for the length of the loop, or Set would turn the last toggle back
  // on.
  allowSwitchOff_ = true;
  for (size_t i = 0; i < toggles_.size(); ++i) toggles_[i]->Set(false, notify);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    NotifyToggleOn(*toggles_.front());
  }
  // Of several toggles on, the earliest registered stays: off, on, on becomes off, on, off.
  Toggle* first = GetFirstActiveToggle();
  if (first) NotifyToggleOn(*first);
}

}  // namespace engine
