/*
 * Connects the lobby's menus to the template system and to the rest of the game. Install registers
 * the component readers and fills in the callbacks through which the shop, the navigation bar, the
 * rewards and the start-up reach one another. While a template is built, the page reader creates
 * the UIChoicePage, and the part reader then looks for that page among an object's parents and
 * stores the object in one of its fields or wires its click. Template mistakes are logged and the
 * part is skipped, so the rest of the page still loads.
 */
#include "meta/LobbyMenus.h"

#include <nlohmann/json.hpp>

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
#include "meta/NavigationMenus.h"
#include "meta/PassMenus.h"
#include "meta/MenuEquipBag.h"
#include "meta/MenuDailyTask.h"
#include "meta/MenuNewPlayerTask.h"
#include "meta/MissionData_SO.h"
#include "meta/CharacterMenus.h"
#include "meta/ChoicePageRewards.h"
#include "meta/MenuTeachDialog.h"
#include "meta/LobbyRewards.h"
#include "meta/MenuShop.h"
#include "meta/Navigation.h"
#include "meta/UIChoicePage.h"
#include "run/PlayerManager.h"

namespace {

using json = nlohmann::json;
using Resolve = engine::UITemplates::Resolve;

std::string Str(const json& j, const char* key) { return menu_template::StringField(j, key); }

// A missing key gives an empty list without a message, while a value that is not an array is
// logged as an error.
std::vector<std::shared_ptr<const engine::Sprite>> Sprites(const json& j, const char* key) {
  std::vector<std::shared_ptr<const engine::Sprite>> out;
  const auto it = j.find(key);
  if (it == j.end()) return out;
  if (!it->is_array()) {
    engine::log::Error("lobby page template: \"{}\" is not a list of sprite names", key);
    return out;
  }
  // An entry that is not a string becomes a null sprite instead of being dropped, so the entries
  // after it keep their index.
  for (const json& name : *it) out.push_back(name.is_string() ? engine::SpriteLibrary::Get(name.get<std::string>()) : nullptr);
  return out;
}

// Has to run before the readers of the page's parts, which search their parents for the component
// added here.
void ReadChoicePage(engine::GameObject& object, const json& j, const Resolve&) {
  UIChoicePage& page = object.AddComponent<UIChoicePage>();
  page.MenuID = MenuId::MenuChoicePage;
  page.SpMapIcons = Sprites(j, "mapIcons");
  page.SpMonsterIcons = Sprites(j, "monsterIcons");
}

// Ties a button to a page method chosen by the action's name. "Start" has no entry in the table:
// its handler stays null, and the click callback takes null to mean GameStart. For that reason the
// check below lets a null handler pass for "Start" alone; a misspelt action such as "Strat" is
// logged and not wired.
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
  // Static, so its address is the same on every call and remains valid after the function has
  // returned, as the delegate needs if it keeps the pointer.
  static const char key = 0;
  engine::Ref<UIChoicePage> weak(&page);
  button->onClick() += engine::Event<>::DelegateType::Lambda(&page, &key, [weak, handler] {
    // The page may be gone by the time of the click, so the Ref is tested before either call.
    if (!weak) return;
    if (handler) (weak.get()->*handler)();
    else weak->GameStart();
  }, &page);
}

// An object is either a button, by "action", or a named part, by "part". The action is looked at
// first, and when it is present "part" is not read.
void ReadChoicePagePart(engine::GameObject& object, const json& j, const Resolve&) {
  UIChoicePage* page = object.GetComponentInParent<UIChoicePage>();
  if (!page) {
    engine::log::Error("lobby page part {} lies outside the lobby page", object.name());
    return;
  }
  if (const std::string action = Str(j, "action"); !action.empty()) return ChoicePageClick(object, *page, action);
  const std::string part = Str(j, "part");
  // Text and Image are fetched once and may be null. In the chain below, the branches that report
  // a missing component stand before those that assign it; with the order reversed, a null would
  // be stored without a message.
  engine::Text* text = object.GetComponent<engine::Text>();
  engine::UIImage* image = object.GetComponent<engine::UIImage>();
  // Several objects can be start buttons, and each is added to the list. The other parts have a
  // single slot, so a later object with the same name replaces the earlier one.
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

// Has to run before a template that uses these component names is built. The callbacks look up
// their targets when called, not here, so the bar and the mission data need not exist yet.
void LobbyMenus::Install() {
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent("UIChoicePage", &ReadChoicePage);
  engine::UITemplates::RegisterComponent("ChoicePagePart", &ReadChoicePagePart);
  NavigationMenus::RegisterTemplateReaders();
  PassMenus::RegisterTemplateReaders();
  MenuEquipBag::RegisterTemplateReaders();
  MenuDailyTask::RegisterTemplateReaders();
  MenuNewPlayerTask::RegisterTemplateReaders();
  // Does nothing while there is no navigation bar.
  LobbyRewards::onRoundRewardClaimed = [] { if (Navigation* bar = Navigation::ins()) bar->ChangeBattleRedPoint(); };
  // The lobby page's task buttons show a red point while a task waits to be claimed.
  ChoicePageRewards::dailyTaskClaimable = [] {
    // Without mission data the answer is false, so no red point is asked for.
    const MissionData_SO* missions = MissionData_SO::Instance();
    return missions && missions->HasClaimableDaily();
  };
  ChoicePageRewards::newPlayerTaskClaimable = [] {
    const MissionData_SO* missions = MissionData_SO::Instance();
    return missions && missions->HasClaimableNewPlayer();
  };
  CharacterMenus::RegisterTemplateReaders();
  ChoicePageRewards::RegisterTemplateReaders();
  MenuTeachDialog::RegisterTemplateReaders();
  MenuShop::RegisterTemplateReaders();
  // The store and the bar keep each other's marks and scroll position current.
  MenuShop::ChangeShopRedPoint = [] { if (Navigation* bar = Navigation::ins()) bar->ChangeShopRedPoint(); };
  MenuShop::ChangeBagRedPoint = [] { if (Navigation* bar = Navigation::ins()) bar->ChangeBagRedPoint(); };
  // The bar passes a plain UIMenuBase. The cast picks out the shop, and another kind of menu is
  // ignored.
  Navigation::setShopContentPos = [](UIMenuBase& shop, float posH) {
    if (auto* store = dynamic_cast<MenuShop*>(&shop)) store->SetContentPos(posH);
  };

  StartupHooks::InitMyPlayer = &PlayerManager::InitMyPlayer;
  // Unlike the scroll callback above, a wrong menu type is logged as an error here, because the
  // player's saved run would otherwise fail to resume without a trace.
  StartupHooks::GameResume = [](UIMenuBase& lobby) {
    if (auto* page = dynamic_cast<UIChoicePage*>(&lobby)) page->GameResume();
    else engine::log::Error("the lobby menu is not a lobby page; the saved run cannot be resumed");
  };
}
