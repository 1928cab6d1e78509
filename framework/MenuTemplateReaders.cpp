/*
 * Lets JSON templates create a plain menu and a working close button. Register ties two type names
 * to the readers, which then run on the object being built; ReadClose needs its menu to exist
 * already on that object or above it, because it binds the click to that instance.
 */
#include "framework/MenuTemplateReaders.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"
#include "framework/UIMenuBase.h"

namespace {

void ReadMenu(engine::GameObject& object, const nlohmann::json& fields, const engine::UITemplates::Resolve&) {
  UIMenuBase& menu = object.AddComponent<UIMenuBase>();
  const auto it = fields.find("MenuID");
  // A missing or non-text field becomes an empty name, which matches no menu and so ends in the
  // error below.
  const std::string name = it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
  if (const auto id = MenuTemplateReaders::MenuIdFromName(name)) menu.MenuID = *id;
  else engine::log::Error("menu template {}: \"{}\" names no menu", object.name(), name);
}

void ReadClose(engine::GameObject& object, const nlohmann::json&, const engine::UITemplates::Resolve&) {
  engine::Button* button = object.GetComponent<engine::Button>();
  UIMenuBase* menu = object.GetComponentInParent<UIMenuBase>();
  if (!button || !menu) {
    engine::log::Error("menu template: close button {} needs a Button before it and a menu above it", object.name());
    return;
  }
  button->onClick() += engine::Event<>::DelegateType::Bind<&UIMenuBase::UIResponse_Close>(menu);
}

}  // namespace

void MenuTemplateReaders::Register() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::UITemplates::RegisterComponent("UIMenuBase", &ReadMenu);
  engine::UITemplates::RegisterComponent("MenuClose", &ReadClose);
}

// Tries the values from 0 up until MenuIdName returns nothing: "MenuShop" is found at 15, and an
// unknown name gives up at 35. None is -1 and is never tried; an empty name finds nothing because
// the end test comes before the comparison.
std::optional<MenuId> MenuTemplateReaders::MenuIdFromName(std::string_view name) {
  for (int i = 0;; ++i) {
    const std::string_view known = MenuIdName(static_cast<MenuId>(i));
    if (known.empty()) return std::nullopt;
    if (known == name) return static_cast<MenuId>(i);
  }
}
