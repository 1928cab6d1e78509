#pragma once
// The template readers of the season pass menu and the activity menus.
class PassMenus {
 public:
  static void RegisterTemplateReaders();
};
