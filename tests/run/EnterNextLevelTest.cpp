// The level portal of a loaded map: hidden until shown, its go button while a player stands in it,
// and the exit's steps with the run manager's parts, in game time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/run/MapFixture.h"

namespace {

// Loads a real map and drives its portal through showing, the player stepping in and out, and the
// exit. The exit calls out through the static links, which Connect replaces with recorders that
// write each call into steps. The continuation passed to goNextLevel is stored, so a test decides
// when the fade may begin. After that the order is fade to black, ReadEnterNextLevel, a black
// hold, fade in, CompleteWork, and the portal hiding itself.
class EnterNextLevelTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    map = MapMananger::Load("Map_01", container);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use these
    // pointers without checking them again.
    ASSERT_NE(map, nullptr);
    portal = map->EnterNextLevel;
    ASSERT_NE(portal, nullptr);
    ASSERT_NE(portal->GoButton, nullptr);
    ASSERT_NE(portal->BlackBG, nullptr);
    ASSERT_NE(portal->BoneContainer, nullptr);
  }
  // Records the run manager's parts; the exit's continuation is kept for the test to run.
  void Connect() {
    EnterNextLevel::links().goNextLevel = [this](std::function<void()> onDone) {
      steps.push_back("GoNextLevel");
      continuation = std::move(onDone);
    };
    EnterNextLevel::links().readEnterNextLevel = [this] { steps.push_back("ReadEnterNextLevel"); };
    EnterNextLevel::links().completeWork = [this] { steps.push_back("CompleteWork"); };
  }
  // Reads the whole hierarchy, so the button also counts as hidden when only the portal above it
  // is inactive.
  bool ButtonShown() const { return portal->GoButton->gameObject().activeInHierarchy(); }
  float Black() const { return portal->BlackBG->color().a; }
  // Game seconds of frames at 1/60 s.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  MapMananger* map = nullptr;
  EnterNextLevel* portal = nullptr;
  std::vector<std::string> steps;
  std::function<void()> continuation;
};

TEST_F(EnterNextLevelTest, ShownItsButtonFollowsThePlayerStandingInIt) {
  PlayerController& player = MakePlayer(portal->transform().position());
  Frames(2);
  EXPECT_FALSE(portal->gameObject().activeSelf());
  EXPECT_FALSE(ButtonShown()) << "a hidden portal shows nothing";

  portal->Show();
  Frames(2);
  EXPECT_TRUE(portal->gameObject().activeSelf());
  EXPECT_TRUE(portal->BoneContainer->activeInHierarchy());
  EXPECT_GT(portal->BoneContainer->transform().childCount(), 0) << "its figure";
  EXPECT_TRUE(ButtonShown()) << "the player stands in it";

  player.transform().SetPosition({0.f, -500.f});
  Frames(2);
  EXPECT_FALSE(ButtonShown());
  player.transform().SetPosition(portal->transform().position());
  Frames(2);
  EXPECT_TRUE(ButtonShown());

  // Showing it again starts with the button hidden until the next step in.
  portal->Show();
  // No frame runs after Show, so this sees the state Show itself leaves, although the player still
  // stands in the portal.
  EXPECT_FALSE(ButtonShown());
}

