// The lobby as the start-up opens it: the navigation bar's tabs, counters and buttons under real
// touches, and the lobby page resuming a saved run.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/InitGame.h"
#include "framework/MenuSettings.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/UIMenuToast.h"
#include "framework/UISelectButton.h"
#include "meta/LobbyMenus.h"
#include "platform/AnalyticsLog.h"
#include "tests/app/AppFixture.h"

namespace {

class LobbyMenusTest : public AppTest {
 protected:
  void OpenLobby() {
    AddMenuManager();
    // The settings read the profile (the game's language among them) before the first frame, as
    // the start-up does.
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    // Open: the page in the stack, the bar over it (a resume question may come above both).
    ASSERT_TRUE(Settle([] {
      UIManagers* menus = UIManagers::Instance();
      return menus->IsMenu(menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage)) &&
             menus->IsOverlayMenu(menus->GetMenu<Navigation>(MenuId::MenuNavigation));
    }));
    bar = Navigation::ins();
    ASSERT_NE(bar, nullptr);
  }
  // The identifier of the stacked menu that is shown (pushing hides the one below).
  static MenuId TopId() {
    UIManagers* menus = UIManagers::Instance();
    for (int i = 0; !MenuIdName(static_cast<MenuId>(i)).empty(); ++i) {
      UIMenuBase* m = menus->GetMenu<UIMenuBase>(static_cast<MenuId>(i));
      if (m && menus->IsMenu(m) && m->gameObject().activeSelf()) return m->MenuID;
    }
    return MenuId::None;
  }
  engine::Color TabColour(int tab) const { return bar->MenuBtns[static_cast<size_t>(tab - 1)]->bg->color(); }
  // Escape (Back on a phone): pressed in the next frame, released in the one after.
  static void PressEscape() {
    engine::InputScript script;
    script.KeyTap(engine::Time::frameCount() + 1, engine::Key::Escape);
    Play(script, 2);
  }
  // Opens the settings dialog by its button on the bar.
  MenuSettings* OpenSettings() {
    UIManagers* menus = UIManagers::Instance();
    Tap({579.f, 1096.f});
    if (!Settle([&] { return dynamic_cast<MenuSettings*>(menus->GetCurrentMenu()) != nullptr; })) return nullptr;
    Frames(20);  // the pop-in is over
    return dynamic_cast<MenuSettings*>(menus->GetCurrentMenu());
  }
  static engine::Rect RectOf(const engine::Component& c, const char* path) {
    engine::Transform* t = c.transform().Find(path);
    engine::RectTransform* rect = t ? engine::RectTransform::Find(*t) : nullptr;
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->WorldRect() : engine::Rect{};
  }

  Navigation* bar = nullptr;
};

TEST_F(LobbyMenusTest, TheBarShowsTheProfilesCurrenciesAndFollowsTheirChanges) {
  PlayerSave& save = SaveManager::Instance()->state;
  save.GoldsNumber = 1234;
  save.DiamondNumber = 56;
  save.StrengthNumber = 20;
  SaveManager::Instance()->StrengthCD = 125;
  OpenLobby();
  Frames(1);
  EXPECT_EQ(bar->TxtGolds->text(), "1234");
  EXPECT_EQ(bar->TxtDiamond->text(), "56");
  EXPECT_EQ(bar->TxtStrength->text(), "20");
  EXPECT_TRUE(bar->TxtStrengthCD->gameObject().activeSelf()) << "below 30 stamina the countdown shows";
  // The countdown runs on; it shows minutes and seconds of what is left.
  const int32_t left = SaveManager::Instance()->StrengthCD;
  EXPECT_GT(left, 100);
  EXPECT_EQ(bar->TxtStrengthCD->text(), fmt::format("{:02}:{:02}", left / 60, left % 60));

  CurrentSettings* settings = CurrentSettings::Instance();
  settings->UpdateGolds(100);
  settings->UpdateCurrency(-6);
  settings->UpdateStrength(15, true);
  EXPECT_EQ(bar->TxtGolds->text(), "1334");
  EXPECT_EQ(bar->TxtDiamond->text(), "50");
  EXPECT_EQ(bar->TxtStrength->text(), "35");
  EXPECT_FALSE(bar->TxtStrengthCD->gameObject().activeSelf());
}

