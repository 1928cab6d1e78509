#include "meta/LobbyMenus.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <string>

#include "combat/units/PlayerRunData.h"
#include "data/LocalPrefs.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/StartupHooks.h"
#include "framework/UISelectButton.h"
#include "meta/Navigation.h"
#include "meta/UIChoicePage.h"
#include "run/PlayerManager.h"

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

std::string Str(const json& j, const char* key) { return menu_template::StringField(j, key); }

engine::Color Colour(const json& j, const char* key, engine::Color fallback) {
  const std::string hex = Str(j, key);
  unsigned rgb = 0;
  const char* end = hex.data() + hex.size();
  if (hex.size() != 7 || hex[0] != '#' || std::from_chars(hex.data() + 1, end, rgb, 16).ptr != end) {
    if (!hex.empty()) engine::log::Error("navigation tab colour \"{}\" is not #RRGGBB", hex);
    return fallback;
  }
  const auto byte = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.f; };
  return {byte(16), byte(8), byte(0), 1.f};
}

void Click(engine::Button& button, Navigation& bar, void (Navigation::*action)()) {
  static const char key = 0;
  engine::Ref<Navigation> weak(&bar);
  button.onClick() += engine::Event<>::DelegateType::Lambda(&bar, &key, [weak, action] {
    if (weak) (weak.get()->*action)();
  }, &bar);
}

void ReadTab(engine::GameObject& object, const json& j, Navigation& bar) {
  const int tab = j.at("tab").is_number_integer() ? j.at("tab").get<int>() : 0;
  engine::UIImage* image = object.GetComponent<engine::UIImage>();
  engine::Button* button = object.GetComponent<engine::Button>();
  if (tab < 1 || !image || !button) {
    engine::log::Error("navigation tab {}: needs a tab number from 1, an Image and a Button", object.name());
    return;
  }
  UISelectButton& select = object.AddComponent<UISelectButton>();
  select.bg = image;
  select.colorBg = {Colour(j, "normal", image->color()), Colour(j, "selected", image->color())};
  if (bar.MenuBtns.size() < static_cast<size_t>(tab)) bar.MenuBtns.resize(static_cast<size_t>(tab), nullptr);
  bar.MenuBtns[static_cast<size_t>(tab - 1)] = &select;
  engine::Ref<Navigation> weak(&bar);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&bar, &select, [weak, tab] {
    if (weak) weak->OnClickBtns(tab);
  }, &bar);
}

void ReadAction(engine::GameObject& object, const std::string& action, Navigation& bar) {
  engine::Button* button = object.GetComponent<engine::Button>();
  void (Navigation::*handler)() = action == "Setting"    ? &Navigation::OnClickSetting
                                  : action == "Strength" ? &Navigation::OnClickStrength
                                  : action == "Back"     ? &Navigation::OnClickBack
                                                         : nullptr;
  if (!button || !handler) {
    engine::log::Error("navigation button {}: needs a Button and a known action, not \"{}\"", object.name(), action);
    return;
  }
  Click(*button, bar, handler);
}

void ReadPart(engine::GameObject& object, const json& j, const Resolve&) {
  Navigation* bar = object.GetComponentInParent<Navigation>();
  if (!bar) {
    engine::log::Error("navigation part {} lies outside a navigation bar", object.name());
    return;
  }
  if (j.contains("tab")) return ReadTab(object, j, *bar);
  if (const std::string action = Str(j, "action"); !action.empty()) return ReadAction(object, action, *bar);
  const std::string part = Str(j, "part");
  if (part == "tabs") bar->BtsParent = &object;
  else if (part == "back") bar->BtnBack = &object;
  else if (engine::Text* text = object.GetComponent<engine::Text>(); !text)
    engine::log::Error("navigation part {} (\"{}\") needs a Text", object.name(), part);
  else if (part == "strength") bar->TxtStrength = text;
  else if (part == "diamond") bar->TxtDiamond = text;
  else if (part == "golds") bar->TxtGolds = text;
  else if (part == "strengthCountdown") bar->TxtStrengthCD = text;
  else engine::log::Error("navigation part {}: unknown part \"{}\"", object.name(), part);
}

}  // namespace

void LobbyMenus::Install() {
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIChoicePage", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<UIChoicePage>().MenuID = MenuId::MenuChoicePage;
  });
  engine::UITemplates::RegisterComponent("Navigation", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<Navigation>().MenuID = MenuId::MenuNavigation;
  });
  engine::UITemplates::RegisterComponent("NavigationPart", &ReadPart);

  StartupHooks::InitMyPlayer = &LobbyMenus::InitMyPlayer;
  StartupHooks::GameResume = [](UIMenuBase& lobby) {
    if (auto* page = dynamic_cast<UIChoicePage*>(&lobby)) page->GameResume();
    else engine::log::Error("the lobby menu is not a lobby page; the saved run cannot be resumed");
  };
}

void LobbyMenus::InitMyPlayer() {
  PlayerManager::players.clear();
  auto me = std::make_unique<PlayerEntry>();
  me->AccountId = PlayerManager::AccountID;
  me->Nickname = LocalPrefs::Instance().GetPlayerName();
  me->RunData = std::make_unique<PlayerRunData>(me.get());
  PlayerManager::players.push_back(std::move(me));
}