TEST_F(EnterNextLevelTest, TheExitFadesOutResetsTheLevelFadesInAndGoesOn) {
  Connect();
  // A HUD button over the whole screen, under the portal's canvas.
  engine::Canvas& hud = engine::RectTransform::Create("HUD").gameObject().AddComponent<engine::Canvas>();
  hud.PlaceOnScreen();
  engine::RectTransform& cover = engine::RectTransform::Create("Cover", &hud.transform());
  // Anchors at opposite corners with no extra size stretch the cover over its parent, so a tap on
  // the screen that nothing above takes lands on it.
  cover.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  cover.SetSizeDelta({0.f, 0.f});
  cover.gameObject().AddComponent<engine::UIImage>();
  int hudTaps = 0;
  static const char key = 0;
  cover.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Lambda(this, &key, [&hudTaps] { ++hudTaps; });

  map->SetMapSize(1.2f);  // the portal's canvas sits on the scaled map
  MakePlayer(portal->transform().position());
  portal->Show();
  Frames(2);
  ASSERT_TRUE(ButtonShown());

  Tap(CentreOf(*portal->GoButton));
  EXPECT_EQ(steps, (std::vector<std::string>{"GoNextLevel"}));
  EXPECT_EQ(hudTaps, 0) << "the go button took the tap";
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(portal->BlackBG->raycastTarget());
  Tap({320.f, 568.f});
  EXPECT_EQ(hudTaps, 0) << "input is blocked while the portal takes the player through";
  // Called directly, past the blocked input, so it is the exit's own state that must refuse a
  // second start.
  portal->GoNextLevel();
  EXPECT_EQ(steps.size(), 1u) << "one exit at a time";
  Seconds(1.0);
  EXPECT_EQ(Black(), 0.f) << "nothing fades before the run manager's cutscene is over";
  EXPECT_FALSE(ButtonShown()) << "the player still stands in it";

  ASSERT_TRUE(continuation);
  continuation();
  // Game time since the continuation, leaving out the pause: 0.25 s is mid fade, 0.55 s full
  // black, 1.25 s still black, 1.6 s fading in, 2.0 s finished. Changing one wait shifts all the
  // checks after it.
  Seconds(0.25);
  const float halfway = Black();
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.95f);
  // Paused, the fade waits.
  engine::Time::SetTimeScale(0.f);
  // Frames still run here, but with a time scale of 0 they add no game time, so the alpha must
  // match exactly.
  Seconds(1.0);
  EXPECT_EQ(Black(), halfway);
  EXPECT_EQ(steps.size(), 1u);
  engine::Time::SetTimeScale(1.f);
  Seconds(0.3);
  EXPECT_EQ(Black(), 1.f);
  // The level is read only once the screen is fully black, so the player does not see the change.
  EXPECT_EQ(steps, (std::vector<std::string>{"GoNextLevel", "ReadEnterNextLevel"}));
  EXPECT_FALSE(portal->BoneContainer->activeSelf());

  Seconds(0.7);
  EXPECT_EQ(Black(), 1.f) << "black for 0.8 s";
  Seconds(0.35);
  EXPECT_GT(Black(), 0.f);
  EXPECT_LT(Black(), 1.f);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_TRUE(portal->gameObject().activeSelf());
  Seconds(0.4);
  EXPECT_EQ(Black(), 0.f);
  EXPECT_FALSE(portal->BlackBG->raycastTarget());
  EXPECT_FALSE(portal->gameObject().activeSelf()) << "the portal hides itself";
  EXPECT_EQ(steps, (std::vector<std::string>{"GoNextLevel", "ReadEnterNextLevel", "CompleteWork"}));
  Tap({320.f, 568.f});
  EXPECT_EQ(hudTaps, 1) << "input is free again";

  // Shown again for the next level, it goes through once more.
  steps.clear();
  portal->Show();
  Frames(2);
  EXPECT_TRUE(portal->BoneContainer->activeSelf());
  ASSERT_TRUE(ButtonShown());
  portal->GoButton->Press();
  // This is the continuation of the second exit, as the recorder overwrote the first one when the
  // button was pressed.
  continuation();
  Seconds(2.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"GoNextLevel", "ReadEnterNextLevel", "CompleteWork"}));
}

TEST_F(EnterNextLevelTest, WithoutARunManagerTheExitStillEnds) {
  portal->Show();
  Frames(1);
  // Connect was not called, so nobody hands back a continuation and the exit has to carry on by
  // itself.
  portal->GoNextLevel();
  Seconds(2.0);
  EXPECT_EQ(Black(), 0.f);
  EXPECT_FALSE(portal->BlackBG->raycastTarget());
  EXPECT_FALSE(portal->gameObject().activeSelf());
  EXPECT_FALSE(portal->exiting());
}

TEST_F(EnterNextLevelTest, ReplacingTheMapMidExitLeavesNothingRunning) {
  Connect();
  portal->Show();
  Frames(1);
  portal->GoNextLevel();
  continuation();
  // 0.2 s is still inside the fade out, so ReadEnterNextLevel has not run yet. If the exit
  // outlived the map, it would appear in steps during the two seconds below.
  Seconds(0.2);
  engine::Destroy(&map->gameObject());
  // Gives the destruction a frame to go through. From here on map and portal must not be used.
  Frames(1);
  Seconds(2.0);
  EXPECT_EQ(steps, (std::vector<std::string>{"GoNextLevel"}));
  EXPECT_EQ(MapMananger::Instance(), nullptr);
}

}  // namespace
