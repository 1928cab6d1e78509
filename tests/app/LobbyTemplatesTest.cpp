// Every menu identifier has a template under its name, carrying a menu registered under that
// identifier; the lobby's and the plain menus' texts are translated (the toast and ad tips menus
// check their own).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "framework/MenuSettings.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIMenuToast.h"
#include "tests/app/AppFixture.h"

namespace {

constexpr int kMenuCount = 35;

class LobbyTemplatesTest : public AppTest {
 protected:
  // The template of `id` built in the active scene; null when it is missing.
  static engine::GameObject* Build(MenuId id) {
    const engine::Prefab* prefab = engine::UITemplates::Find(std::string(MenuIdName(id)) + ".prefab");
    return prefab ? &engine::Instantiate(*prefab) : nullptr;
  }
  static std::set<std::string> TermsOf(const engine::GameObject& object) {
    std::vector<engine::LocalizedText*> texts;
    object.GetComponentsInChildren(texts, true);
    std::set<std::string> terms;
    for (const engine::LocalizedText* t : texts) terms.insert(t->term());
    return terms;
  }
};

TEST_F(LobbyTemplatesTest, EveryMenuHasATemplateCarryingItsIdentifier) {
  // The identifier list ends where its names do.
  EXPECT_FALSE(MenuIdName(static_cast<MenuId>(kMenuCount - 1)).empty());
  EXPECT_TRUE(MenuIdName(static_cast<MenuId>(kMenuCount)).empty());

  // Menus whose class the game's code asks the manager for.
  const std::map<MenuId, std::function<bool(UIMenuBase*)>> classes = {
      {MenuId::MenuChoicePage, [](UIMenuBase* m) { return dynamic_cast<UIChoicePage*>(m) != nullptr; }},
      {MenuId::MenuNavigation, [](UIMenuBase* m) { return dynamic_cast<Navigation*>(m) != nullptr; }},
      {MenuId::MenuSettings, [](UIMenuBase* m) { return dynamic_cast<MenuSettings*>(m) != nullptr; }},
      {MenuId::MenuToast, [](UIMenuBase* m) { return dynamic_cast<UIMenuToast*>(m) != nullptr; }},
  };
  AddMenuManager();  // as in the game, the manager is there before any menu loads
  std::set<std::string> terms;
  for (int i = 0; i < kMenuCount; ++i) {
    const MenuId id = static_cast<MenuId>(i);
    SCOPED_TRACE(std::string(MenuIdName(id)));
    engine::GameObject* object = Build(id);
    ASSERT_NE(object, nullptr) << "no template";
    UIMenuBase* menu = object->GetComponentInChildren<UIMenuBase>(true);
    ASSERT_NE(menu, nullptr) << "no menu on the template";
    EXPECT_EQ(menu->MenuID, id);
    if (const auto it = classes.find(id); it != classes.end()) {
      EXPECT_TRUE(it->second(menu)) << "wrong menu class";
    }
    if (id != MenuId::MenuToast && id != MenuId::MenuAdTips) terms.merge(TermsOf(*object));
    engine::Destroy(object);
  }
  Frames(1);

  for (const char* language : {"en", "zh-CN", "zh-TW"}) {
    SCOPED_TRACE(language);
    std::ifstream file(std::string(GAME_ASSETS_DIR) + "/Localization/" + language + ".json");
    const nlohmann::json texts = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(texts.is_object());
    for (const std::string& term : terms) EXPECT_TRUE(texts.contains(term)) << term << " has no text";
  }
}

TEST_F(LobbyTemplatesTest, AMenuTemplateNamingNoMenuIsRefused) {
  EXPECT_EQ(MenuTemplateReaders::MenuIdFromName("MenuShop"), MenuId::MenuShop);
  EXPECT_EQ(MenuTemplateReaders::MenuIdFromName("MenuBuyStrength"), MenuId::MenuBuyStrength);
  EXPECT_EQ(MenuTemplateReaders::MenuIdFromName("None"), std::nullopt);
  EXPECT_EQ(MenuTemplateReaders::MenuIdFromName("MenuShops"), std::nullopt);

  LogCapture log;
  const auto prefab = engine::UITemplates::FromJson(
      R"({"name": "Odd", "components": [{"type": "UIMenuBase", "MenuID": "MenuShops"}],
          "children": [{"name": "Close", "components": [{"type": "MenuClose"}]}]})",
      "Odd");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject& object = engine::Instantiate(*prefab);
  ASSERT_NE(object.GetComponent<UIMenuBase>(), nullptr);
  EXPECT_EQ(object.GetComponent<UIMenuBase>()->MenuID, MenuId::None) << "never registered under a wrong identifier";
  EXPECT_TRUE(log.Contains("names no menu"));
  EXPECT_TRUE(log.Contains("needs a Button"));
}

// A plain menu's close button closes that menu, whether it was pushed or added as an overlay.
TEST_F(LobbyTemplatesTest, CloseButtonsCloseTheirMenu) {
  UIManagers& menus = AddMenuManager();
  // Screens that stay until the game moves on (the store is a tab of the navigation bar), menus
  // built in code with tests of their own, and the run's reward pages, which are left only by
  // taking the reward, the pause menu, left only by its own exits (a plain close would leave the
  // run paused), and the tutorial dialog, left by its OK (a plain close would drop the pages after
  // it), and the real-name dialog, left only by a verification or by quitting the game; every other
  // plain menu has a close button.
  const std::set<MenuId> withoutClose = {MenuId::MenuUI,         MenuId::MenuChoicePage, MenuId::MenuNavigation,
                                         MenuId::MenuSettings,   MenuId::UIGamePlayerUI, MenuId::MenuGame,
                                         MenuId::MenuPropertyAddition, MenuId::MenuSelectProp,
                                         MenuId::MenuWeaponInfo, MenuId::MenuGameOver, MenuId::UIGameReward,
                                         MenuId::MenuPause, MenuId::UIWarehouse, MenuId::MenuShop,
                                         MenuId::MenuDialog,     MenuId::MenuRealName};
  for (int i = 0; i < kMenuCount; ++i) {
    const MenuId id = static_cast<MenuId>(i);
    if (id == MenuId::MenuToast || id == MenuId::MenuAdTips) continue;  // their buttons have their own tests
    for (const bool overlay : {false, true}) {
      SCOPED_TRACE(std::string(MenuIdName(id)) + (overlay ? " as overlay" : " pushed"));
      UIMenuBase* shown = nullptr;
      auto keep = [&shown](UIMenuBase* m) { shown = m; };
      if (overlay) menus.AddOverlayMenu<UIMenuBase>(id, keep);
      else menus.PushMenu<UIMenuBase>(id, keep);
      ASSERT_TRUE(Settle([&] { return shown != nullptr; }));
      engine::Transform* close = shown->transform().Find("Wrapper/Close");
      EXPECT_EQ(close != nullptr, !withoutClose.contains(id));
      if (close) {
        ASSERT_NE(close->gameObject().GetComponent<engine::Button>(), nullptr);
        close->gameObject().GetComponent<engine::Button>()->Press();
      } else {
        shown->UIResponse_Close();
      }
      EXPECT_FALSE(menus.IsMenu(shown));
      EXPECT_FALSE(menus.IsOverlayMenu(shown));
    }
  }
}

}  // namespace
