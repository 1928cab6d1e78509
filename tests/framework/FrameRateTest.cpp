/*
 * Drives the frame-rate readout with frames of a fixed length and checks when it writes, what it
 * writes and when it stays hidden. Readout builds the objects and sets the ShowFrameRate hook,
 * which decides whether the text object is active.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameRate.h"
#include "framework/UpdateManager.h"
#include "tests/framework/StartupFixture.h"

namespace {

class FrameRateTest : public StartupTest {
 protected:
  FrameRate& Readout(bool show) {
    // The flag is captured by value because the hook outlives this call.
    StartupHooks::ShowFrameRate = [show] { return show; };
    engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
    engine::RectTransform& rt = engine::RectTransform::Create("FrameRate");
    FrameRate& rate = rt.gameObject().AddComponent<FrameRate>();
    rate.TextUI = &engine::RectTransform::Create("Text", &rt.transform()).gameObject().AddComponent<engine::Text>();
    rate.textGradient.keys = {{0.f, engine::Color::Red()}, {1.f, engine::Color::Green()}};
    return rate;
  }
};

TEST_F(FrameRateTest, WritesTheMeanRateEveryRefreshColouredByTheGradient) {
  FrameRate& rate = Readout(true);
  const double frame = 1.0 / 50.0;
  Frames(1, frame);
  EXPECT_TRUE(rate.TextUI->gameObject().activeSelf());
  // 19 frames of 0.02 s make 0.38 s, just short of the refresh; the next two bring it to 0.42 s.
  Frames(18, frame);
  EXPECT_EQ(rate.TextUI->text(), "") << "not before 0.4 s";
  Frames(2, frame);
  ASSERT_EQ(rate.frameRate(), 50);
  // 50 x 0.017 = 0.85 of the way from red to green.
  EXPECT_EQ(rate.TextUI->text(), "<b>FPS:</b> <color=#26D900>50</color>");
  // Paused frames are not counted: the readout stands still.
  engine::Time::SetTimeScale(0.f);
  // Emptied so that a new write would show; the 60 frames would otherwise span three refreshes.
  rate.TextUI->SetText("");
  Frames(60, frame);
  EXPECT_EQ(rate.TextUI->text(), "");
}

TEST_F(FrameRateTest, HiddenWhenTheSettingIsOff) {
  FrameRate& rate = Readout(false);
  Frames(30);
  EXPECT_FALSE(rate.TextUI->gameObject().activeSelf());
  EXPECT_EQ(rate.TextUI->text(), "");
}

}  // namespace
