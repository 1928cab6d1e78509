#pragma once
// The base of every menu that UIManagers loads, shows and hides: the identifier it is registered
// under, the load handle of the template it was made from, the optional "Wrapper" rectangle of
// the opening animation, and the hooks the manager calls. A menu lives on the root (or a child)
// of its template.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/AddressableHandle.h"
#include "framework/MenuId.h"

namespace engine { class RectTransform; }

class UIMenuBase : public engine::Component {
 public:
  MenuId MenuID = MenuId::None;
  // A dialog the player can send away: while it is the current menu, Escape (or Back) closes it,
  // and so does a tap outside its wrapper (the menu manager lays a screen-wide dimmed area behind
  // it when it registers the menu). Set by the template.
  bool dismissible = false;

  // Right after instantiation: keeps the template's handle for UnLoad.
  virtual void Load(const AddressableHandle& handle) { handle_ = handle; }
  // Once, when the manager registers the menu: finds the child "Wrapper" (none: no animation).
  // Overrides call this first.
  virtual void Setup();
  // When the menu becomes the current menu again.
  virtual void Resume() {}
  // Pops the wrapper in (scale 0 -> 1, 0.25 s, back ease-out, real time). Subclasses call it in Init.
  virtual void PlayOpenAnimation();
  // Before the manager hides the menu.
  virtual void Cleanup() {}
  // Before the manager destroys the menu: releases the template handle. Overrides call this.
  virtual void UnLoad();
  // Each time the menu is shown.
  virtual void Init() {}
  // An overlay is removed (resuming the one below); a menu in the stack is taken out of it
  // (popped when it is the top); a menu the manager does not show is left alone.
  virtual void UIResponse_Close();
  // When another menu is shown above this one.
  virtual void Suspend() {}

  engine::RectTransform* wrapper() const { return wrapper_.get(); }
  const AddressableHandle& templateHandle() const { return handle_; }

 private:
  engine::Ref<engine::RectTransform> wrapper_;
  AddressableHandle handle_;
};
