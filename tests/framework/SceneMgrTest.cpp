/*
 * Drives scene switches from a "Start" scene that holds the switcher, the loading page and the
 * menu manager. LoadLevel merely begins a switch, so the tests run frames until switching() is
 * false and then look at the active scene, at what a touch hits and at what was released. The
 * loading page can still cover the screen at that point, so its disappearance is awaited
 * separately.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "framework/GameUtils.h"
#include "framework/Loading.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "tests/framework/StartupFixture.h"

namespace {

class SceneMgrTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // "Start" holds what the configuration scene leaves for good; "Next" and "Other" are plain.
    engine::SceneManager::Register("Start", 0, [](engine::Scene&) {
      engine::GameObject::Create("SceneMgr").AddComponent<SceneMgr>();
      StartupScenes::AddLoadingPage();
      AddMenuManager();
    });
    engine::SceneManager::Register("Next", 1, [](engine::Scene&) { engine::GameObject::Create("NextMarker"); });
    engine::SceneManager::Register("Other", 2, [](engine::Scene&) { engine::GameObject::Create("OtherMarker"); });
    engine::SceneManager::LoadScene("Start");
    Frames(1);
    // A fatal failure here keeps the test body from running, which matters because Switcher()
    // dereferences the instance without a check.
    ASSERT_NE(SceneMgr::Instance(), nullptr);
    ASSERT_NE(Loading::Instance(), nullptr);
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }
  static SceneMgr& Switcher() { return *SceneMgr::Instance(); }
  // What a touch at the middle of the screen lands on; null for nothing.
  static engine::Graphic* Touched() {
    engine::UISystem::Update();
    engine::RaycastResult hit;
    return engine::UISystem::Raycast(engine::Vec2{320.f, 568.f}, hit) ? hit.graphic : nullptr;
  }
};

TEST_F(SceneMgrTest, ASecondSwitchWhileOneRunsIsRefused) {
  LogCapture log;
  ASSERT_TRUE(Switcher().LoadLevel("Next"));
  // Ten frames in, the first switch has to be still under way, or the refusal below would not be
  // put to the test.
  Frames(10);
  EXPECT_FALSE(Switcher().LoadLevel("Other"));
  EXPECT_TRUE(log.Contains("refused"));
  ASSERT_TRUE(RunUntil([] { return !Switcher().switching(); }));
  EXPECT_EQ(Active(), "Next");
  // Half a second more would bring out a request that was queued instead of dropped.
  Frames(30);
  EXPECT_EQ(Active(), "Next") << "the refused switch never happens";
  EXPECT_TRUE(Switcher().LoadLevel("Other"));
  ASSERT_TRUE(RunUntil([] { return !Switcher().switching(); }));
  EXPECT_EQ(Active(), "Other");
}

TEST_F(SceneMgrTest, TouchesReachNothingBehindThePageUntilTheNewSceneIsUncovered) {
  // Something to touch behind the page.
  engine::RectTransform& canvas = engine::RectTransform::Create("Behind");
  canvas.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
  engine::RectTransform& button = engine::RectTransform::Create("Button", &canvas.transform());
  // Filling the whole canvas puts the button under the middle of the screen, where Touched()
  // looks.
  button.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  button.Stretch();
  engine::UIImage& behind = button.gameObject().AddComponent<engine::UIImage>();
  // Without this the button would go away with "Start", and the last check would have nothing to
  // hit.
  engine::SceneManager::DontDestroyOnLoad(canvas.gameObject());
  EXPECT_EQ(Touched(), &behind);

  // Scaled time stands still at 0, so the loop below ends only if the switch does not depend on
  // it.
  engine::Time::SetTimeScale(0.f);  // a run left while paused
  ASSERT_TRUE(Switcher().LoadLevel("Next"));
  while (Switcher().switching()) {
    Frames(1);
    // Checked after the frame, so the frame in which switching() turns false is covered too: the
    // page still takes the touch then.
    ASSERT_EQ(Touched(), Loading::Instance()->LoadingImage) << "at " << engine::Time::unscaledTime();
  }
  EXPECT_EQ(Active(), "Next");
  // The page gets 30 frames, half a second, to finish its timer after the switch.
  ASSERT_TRUE(RunUntil([] { return Loading::Instance()->currentTimer().IsDone(); }, 30));
  EXPECT_FALSE(Loading::Instance()->blocking());
  EXPECT_EQ(Touched(), &behind);
}

TEST_F(SceneMgrTest, TheOldScenesMenusAndHandlesAreReleasedBeforeTheNewOneStarts) {
  UIManagers& menus = *UIManagers::Instance();
  menus.PushMenu<UIMenuBase>(MenuId::MenuChoicePage);
  menus.AddOverlayMenu<UIMenuBase>(MenuId::MenuNavigation);
  Frames(2);
  ASSERT_EQ(menus.GetNumMenusInStack(), 1);
  // The Ref turns false once the menu is destroyed, where a plain pointer would dangle.
  const engine::Ref<UIMenuBase> page(menus.GetMenu<UIMenuBase>(MenuId::MenuChoicePage));
  // Menus whose templates have files hold the files' handles too, loaded beside them.
  auto menuHandlesDone = [&menus] {
    for (MenuId id : {MenuId::MenuChoicePage, MenuId::MenuNavigation}) {
      const UIMenuBase* menu = menus.GetMenu<UIMenuBase>(id);
      // An invalid handle counts as finished, since there is nothing to wait for; a missing menu
      // is skipped likewise.
      if (menu && menu->templateHandle().valid() && !menu->templateHandle().isDone()) return false;
    }
    return true;
  };
  // The sleep gives the background loading real time and the frame lets the main thread complete
  // it; 2000 rounds bound the wait.
  for (int i = 0; i < 2000 && !menuHandlesDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  // Counted after the menus' handles have settled, so that the one extra handle expected below can
  // come from config.json alone.
  const size_t menuHandles = GameUtils::LoadedHandles().size();
  const AddressableHandle handle = GameUtils::LoadAddressable("config.json");
  // Loaded in the background, completed on the main thread.
  for (int i = 0; i < 2000 && !handle.isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_EQ(GameUtils::LoadedHandles().size(), menuHandles + 1);

  ASSERT_TRUE(Switcher().LoadLevel("Next"));
  ASSERT_TRUE(RunUntil([] { return !Switcher().switching(); }));
  EXPECT_EQ(menus.GetNumMenusInStack(), 0);
  EXPECT_EQ(menus.GetCurrentMenu(), nullptr);
  EXPECT_EQ(menus.GetMenu<UIMenuBase>(MenuId::MenuChoicePage), nullptr);
  EXPECT_FALSE(page);
  // Covers both the menus' handles and the one loaded directly, although `handle` is still in
  // scope here.
  EXPECT_TRUE(GameUtils::LoadedHandles().empty());
  EXPECT_EQ(UIManagers::Instance(), &menus) << "the manager itself survives";
}

TEST_F(SceneMgrTest, AnUnknownSceneLeavesTheOldOneAndUncoversIt) {
  // LoadLevel accepts a name that nobody registered: true means that the switch began, not that
  // the scene exists.
  ASSERT_TRUE(Switcher().LoadLevel("Nowhere"));
  ASSERT_TRUE(RunUntil([] { return !Switcher().switching(); }));
  EXPECT_EQ(Active(), "Start");
  ASSERT_TRUE(RunUntil([] { return !Loading::Instance()->blocking(); }, 30));
  // A failed switch must leave the switcher free to take the next request.
  EXPECT_TRUE(Switcher().LoadLevel("Next"));
}

}  // namespace
