#pragma once
// The menu components that JSON menu templates (assets/UI/<MenuId name>.json) can carry:
//   { "type": "UIMenuBase", "MenuID": "MenuShop" }   a plain menu registered under that identifier
//   { "type": "MenuClose" }                           on an object with a Button (listed after it):
//                                                     the click closes the menu above it
// An identifier that names no menu is logged and leaves the menu at None, so the manager never
// registers it under a wrong identifier.
#include <optional>
#include <string_view>

#include "framework/MenuId.h"

class MenuTemplateReaders {
 public:
  // Adds the readers to the template loader (once per process is enough; later calls do nothing).
  static void Register();
  // The identifier named `name` ("MenuShop"); none for an unknown name or "None".
  static std::optional<MenuId> MenuIdFromName(std::string_view name);
};
