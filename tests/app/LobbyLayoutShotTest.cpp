// Every page of the lobby as the game opens it, in English and in Chinese, drawn at the phone's
// 640x1136 and checked over its UI tree: no two labelled controls overlap and no text runs outside
// its box (LayoutCheck.h). The pages: the four tabs under the navigation bar (whose Start and
// Rebuild belong to the lobby page alone), the menus the lobby page opens, the store's box panels
// and every page of the lobby's tutorial. The screenshots are written to the temporary folder
// (kept when KEEP_SHOTS is set).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/KeyValueStore.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupHooks.h"
#include "framework/UIManagers.h"
#include "meta/MenuShop.h"
#include "meta/Navigation.h"
#include "meta/TeachManager.h"
#include "meta/UIChoicePage.h"
#include "meta/UITeach.h"
#include "tests/app/AppFixture.h"
#include "tests/app/LayoutCheck.h"

namespace {

class LobbyLayoutShotTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    CurrentSettings::systemLanguage = nullptr;
    AppTest::TearDown();
  }
  // The built-in configuration with the tutorial on or off.
  static void Teaching(bool on) {
    StartupHooks::ApplyConfig = [apply = StartupHooks::ApplyConfig, on](std::string_view text) {
      if (apply) apply(text);
      ClientStaticConfig config = ClientStaticConfig::Instance();
      config.EnableTeaching = on;
      ClientStaticConfig::SetInstance(config);
    };
  }
  // The game started in the test's language, up to the lobby.
  void StartInLobby(bool teaching = false) {
    const std::string language = GetParam();
    CurrentSettings::systemLanguage = [language] { return language; };
    Teaching(teaching);
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
    Frames(30);
  }
  static engine::GameObject* RootOf(MenuId id) {
    UIManagers* menus = UIManagers::Instance();
    UIMenuBase* menu = menus ? menus->GetMenu<UIMenuBase>(id) : nullptr;
    return menu ? &menu->gameObject() : nullptr;
  }
  static bool Shown(MenuId id) {
    engine::GameObject* root = RootOf(id);
    return root && root->activeInHierarchy();
  }
  static bool StartShown() {
    Navigation* bar = Navigation::ins();
    if (!bar || bar->LobbyBtns.empty()) return false;
    for (engine::GameObject* button : bar->LobbyBtns)
      if (!button->activeInHierarchy()) return false;
    return true;
  }
  // Draws the screen into lobby_<name>_<language>.png and checks what `roots` show.
  static void ExpectFits(const std::string& name, const std::vector<engine::GameObject*>& roots) {
    const std::string file = "lobby_" + name + "_" + GetParam() + "_" + std::to_string(::getpid()) + ".png";
    const std::string path = (std::filesystem::temp_directory_path() / file).string();
    engine::OffscreenTarget target(640, 1136);
    if (target.valid()) {
      engine::RenderSystem::Install();
      target.renderer().RequestScreenshot(path);
    }
    Frames(1);
    if (target.valid() && !std::getenv("KEEP_SHOTS")) std::filesystem::remove(path);
    for (engine::GameObject* root : roots) ASSERT_TRUE(root && root->activeInHierarchy()) << name;
    const layoutcheck::Checker check(roots, {0.f, 0.f, 640.f, 1136.f});
    EXPECT_GT(check.controlCount(), 0u) << name;
    for (const std::string& fault : check.Faults()) ADD_FAILURE() << name << ": " << fault;
  }
  static void ExpectFits(const std::string& name, std::vector<MenuId> ids) {
    std::vector<engine::GameObject*> roots;
    for (MenuId id : ids) {
      ASSERT_TRUE(Shown(id)) << name << ": " << MenuIdName(id) << " is not shown";
      roots.push_back(RootOf(id));
    }
    ExpectFits(name, roots);
  }
};

struct TabCase {
  const char* name;
  int tab;
  MenuId page;
};

