/*
 * Drives the menu manager through its stack, its overlays, loading, the banner inset and the timed
 * ad, mostly by comparing the hooks that recording menus write into a shared journal. Take returns
 * the journal and empties it, so an expected list covers what happened since the previous Take,
 * and a bare Take throws away the lines of a preparation step. Menus load over several frames;
 * Push and Overlay wait for that, while direct calls to the manager show what happens before a
 * menu is there. Tests that loop over rows rebuild the whole fixture for each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/EventCenter.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuToast.h"
#include "tests/framework/UIManagersFixture.h"

namespace {

using Journal = std::vector<std::string>;

class UIManagersTest : public StackedMenuTest {
 protected:
  // Looks at the whole parent chain, so a menu under a hidden parent counts as hidden too; null
  // counts as not shown.
  static bool Shown(const UIMenuBase* menu) { return menu && menu->gameObject().activeInHierarchy(); }
};

TEST_F(UIManagersTest, TheStackCallsItsMenusHooksInOrder) {
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuUI.Setup", "MenuUI.Load", "MenuUI.Init"}));

  // The lobby is suspended only after the shop has loaded, so it keeps running during the wait.
  RecordingMenu* shop = Push(MenuId::MenuShop);
  // Set up when it is made, then pushed.
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuShop.Setup", "MenuShop.Load", "MenuUI.Suspend", "MenuShop.Init"}));
  EXPECT_FALSE(Shown(lobby)) << "hidden by the push";
  EXPECT_TRUE(Shown(shop));
  EXPECT_EQ(manager->GetCurrentMenu(), shop);

  // A loaded menu is pushed at once, its completion runs and it is returned.
  RecordingMenu* completed = nullptr;
  RecordingMenu* pause = manager->PushMenu<RecordingMenu>(MenuId::MenuPause, [&](RecordingMenu* m) { completed = m; });
  EXPECT_EQ(pause, nullptr) << "not loaded yet";
  pause = Loaded<RecordingMenu>(MenuId::MenuPause);
  EXPECT_EQ(completed, pause);
  RecordingMenu::Take();
  // Brings the shop back on top without unloading the pause menu. The journal checked below
  // therefore spans this pop and the next push, and holds no second Setup or Load.
  manager->PopMenu(true);
  completed = nullptr;
  EXPECT_EQ(manager->PushMenu<RecordingMenu>(MenuId::MenuPause, [&](RecordingMenu* m) { completed = m; }), pause);
  EXPECT_EQ(completed, pause);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuPause.Cleanup", "MenuShop.Resume", "MenuShop.Suspend", "MenuPause.Init"}));

  // Pushing without hiding keeps the one below shown.
  manager->PopMenu(true);
  manager->PushMenu(pause, false);
  EXPECT_TRUE(Shown(shop));
  EXPECT_TRUE(Shown(pause));
  RecordingMenu::Take();

  // Without the resume flag the shop below gets no hook, although it becomes the top of the stack
  // again.
  manager->PopMenu(false);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuPause.Cleanup"})) << "no resume asked";
  manager->PopMenu(true);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuShop.Cleanup", "MenuUI.Resume"}));
  EXPECT_TRUE(Shown(lobby));
  // Nothing lies below the lobby, so the flag has no menu to resume and the journal holds its
  // Cleanup alone.
  manager->PopMenu(true);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuUI.Cleanup"}));
  EXPECT_EQ(manager->GetNumMenusInStack(), 0);
  EXPECT_EQ(manager->GetCurrentMenu(), nullptr) << "the last pop leaves no current menu";

  LogCapture log;
  // Popping an empty stack is logged and calls no hook.
  manager->PopMenu(true);
  EXPECT_TRUE(log.Contains("No menus in the stack to pop!"));
  EXPECT_TRUE(RecordingMenu::Take().empty());
}

TEST_F(UIManagersTest, AnOverlaySuspendsTheOverlayBeforeItButNotTheStack) {
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  // The journal has no "MenuUI.Suspend": an overlay leaves the stack's menu running and visible
  // beneath it.
  RecordingMenu* gift = Overlay(MenuId::MenuGift);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuUI.Setup", "MenuUI.Load", "MenuUI.Init", "MenuGift.Setup",
                                            "MenuGift.Load", "MenuGift.Init"}));
  RecordingMenu* daily = Overlay(MenuId::MenuDailyTask);
  EXPECT_EQ(RecordingMenu::Take(),
            (Journal{"MenuDailyTask.Setup", "MenuDailyTask.Load", "MenuGift.Suspend", "MenuDailyTask.Init"}));
  EXPECT_TRUE(Shown(lobby) && Shown(gift) && Shown(daily));
  EXPECT_EQ(manager->GetCurrentMenu(), daily);
  EXPECT_TRUE(manager->IsOverlayMenu(MenuId::MenuGift));
  EXPECT_FALSE(manager->IsOverlayMenu(MenuId::MenuUI));
  EXPECT_TRUE(manager->IsMenu(MenuId::MenuUI));
  EXPECT_FALSE(manager->IsMenu(MenuId::MenuPause)) << "not loaded";

  // Already an overlay: nothing is called again, but the completion runs.
  int completions = 0;
  // The one completion counted comes from this call; the next one passes a menu directly and has
  // no completion.
  manager->AddOverlayMenu<RecordingMenu>(MenuId::MenuGift, [&](RecordingMenu*) { ++completions; });
  manager->AddOverlayMenu(daily);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(RecordingMenu::Take().empty());

  manager->RemoveOverlayMenu(daily, true);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuDailyTask.Cleanup", "MenuGift.Resume"}));
  EXPECT_FALSE(Shown(daily));
  manager->RemoveOverlayMenu(daily, true);
  EXPECT_TRUE(RecordingMenu::Take().empty()) << "not an overlay any more";
  // With the last overlay gone the top of the stack gets Resume, although it was never suspended.
  // A menu's Resume therefore can't count on a Suspend before it.
  manager->RemoveOverlayMenu(gift, true);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuGift.Cleanup", "MenuUI.Resume"}));
  EXPECT_EQ(manager->GetCurrentMenu(), lobby);

  // Popping the last menu while an overlay remains leaves the overlay current.
  Overlay(MenuId::MenuGift);
  manager->PopMenu(true);
  EXPECT_EQ(manager->GetCurrentMenu(), gift);
}

TEST_F(UIManagersTest, RemovingAllOverlaysDropsThoseThatAreGone) {
  Push(MenuId::MenuUI);
  RecordingMenu* gift = Overlay(MenuId::MenuGift);
  RecordingMenu* daily = Overlay(MenuId::MenuDailyTask);
  (void)gift;
  // Destroys the menu behind the manager's back while it is still listed as an overlay. Removing
  // all overlays must then pass over it, call Cleanup on the living one and still resume the
  // stack's menu.
  engine::DestroyImmediate(&daily->gameObject());
  RecordingMenu::Take();
  manager->RemoveAllOverlayMenu(true);
  EXPECT_EQ(RecordingMenu::Take(), (Journal{"MenuGift.Cleanup", "MenuUI.Resume"}));
  EXPECT_EQ(manager->GetCurrentMenu(), manager->GetMenu<RecordingMenu>(MenuId::MenuUI));
  EXPECT_FALSE(manager->IsOverlayMenu(MenuId::MenuGift));
}

TEST_F(UIManagersTest, DestroyingAllMenusUnloadsEachAndForgetsIt) {
  // The references turn false once their objects are destroyed, which a plain pointer couldn't
  // show.
  const engine::Ref<RecordingMenu> lobby(Push(MenuId::MenuUI));
  const engine::Ref<RecordingMenu> gift(Overlay(MenuId::MenuGift));
  // Overlays and stack are emptied first, so that the journal of DestroyAllUI holds nothing but
  // the unloads.
  manager->RemoveAllOverlayMenu(true);
  manager->PopAllMenus();
  RecordingMenu::Take();
  manager->DestroyAllUI();
  Journal unloads = RecordingMenu::Take();
  // Sorted because the order in which menus are unloaded is not part of what is checked.
  std::sort(unloads.begin(), unloads.end());
  EXPECT_EQ(unloads, (Journal{"MenuGift.UnLoad", "MenuUI.UnLoad"}));
  // The manager forgets the menus at once; the frame after this lets the objects themselves go.
  EXPECT_EQ(manager->GetMenu<RecordingMenu>(MenuId::MenuUI), nullptr);
  Frames(1);
  EXPECT_FALSE(lobby);
  EXPECT_FALSE(gift);
  // Loaded again on the next request.
  EXPECT_NE(Push(MenuId::MenuUI), nullptr);
}

TEST_F(UIManagersTest, GetMenuLoadsHiddenAndLoadMakesAnotherInstance) {
  RecordingMenu* got = nullptr;
  // GetMenu loads and registers the menu but neither shows it nor makes it current.
  manager->GetMenu<RecordingMenu>(MenuId::MenuShop, [&](RecordingMenu* m) { got = m; });
  RecordingMenu* shop = Loaded<RecordingMenu>(MenuId::MenuShop);
  EXPECT_EQ(got, shop);
  EXPECT_FALSE(Shown(shop));
  EXPECT_EQ(manager->GetCurrentMenu(), nullptr);
  EXPECT_EQ(shop->gameObject().name(), "MenuShop");

  RecordingMenu* extra = nullptr;
  // Load makes a new instance even though one is registered, and leaves the registered one in
  // place.
  manager->Load<RecordingMenu>(MenuId::MenuShop, [&](RecordingMenu* m) { extra = m; });
  ASSERT_TRUE(RunUntil([&] { return extra != nullptr; }));
  EXPECT_NE(extra, shop);
  EXPECT_EQ(manager->GetMenu<RecordingMenu>(MenuId::MenuShop), shop) << "the first stays the registered one";

  // Asked for as another class: logged, the completion never runs.
  LogCapture log;
  bool ran = false;
  // The shop is already loaded, so the class mismatch is found within this call and no frames are
  // needed.
  manager->GetMenu<UIMenuToast>(MenuId::MenuShop, [&](UIMenuToast*) { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("not of the class"));
}

TEST_F(UIManagersTest, ASecondRequestWhileLoadingMakesAnUnregisteredSecondInstance) {
  // Neither request finds a registered menu yet, so each loads an instance of its own and both end
  // up on the stack.
  manager->PushMenu<RecordingMenu>(MenuId::MenuShop);
  manager->PushMenu<RecordingMenu>(MenuId::MenuShop);
  ASSERT_TRUE(RunUntil([&] { return manager->GetNumMenusInStack() == 2; }));
  const Journal journal = RecordingMenu::Take();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "MenuShop.Setup"), 1) << "only the first is registered";
  // Both instances get Init, but the unregistered one gets it without a Setup. It ends up as the
  // current menu, while GetMenu returns the other.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "MenuShop.Init"), 2);
  EXPECT_NE(manager->GetCurrentMenu(), manager->GetMenu<RecordingMenu>(MenuId::MenuShop));
}

TEST_F(UIManagersTest, AMissingTemplateIsLoggedAndNothingRuns) {
  const TempAssets empty;
  LogCapture log;
  bool ran = false;
  EXPECT_EQ(manager->PushMenu<RecordingMenu>(MenuId::MenuWeapon, [&](RecordingMenu*) { ran = true; }), nullptr);
  EXPECT_TRUE(RunUntil([&] { return log.Contains("MenuWeapon.prefab"); }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(manager->GetNumMenusInStack(), 0);
}

TEST_F(UIManagersTest, TheBannerInsetsOpenMenusAndThoseLoadedLater) {
  // BannerTop becomes the menu's offsetMax and BannerBottom its offsetMin. With these values a
  // menu stretched over its parent ends up 20 units narrower and 210 lower in height. Setting them
  // moves nothing until the banner is announced.
  manager->BannerTop = {-10.f, -120.f};
  manager->BannerBottom = {10.f, 90.f};
  RecordingMenu* lobby = Push(MenuId::MenuUI);
  auto offsets = [](const UIMenuBase* menu) {
    const engine::RectTransform& r = engine::RectTransform::Of(menu->gameObject());
    return std::pair{r.offsetMin(), r.offsetMax()};
  };
  EXPECT_EQ(offsets(lobby), (std::pair{engine::Vec2{}, engine::Vec2{}}));

  EventCenter::Broadcast(MetaEventType::BannerChange, MetaEventArg{true});
  EXPECT_TRUE(manager->bannerShown());
  const auto inset = std::pair{engine::Vec2{10.f, 90.f}, engine::Vec2{-10.f, -120.f}};
  EXPECT_EQ(offsets(lobby), inset) << "moved at once";
  RecordingMenu* gift = Overlay(MenuId::MenuGift);
  EXPECT_EQ(offsets(gift), inset) << "loaded later";
  const engine::RectTransform& r = engine::RectTransform::Of(gift->gameObject());
  // The offsets act as insets from the parent's edges only while the anchors span the whole
  // parent.
  EXPECT_EQ(r.anchorMin(), (engine::Vec2{0.f, 0.f}));
  EXPECT_EQ(r.anchorMax(), (engine::Vec2{1.f, 1.f}));

  EventCenter::Broadcast(MetaEventType::BannerChange, MetaEventArg{false});
  EXPECT_EQ(offsets(lobby), (std::pair{engine::Vec2{}, engine::Vec2{}}));
  EXPECT_EQ(offsets(gift), (std::pair{engine::Vec2{}, engine::Vec2{}}));
}

TEST_F(UIManagersTest, TheAutomaticAdComesEverySixtySecondsOfGameTime) {
  struct Row {
    int kind;
    float timeScale;
    double seconds;
    size_t requests;
  };
  // Requests fall at 60 and 120 seconds of game time, so 59 gives none, 61 one and 130 two. At
  // double speed 31 real seconds are 62 of game time, which gives one.
  const Row rows[] = {
      {0, 1.f, 130.0, 0},  // kind 0 is no ad
      {2, 1.f, 59.0, 0},
      {2, 1.f, 61.0, 1},
      {2, 1.f, 130.0, 2},
      {2, 2.f, 31.0, 1},   // game time runs twice as fast
      {2, 0.f, 130.0, 0},  // paused: the timer stands still
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << " scale " << row.timeScale << " for " << row.seconds);
    SetUp();
    // Set after SetUp, which replaces the links.
    UIManagers::links().autoAdKind = [k = row.kind] { return k; };
    engine::Time::SetTimeScale(row.timeScale);
    // Measured on the unscaled clock, since with a time scale of 0 the game clock would never
    // reach the end. Steps of a quarter second keep 130 seconds to about 520 frames.
    const double end = engine::Time::unscaledTime() + row.seconds;
    while (engine::Time::unscaledTime() < end) Frames(1, 0.25);
    size_t fullScreen = 0;
    for (const AdRequest& ad : ads) fullScreen += ad.kind == 2 ? 1 : 0;
    // Equal counts mean that no request of another kind came in between.
    EXPECT_EQ(ads.size(), fullScreen) << "only the configured kind";
    EXPECT_EQ(fullScreen, row.requests);
    TearDown();
  }
}

TEST_F(UIManagersTest, ASecondManagerRemovesItself) {
  // The newcomer gives way and is gone after a frame; Instance must still be the first manager.
  const engine::Ref<UIManagers> second(&engine::RectTransform::Create("Second").gameObject().AddComponent<UIManagers>());
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(UIManagers::Instance(), manager);
}

TEST_F(UIManagersTest, TheInitialMenuIsPushedOnTheFirstFrameWhenItIsLoadedByThen) {
  for (const bool loadedFirst : {true, false}) {
    SCOPED_TRACE(loadedFirst);
    SetUp();
    // The fixture's manager has to go first, or the new one would count as a second manager and
    // remove itself. `manager` dangles from here until the next SetUp, so the rest of the row uses
    // `late`.
    engine::DestroyImmediate(&manager->gameObject());
    // A manager whose first frame comes once its object is shown.
    engine::RectTransform& object = engine::RectTransform::Create("UIManagers");
    // While the object is inactive the manager's first frame is held back, which leaves time to
    // set the initial menu and, in one row, to load it.
    object.gameObject().SetActive(false);
    UIManagers& late = object.gameObject().AddComponent<UIManagers>();
    late.initialMenu = MenuId::MenuShop;
    RegisterRecording({MenuId::MenuShop});
    // Loads the shop hidden and without a completion; the three frames that follow let the load
    // finish before the manager starts.
    if (loadedFirst) late.GetMenu<RecordingMenu>(MenuId::MenuShop, {});
    Frames(3);
    object.gameObject().SetActive(true);
    Frames(1);
    // In the row without the early load the menu isn't there on the first frame, and the stack is
    // still empty after it.
    EXPECT_EQ(late.IsMenu(MenuId::MenuShop), loadedFirst);
    EXPECT_EQ(late.GetNumMenusInStack(), loadedFirst ? 1 : 0);
    TearDown();
  }
}

}  // namespace
