#pragma once
// The run HUD (menu MenuGame). What the arena objects call of it; the HUD itself fills these in.
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"

class MenuGame : public UIMenuBase {
 public:
  // The loaded HUD, or null.
  static MenuGame* Instance() {
    UIManagers* menus = UIManagers::Instance();
    return menus ? menus->GetMenu<MenuGame>(MenuId::MenuGame) : nullptr;
  }
  // Shows or hides the skill button by the run's skill state.
  virtual void ShowSkillBtn() {}
};
