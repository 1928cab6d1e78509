#include "meta/LobbyMenus.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/OnTouchEvent.h"
#include "framework/StartupHooks.h"
#include "framework/UISelectButton.h"
#include "meta/MenuEquipBag.h"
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

std::vector<std::shared_ptr<const engine::Sprite>> Sprites(const json& j, const char* key) {
  std::vector<std::shared_ptr<const engine::Sprite>> out;
  const auto it = j.find(key);
  if (it == j.end()) return out;
  if (!it->is_array()) {
    engine::log::Error("lobby page template: \"{}\" is not a list of sprite names", key);
    return out;
  }
  for (const json& name : *it) out.push_back(name.is_string() ? engine::SpriteLibrary::Get(name.get<std::string>()) : nullptr);
  return out;
}

void ReadChoicePage(engine::GameObject& object, const json& j, const Resolve&) {
  UIChoicePage& page = object.AddComponent<UIChoicePage>();
  page.MenuID = MenuId::MenuChoicePage;
  page.SpMapIcons = Sprites(j, "mapIcons");
  page.SpMonsterIcons = Sprites(j, "monsterIcons");
}

void ChoicePageClick(engine::GameObject& object, UIChoicePage& page, const std::string& action) {
  engine::Button* button = object.GetComponent<engine::Button>();
  void (UIChoicePage::*handler)() = action == "LevelLeft"    ? &UIChoicePage::OnClickLevelLeft
                                    : action == "LevelRight" ? &UIChoicePage::OnClickLevelRight
                                    : action == "Back"       ? &UIChoicePage::OnClickBack
                                                             : nullptr;
  if (!button || (!handler && action != "Start")) {
    engine::log::Error("lobby page button {}: needs a Button and a known action, not \"{}\"", object.name(), action);
    return;
  }
  static const char key = 0;
  engine::Ref<UIChoicePage> weak(&page);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&page, &key, [weak, handler] {
    if (!weak) return;
    if (handler) (weak.get()->*handler)();
    else weak->GameStart();
  }, &page);
}

void ReadChoicePagePart(engine::GameObject& object, const json& j, const Resolve&) {
  UIChoicePage* page = object.GetComponentInParent<UIChoicePage>();
  if (!page) {
    engine::log::Error("lobby page part {} lies outside the lobby page", object.name());
    return;
  }
  if (const std::string action = Str(j, "action"); !action.empty()) return ChoicePageClick(object, *page, action);
  const std::string part = Str(j, "part");
  engine::Text* text = object.GetComponent<engine::Text>();
  engine::UIImage* image = object.GetComponent<engine::UIImage>();
  if (part == "startButton") page->StartButton.emplace_back(&object);
  else if (part == "startObject") page->StartObject = &object;
  else if (part == "sweepButton") page->SweepButton = &object;
  else if (part == "previousLevel") page->LevelBtns[0] = &object;
  else if (part == "nextLevel") page->LevelBtns[1] = &object;
  else if (part == "backButton") page->BackBtn = &object;
  else if (part == "touchArea") page->TouchArea = &object.AddComponent<OnTouchEvent>();
  else if ((part == "levelName" || part == "levelMax" || part == "lockLevel") && !text)
    engine::log::Error("lobby page part {} (\"{}\") needs a Text", object.name(), part);
  else if (part == "levelName") page->LevelName = text;
  else if (part == "levelMax") page->LevelMax = text;
  else if (part == "lockLevel") page->LockLevel = text;
  else if ((part == "mapIcon" || part == "monsterIcon") && !image)
    engine::log::Error("lobby page part {} (\"{}\") needs an Image", object.name(), part);
  else if (part == "mapIcon") page->MapIcon = image;
  else if (part == "monsterIcon") page->MonsterIcon = image;
  else engine::log::Error("lobby page part {}: unknown part \"{}\"", object.name(), part);
}

}  // namespace

void LobbyMenus::Install() {
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIChoicePage", &ReadChoicePage);
  engine::UITemplates::RegisterComponent("ChoicePagePart", &ReadChoicePagePart);
  engine::UITemplates::RegisterComponent("Navigation", [](engine::GameObject& o, const json&, const Resolve&) {
    o.AddComponent<Navigation>().MenuID = MenuId::MenuNavigation;
  });
  engine::UITemplates::RegisterComponent("NavigationPart", &ReadPart);
  MenuEquipBag::RegisterTemplateReaders();

  StartupHooks::InitMyPlayer = &PlayerManager::InitMyPlayer;
  StartupHooks::GameResume = [](UIMenuBase& lobby) {
    if (auto* page = dynamic_cast<UIChoicePage*>(&lobby)) page->GameResume();
    else engine::log::Error("the lobby menu is not a lobby page; the saved run cannot be resumed");
  };
}