// The four pages of the navigation bar, each with the bar over it; the bar's Start and Rebuild
// show over the lobby page only.
TEST_P(LobbyLayoutShotTest, EveryTabPageFitsUnderTheBar) {
  StartInLobby();
  EXPECT_TRUE(StartShown()) << "the lobby page shows the bar's Start and Rebuild";
  const TabCase cases[] = {
      {"store", Navigation::kStoreTab, MenuId::MenuShop},
      {"bag", Navigation::kBagTab, MenuId::MenuEquipBag},
      {"activities", Navigation::kActivitiesTab, MenuId::MenuActivities},
      {"lobby", Navigation::kLobbyTab, MenuId::MenuChoicePage},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    Navigation* bar = Navigation::ins();
    ASSERT_NE(bar, nullptr);
    bar->OnClickBtns(c.tab);
    ASSERT_TRUE(Settle([&] {
      UIMenuBase* top = UIManagers::Instance()->GetTopMenu();
      return top && top->MenuID == c.page && Shown(c.page);
    })) << c.name << " does not open";
    Frames(40);  // past the opening animations
    EXPECT_EQ(StartShown(), c.page == MenuId::MenuChoicePage) << c.name;
    ExpectFits(c.name, {c.page, MenuId::MenuNavigation});
  }
}

struct MenuCase {
  const char* name;
  MenuId menu;
  bool overlay;  // added over the lobby; else pushed, as the lobby's buttons do
};

// The menus the lobby page opens: the character and equipment pages (under the bar), the task
// lists and the stamina purchase (over everything).
TEST_P(LobbyLayoutShotTest, EveryMenuOfTheLobbyFits) {
  StartInLobby();
  const MenuCase cases[] = {
      {"character", MenuId::MenuLevelUp, false},
      {"equipment", MenuId::MenuWeapon, false},
      {"daily_tasks", MenuId::MenuDailyTask, true},
      {"new_player_tasks", MenuId::MenuNewPlayerTask, true},
      {"stamina", MenuId::MenuBuyStrength, true},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    UIManagers* menus = UIManagers::Instance();
    if (c.overlay) menus->AddOverlayMenu<UIMenuBase>(c.menu);
    else menus->PushMenu<UIMenuBase>(c.menu);
    ASSERT_TRUE(Settle([&] { return Shown(c.menu); })) << c.name << " does not open";
    Frames(40);
    if (c.overlay) {
      ExpectFits(c.name, {c.menu});
      menus->RemoveOverlayMenu(menus->GetMenu<UIMenuBase>(c.menu), true);
    } else {
      EXPECT_FALSE(StartShown()) << c.name << " lies under the bar's Start";
      ExpectFits(c.name, {c.menu, MenuId::MenuNavigation});
      menus->PopMenu(true);
    }
    Frames(5);
  }
}

// The store's box panel (its preview cells) and box level page (each row's draws) over the store.
TEST_P(LobbyLayoutShotTest, TheStoreBoxPanelsFit) {
  StartInLobby();
  Navigation::ins()->OnClickBtns(Navigation::kStoreTab);
  ASSERT_TRUE(Settle([] { return Shown(MenuId::MenuShop); }));
  Frames(40);
  MenuShop* shop = UIManagers::Instance()->GetMenu<MenuShop>(MenuId::MenuShop);
  ASSERT_NE(shop, nullptr);
  for (int box = 0; box < 2; ++box) {
    shop->OnClickBox(box);
    Frames(2);
    ExpectFits("box" + std::to_string(box + 1), std::vector<engine::GameObject*>{shop->BoxReward.get()});
    shop->BoxReward->SetActive(false);
  }
  shop->OnClickBoxLv();
  Frames(2);
  ExpectFits("box_levels", std::vector<engine::GameObject*>{shop->ShowBoxLevel.get()});
}

// Every page and text of the lobby's tutorial overlay, as a new player sees them.
TEST_P(LobbyLayoutShotTest, EveryTutorialPageFits) {
  StartInLobby(true);
  ASSERT_NE(TeachManager::ins, nullptr);
  ASSERT_TRUE(Settle([] { return TeachManager::ins->TeachUIInstance.get() != nullptr; })) << "the tutorial shows no page";
  UITeach& overlay = *TeachManager::ins->TeachUIInstance;
  for (size_t step = 0; step < overlay.Steps.size(); ++step) {
    overlay.SetStep(static_cast<int>(step));
    for (size_t text = 0; text < std::max<size_t>(overlay.Steps[step].Texts.size(), 1); ++text) {
      overlay.SetChangeText(static_cast<int>(text));
      Frames(20);
      ExpectFits("tutorial_" + std::to_string(step) + "_" + std::to_string(text),
                 std::vector<engine::GameObject*>{&overlay.gameObject()});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyLayoutShotTest, ::testing::Values("English", "ChineseSimplified"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