// Each touch on the bar, in order, and what is shown after it.
TEST_F(LobbyMenusTest, TabsAndButtonsAnswerTouches) {
  OpenLobby();
  const engine::Color normal = TabColour(1), selected = TabColour(2);
  EXPECT_EQ(bar->CurrentTab, Navigation::kLobbyTab);
  EXPECT_NE(normal, selected);

  struct Step {
    const char* what;
    engine::Vec2 at;      // reference pixels
    int tab;              // the bar's tab afterwards
    MenuId top;           // the menu shown under the bar
    MenuId overlayAbove;  // an overlay above the bar, or None
  };
  const std::vector<Step> steps = {
      {"store tab", {80.f, 56.f}, Navigation::kStoreTab, MenuId::MenuShop, MenuId::None},
      {"store tab again: nothing", {80.f, 56.f}, Navigation::kStoreTab, MenuId::MenuShop, MenuId::None},
      {"equipment bag tab", {400.f, 56.f}, Navigation::kBagTab, MenuId::MenuEquipBag, MenuId::None},
      {"activities tab", {560.f, 56.f}, Navigation::kActivitiesTab, MenuId::MenuActivities, MenuId::None},
      {"lobby tab", {240.f, 56.f}, Navigation::kLobbyTab, MenuId::MenuChoicePage, MenuId::None},
      {"stamina counter", {90.f, 1096.f}, Navigation::kLobbyTab, MenuId::MenuChoicePage, MenuId::MenuBuyStrength},
  };
  UIManagers* menus = UIManagers::Instance();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Tap(s.at);
    ASSERT_TRUE(Settle([&] { return TopId() == s.top; })) << "shown: " << MenuIdName(TopId());
    EXPECT_EQ(bar->CurrentTab, s.tab);
    for (int tab = 1; tab <= 4; ++tab) EXPECT_EQ(TabColour(tab), tab == s.tab ? selected : normal) << "tab " << tab;
    if (s.overlayAbove == MenuId::None) {
      EXPECT_EQ(menus->GetCurrentMenu(), bar);
    } else {
      ASSERT_TRUE(Settle([&] { return menus->GetCurrentMenu() != bar; }));
      EXPECT_EQ(menus->GetCurrentMenu()->MenuID, s.overlayAbove);
    }
  }
  menus->GetCurrentMenu()->UIResponse_Close();
  ASSERT_EQ(menus->GetCurrentMenu(), bar);

  // Settings: the settings menu over the bar.
  Tap({579.f, 1096.f});
  ASSERT_TRUE(Settle([&] { return menus->GetCurrentMenu() != bar; }));
  EXPECT_NE(dynamic_cast<MenuSettings*>(menus->GetCurrentMenu()), nullptr);
  menus->GetCurrentMenu()->UIResponse_Close();

  // Inside an activity the tabs give way to a back button, which returns to the activities.
  bar->OnClickBtns(Navigation::kInActivityTab);
  EXPECT_FALSE(bar->BtsParent->activeSelf());
  EXPECT_TRUE(bar->BtnBack->activeSelf());
  Tap({100.f, 56.f});
  ASSERT_TRUE(Settle([&] { return TopId() == MenuId::MenuActivities; }));
  EXPECT_EQ(bar->CurrentTab, Navigation::kActivitiesTab);
  EXPECT_TRUE(bar->BtsParent->activeSelf());
  EXPECT_FALSE(bar->BtnBack->activeSelf());
}

