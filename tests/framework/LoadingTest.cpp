/*
 * Checks the loading page's fades, driven by real time, and when it blocks what lies beneath. The
 * tests start a show or hide, run frames, and compare the completion callback with the blocking
 * flag and the effect factor.
 */
#include <gtest/gtest.h>

#include "engine/ui/UITransitionEffect.h"
#include "framework/Loading.h"
#include "framework/StartupScenes.h"
#include "tests/framework/StartupFixture.h"

namespace {

class LoadingTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    StartupScenes::AddLoadingPage();
    Frames(1);
    ASSERT_NE(Loading::Instance(), nullptr);
  }
  static Loading& Page() { return *Loading::Instance(); }
};

TEST_F(LoadingTest, FadesInAndOutOnRealTimeAndStopsBlockingWhenHidden) {
  EXPECT_FALSE(Page().blocking());
  // With scaled time stopped, a fade that ran on it would never finish and the wait below would
  // fail.
  engine::Time::SetTimeScale(0.f);
  bool shown = false;
  const double start = engine::Time::unscaledTime();
  Page().ShowLoadingPage([&] { shown = true; });
  EXPECT_TRUE(Page().blocking());
  ASSERT_TRUE(RunUntil([&] { return shown; }, 120));
  // Completion falls on a frame, so it may miss the exact time by up to one and a half frames at
  // 60 a second.
  EXPECT_NEAR(engine::Time::unscaledTime() - start, Loading::kShowSeconds, 1.5 / 60.0);
  EXPECT_FLOAT_EQ(Page().effectFactor(), 1.06f);
  // The page's own factor runs past the end to 1.06, while the effect holds at 1.
  EXPECT_FLOAT_EQ(Page().Effect->effectFactor(), 1.f);
  EXPECT_TRUE(Page().blocking());

  Page().HideLoadingPage();
  Frames(9);
  EXPECT_GT(Page().effectFactor(), 0.f);
  EXPECT_TRUE(Page().blocking()) << "still covering while it fades";
  ASSERT_TRUE(RunUntil([] { return Page().currentTimer().IsDone(); }, 60));
  EXPECT_FLOAT_EQ(Page().effectFactor(), 0.f);
  EXPECT_FALSE(Page().blocking());
}

TEST_F(LoadingTest, ANewFadeReplacesTheRunningOne) {
  Page().ShowLoadingPage(nullptr);
  Frames(20);
  Page().HideLoadingPage();
  bool shown = false;
  Frames(5);
  Page().ShowLoadingPage([&] { shown = true; });
  // The hide it replaced never completes, so the page keeps blocking through the new fade.
  ASSERT_TRUE(RunUntil([&] { return shown; }, 120));
  EXPECT_TRUE(Page().blocking());
  EXPECT_FLOAT_EQ(Page().effectFactor(), 1.06f);
}

}  // namespace
