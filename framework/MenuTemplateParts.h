#pragma once
// Parts shared by the template readers of the menus (toast, ad tips, lobby, run HUD): text and
// integer fields, the backdrop path, and a Button bound to the OK or close response of the menu
// above it.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"

namespace menu_template {

// The text of a string field; empty when it is missing or not a string.
inline std::string StringField(const nlohmann::json& fields, const char* key) {
  const auto it = fields.find(key);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline int IntField(const nlohmann::json& fields, const char* key, int fallback) {
  const auto it = fields.find(key);
  return it != fields.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// "bg": the path of the menu's backdrop.
template <typename Menu>
void ReadBackdrop(Menu& menu, const nlohmann::json& fields, const engine::UITemplates::Resolve& resolve,
                  const char* what) {
  const auto it = fields.find("bg");
  if (it == fields.end() || !it->is_string()) return;
  menu.bg = resolve(it->get<std::string>());
  if (!menu.bg) engine::log::Warn("{} template: no backdrop at \"{}\"", what, it->get<std::string>());
}

// On an object with a Button (listed after it): "click" "OK" or "Close" calls onClickOK(0) or
// onClickClose(0) of the Menu above it.
template <typename Menu>
void ReadClick(engine::GameObject& object, const nlohmann::json& fields, const char* what) {
  engine::Button* button = object.GetComponent<engine::Button>();
  Menu* menu = object.GetComponentInParent<Menu>();
  const auto it = fields.find("click");
  const std::string click = it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
  if (!button || !menu || (click != "OK" && click != "Close")) {
    engine::log::Error("{} template: button {} needs a Button before it, the menu above it and click \"OK\" or \"Close\"",
                       what, object.name());
    return;
  }
  static const char okKey = 0, closeKey = 0;
  engine::Ref<Menu> target(menu);
  if (click == "OK")
    button->onClick() += engine::Event<>::DelegateType::Lambda(menu, &okKey, [target] { if (target) target->onClickOK(0); }, menu);
  else
    button->onClick() += engine::Event<>::DelegateType::Lambda(menu, &closeKey, [target] { if (target) target->onClickClose(0); }, menu);
}

}  // namespace menu_template