// The settings dialog goes away as a dialog should, and while it is open the bar under it takes
// no touches.
TEST_F(LobbyMenusTest, TheSettingsDialogClosesByItsButtonATapOutsideAndEscape) {
  OpenLobby();
  UIManagers* menus = UIManagers::Instance();
  struct Way {
    const char* what;
    std::function<void(MenuSettings&)> close;
  };
  const std::vector<Way> ways = {
      {"its close button", [&](MenuSettings&) { Tap({519.f, 890.f}); }},
      {"a tap outside it", [&](MenuSettings&) { Tap({320.f, 160.f}); }},
      {"the settings button again", [&](MenuSettings&) { Tap({579.f, 1096.f}); }},
      {"the store tab under it", [&](MenuSettings&) { Tap({80.f, 56.f}); }},
      {"Escape or Back", [&](MenuSettings&) { PressEscape(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    MenuSettings* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // A tap inside the dialog keeps it.
    Tap({320.f, 368.f});
    Frames(3);
    ASSERT_EQ(menus->GetCurrentMenu(), settings);
    way.close(*settings);
    ASSERT_TRUE(Settle([&] { return menus->GetCurrentMenu() == bar; }));
    EXPECT_FALSE(menus->IsOverlayMenu(settings));
    EXPECT_FALSE(settings->gameObject().activeInHierarchy());
    Frames(3);
    EXPECT_EQ(menus->GetCurrentMenu(), bar) << "closed, not closed and opened again";
    EXPECT_EQ(bar->CurrentTab, Navigation::kLobbyTab);
    EXPECT_EQ(TopId(), MenuId::MenuChoicePage);
  }
  // Escape with nothing dismissible open leaves the lobby as it is.
  PressEscape();
  Frames(2);
  EXPECT_TRUE(LobbyShown());
}

// The list of languages opens inside the dialog, clear of both strips of the bar, and scrolls
// from its first entry to its last.
TEST_F(LobbyMenusTest, TheLanguageListFitsTheDialogAndScrolls) {
  OpenLobby();
  MenuSettings* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  engine::Dropdown* dropdown = settings->languageSettings;
  Tap({320.f, 794.f});
  ASSERT_TRUE(Settle([&] { return dropdown->IsExpanded(); }));
  engine::RectTransform* first = dropdown->ItemRow(0);
  engine::RectTransform* last = dropdown->ItemRow(static_cast<int>(MenuSettings::LanguageDic.size()) - 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  engine::Transform* listObject = first->transform().parent()->parent();
  const engine::Rect list = engine::RectTransform::Find(*listObject)->WorldRect();
  const engine::Rect dialog = RectOf(*settings, "Wrapper");
  const engine::Rect header = RectOf(*settings, "Wrapper/Header");
  const float barTop = RectOf(*bar, "Bottom").yMax(), currenciesBottom = RectOf(*bar, "Top").y;
  EXPECT_GE(list.y, dialog.y);
  EXPECT_LE(list.yMax(), header.y) << "below the header";
  EXPECT_GE(list.x, dialog.x);
  EXPECT_LE(list.xMax(), dialog.xMax());
  EXPECT_GT(dialog.y, barTop) << "clear of the tabs";
  EXPECT_LT(dialog.yMax(), currenciesBottom) << "clear of the counters";

  auto* scroll = listObject->gameObject().GetComponent<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  ASSERT_GT(scroll->content()->WorldRect().height, list.height) << "more entries than room: it scrolls";
  scroll->SetVerticalNormalizedPosition(1.f);
  Frames(1);
  EXPECT_NEAR(first->WorldRect().yMax(), list.yMax(), 0.5f) << "the first entry whole at the top";
  scroll->SetVerticalNormalizedPosition(0.f);
  Frames(1);
  EXPECT_NEAR(last->WorldRect().y, list.y, 0.5f) << "the last entry whole at the bottom";
  // The last entry can be chosen where it shows.
  Tap(last->WorldRect().center());
  ASSERT_TRUE(Settle([&] { return !dropdown->IsExpanded(); }));
  EXPECT_EQ(dropdown->value(), static_cast<int>(MenuSettings::LanguageDic.size()) - 1);
  EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, MenuSettings::LanguageDic.back().code);
}

// Closing a page opened from the bar gives the highlight back to the page below it, the lobby's
// in the end, and the closed page's tab opens it again.
TEST_F(LobbyMenusTest, ClosingAPageOfTheBarHighlightsThePageBelow) {
  OpenLobby();
  UIManagers* menus = UIManagers::Instance();
  const engine::Color normal = TabColour(1), selected = TabColour(2);
  auto expectTab = [&](int tab) {
    EXPECT_EQ(bar->CurrentTab, tab);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(TabColour(t), t == tab ? selected : normal) << "tab " << t;
  };
  auto close = [&](MenuId id) {
    ASSERT_EQ(menus->GetTopMenu()->MenuID, id);
    menus->PopMenu(true);
    Frames(2);
  };
  Tap({80.f, 56.f});
  ASSERT_TRUE(Settle([&] { return TopId() == MenuId::MenuShop; }));
  Tap({400.f, 56.f});
  ASSERT_TRUE(Settle([&] { return TopId() == MenuId::MenuEquipBag; }));
  expectTab(Navigation::kBagTab);
  close(MenuId::MenuEquipBag);
  EXPECT_EQ(TopId(), MenuId::MenuShop);
  expectTab(Navigation::kStoreTab);
  close(MenuId::MenuShop);
  EXPECT_EQ(TopId(), MenuId::MenuChoicePage);
  expectTab(Navigation::kLobbyTab);
  Tap({80.f, 56.f});
  ASSERT_TRUE(Settle([&] { return TopId() == MenuId::MenuShop; })) << "the store tab opens the store again";
  expectTab(Navigation::kStoreTab);
}

TEST_F(LobbyMenusTest, TheLobbyPageResumesTheSavedRun) {
  ASSERT_NE(GameData::Instance(), nullptr);
  ASSERT_GE(GameData::Instance()->AllCharacter.size(), 2u);
  struct Case {
    bool endless, mixed;
    const char* logged;
  };
  for (const Case& c : {Case{false, false, "Single_Normal_Normal"}, Case{true, false, "Single_EndLess_Normal"},
                        Case{false, true, "Single_Normal_MixRun"}}) {
    SCOPED_TRACE(c.logged);
    Prepare();
    UseJsonTemplates();
    std::vector<std::pair<std::string, std::string>> events;
    AnalyticsLog::Install([&](std::string_view name, std::string_view value) { events.emplace_back(name, value); });
    auto save = std::make_shared<GameSave>();
    save->IsEndLessRun = c.endless;
    save->IsMixRun = c.mixed;
    save->CurrentCharacterID = 1;
    ASSERT_TRUE(SaveManager::Instance()->SaveGameData(save));
    engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
    OpenLobby();
    UIManagers* menus = UIManagers::Instance();
    UIMenuToast* toast = nullptr;
    ASSERT_TRUE(Settle([&] {
      toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      return toast && menus->IsOverlayMenu(toast);
    })) << "the resume question";
    toast->onClickOK(0);

    EXPECT_EQ(SceneMgr::Instance()->target(), StartupScenes::kRunScene);
    EXPECT_EQ(PlayerManager::GetMyPlayer()->Character, GameData::Instance()->AllCharacter[1]);
    EXPECT_EQ(menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage)->SelectedCharacter,
              GameData::Instance()->AllCharacter[1]);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"LoadGame", c.logged}}));
    AnalyticsLog::Install(nullptr);
  }
}

