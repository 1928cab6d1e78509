#pragma once
// The base of every menu that UIManagers loads, shows and hides: the identifier it is registered
// under and the hooks the manager calls. A menu lives on the root (or a child) of its template.
#include "engine/core/Component.h"
#include "framework/MenuId.h"

namespace engine { class RectTransform; }

class UIMenuBase : public engine::Component {
 public:
  MenuId MenuID = MenuId::None;

  // Once, when the manager registers the menu: finds the child "Wrapper".
  virtual void Setup();
  // Each time the menu is shown.
  virtual void Init() {}
  // When the menu becomes the current menu again.
  virtual void Resume() {}
  // When another menu is shown above it.
  virtual void Suspend() {}
  // Before the manager hides it.
  virtual void Cleanup() {}
  // Before the manager destroys it.
  virtual void UnLoad() {}
  // Removed when it is an overlay, popped when it is in the stack.
  virtual void UIResponse_Close();

  engine::RectTransform* wrapper() const { return wrapper_; }

 private:
  engine::RectTransform* wrapper_ = nullptr;
};
