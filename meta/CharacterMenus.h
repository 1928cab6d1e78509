#pragma once
// The template readers of the character and equipment menus, the lobby's character preview and
// the lobby buttons that open the two menus:
//   { "type": "LevelUp" }      the root of MenuLevelUp
//   { "type": "MenuWeapon" }   the root of MenuWeapon
//   { "type": "ShowPlayer" }   the character preview (on an object of the lobby page)
//   { "type": "OpenMenuButton", "menu": "MenuLevelUp" | "MenuWeapon" }
//                              on an object with a Button (listed after it): the click opens the menu
class CharacterMenus {
 public:
  static void RegisterTemplateReaders();
};
