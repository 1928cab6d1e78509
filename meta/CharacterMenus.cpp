/*
 * Registers the template readers that the character and equipment menus need, and wires the lobby
 * buttons that open them. Registration runs once per process; the button reader then runs for
 * template objects that carry its component and adds a click handler that pushes the chosen menu.
 */
#include "meta/CharacterMenus.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/LevelUp.h"
#include "meta/MenuWeapon.h"
#include "meta/ShowPlayer.h"

namespace {

void ReadOpenMenuButton(engine::GameObject& object, const nlohmann::json& j, const engine::UITemplates::Resolve&) {
  const std::string name = menu_template::StringField(j, "menu");
  const std::optional<MenuId> id = MenuTemplateReaders::MenuIdFromName(name);
  engine::Button* button = object.GetComponent<engine::Button>();
  // Other menu names are refused even if they are known, so a template cannot open an arbitrary
  // menu through this component.
  if (!button || !id || (*id != MenuId::MenuLevelUp && *id != MenuId::MenuWeapon)) {
    engine::log::Error("menu button {}: needs a Button and \"MenuLevelUp\" or \"MenuWeapon\", not \"{}\"", object.name(), name);
    return;
  }
  // Only the address of this static matters: together with the object it identifies the handler.
  static const char key = 0;
  const MenuId menu = *id;
  button->onClick() += engine::Event<>::DelegateType::Lambda(&object, &key, [menu] {
    // The manager is looked up at the click, not when the template is read, so it need not exist
    // yet at that time.
    if (UIManagers* menus = UIManagers::Instance()) menus->PushMenu<UIMenuBase>(menu);
  }, &object);
}

}  // namespace

void CharacterMenus::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  LevelUp::RegisterTemplateReaders();
  MenuWeapon::RegisterTemplateReaders();
  ShowPlayer::RegisterTemplateReaders();
  engine::UITemplates::RegisterComponent("OpenMenuButton", &ReadOpenMenuButton);
}