TEST_F(LobbyMenusTest, ResumingWithoutASavedRunOrACharacterGoesOnSafely) {
  engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
  OpenLobby();
  UIChoicePage* page = UIManagers::Instance()->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
  LogCapture log;
  page->GameResume();
  EXPECT_TRUE(log.Contains("nothing to resume"));
  EXPECT_FALSE(SceneMgr::Instance()->switching());

  // A save naming a character the database lacks is put aside, not resumed.
  auto save = std::make_shared<GameSave>();
  save->CurrentCharacterID = 999;
  ASSERT_TRUE(SaveManager::Instance()->SaveGameData(save));
  const std::string stored = engine::Store().GetString(SaveManager::kRunKey);
  SaveManager::clock = [] { return int64_t{1'700'000'000}; };
  page->GameResume();
  SaveManager::clock = nullptr;
  EXPECT_TRUE(log.Contains("CurrentCharacterID[0] = 999"));
  EXPECT_EQ(PlayerManager::GetMyPlayer()->Character, page->SelectedCharacter) << "the lobby's character stays";
  EXPECT_FALSE(SceneMgr::Instance()->switching());
  EXPECT_EQ(SaveManager::Instance()->GameSaveData, nullptr);
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
  EXPECT_EQ(engine::Store().GetString("GameSave_unreadable_1700000000"), stored);
}

}  // namespace

// A question over the lobby takes the touches: the bar under it does not answer.
TEST_F(LobbyMenusTest, AToastOverTheLobbyTakesTheTouchesMeantForTheBar) {
  OpenLobby();
  UIManagers* menus = UIManagers::Instance();
  int oks = 0;
  menus->ShowToast(ToastKind::Tips3, "?", -1.f, [&] { ++oks; });
  ASSERT_TRUE(Settle([&] { return dynamic_cast<UIMenuToast*>(menus->GetCurrentMenu()) != nullptr; }));
  Tap({80.f, 56.f});  // where the store tab lies under the toast's backdrop
  Frames(5);
  EXPECT_EQ(bar->CurrentTab, Navigation::kLobbyTab);
  EXPECT_EQ(TopId(), MenuId::MenuChoicePage);
  EXPECT_EQ(oks, 0);
}

// Saved tower levels past their tables (an older or edited profile) are back on the tables when
// the lobby opens, and the profile keeps the clamped levels.
TEST_F(LobbyMenusTest, SavedTowerLevelsPastTheirTablesAreClampedAtTheFirstEntry) {
  const GameData* db = GameData::Instance();
  ASSERT_NE(db, nullptr);
  ASSERT_FALSE(db->HomeConfigs.empty());
  ASSERT_FALSE(db->MinerConfigs.empty());
  PlayerSave& save = SaveManager::Instance()->state;
  save.HomeLevels[0] = static_cast<int32_t>(db->HomeConfigs.size()) + 5;
  save.MinerLevels[1] = static_cast<int32_t>(db->MinerConfigs.size()) + 1;
  OpenLobby();
  EXPECT_EQ(save.HomeLevels[0], static_cast<int32_t>(db->HomeConfigs.size()) - 1);
  EXPECT_EQ(save.MinerLevels[1], static_cast<int32_t>(db->MinerConfigs.size()) - 1);
}
