#pragma once
// A reward-page game that draws offscreen at the phone's portrait size: the base of the headless
// screenshot tests of the menus laid out in code. A test names the only texts it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "tests/run/RewardPageFixture.h"
#include "tests/run/ScreenChecks.h"

namespace rewardpage {

class ScreenshotTest : public RewardPageTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 1136;
  static constexpr screencheck::Screen screen{kWidth, kHeight};

  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    RewardPageTest::SetUp();
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    RewardPageTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }
  // These texts only, as the current language.
  static void UseTexts(std::unordered_map<std::string, std::string> terms, std::string language = "en") {
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage(language, std::move(terms));
    ASSERT_TRUE(texts.SetCurrentLanguage(language));
  }

  std::unique_ptr<engine::OffscreenTarget> target;
};

}  // namespace rewardpage
