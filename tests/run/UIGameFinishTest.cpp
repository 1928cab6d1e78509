// The finish page: its title for a won and a lost run, the run's analytics event, the stat sheet it
// shows, and the retry button of single runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/MatchSettings.h"
#include "platform/AnalyticsLog.h"
#include "run/UIGameFinish.h"
#include "run/UIStatSheet.h"
#include "tests/run/RunFixture.h"

namespace {

// Checks the finish page in two ways: the title builder is called directly with plain values, and
// the page is also built by hand, started by one frame and read back. The page takes the outcome,
// the wave and the mode from static run state, so a test sets these before it builds the page, and
// TearDown puts the flags and the mode back. Analytics events and advert requests are caught by
// hooks that append to the fixture's vectors.
TEST(FinishTitle, WonAndLostRunsReadAsTheyShould) {
  const std::string won = GameUtils::Localize("Txt_GameUI_Tip_RunWon");
  const std::string lost = GameUtils::Localize("Txt_GameUI_RunLost");
  EXPECT_EQ(UIGameFinish::Title(true, "Hard", 20, 20), won + " - Hard");
  EXPECT_EQ(UIGameFinish::Title(false, "Hard", 7, 20), lost + " - Hard 7/20 ") << "the blank at the end is kept";
}

class UIGameFinishTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AnalyticsLog::Install([this](std::string_view name, std::string_view value) {
      events.emplace_back(std::string(name), std::string(value));
    });
    UIGameFinish::playAd = [this](int kind) { ads.push_back(kind); };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it is cleared before the fixture goes away.
    UIGameFinish::playAd = nullptr;
    PlayerRunData::IsEndless = false;
    PlayerRunData::IsMixRun = false;
    MatchSettings::mode = GameMode::Single;
    GameManager::GameIsWin = false;
    RunTest::TearDown();
  }
  UIGameFinish& Page() {
    engine::RectTransform& root = engine::RectTransform::Create("Finish");
    // The root stays inactive while its parts are attached, so that the page does not start before
    // its title, retry button and stat sheet are set.
    root.gameObject().SetActive(false);
    UIGameFinish& page = root.gameObject().AddComponent<UIGameFinish>();
    page.TitleText = &engine::RectTransform::Create("Title", &root.transform()).gameObject().AddComponent<engine::Text>();
    page.BtnReTry = &engine::RectTransform::Create("ReTry", &root.transform()).gameObject();
    page.AttributesPage = &UIStatSheet::Create(root.transform());
    root.gameObject().SetActive(true);
    return page;
  }

  std::vector<std::pair<std::string, std::string>> events;
  std::vector<int> ads;
};

TEST_F(UIGameFinishTest, ALostEndlessRunShowsItsWaveInRedAndLogsItsKind) {
  GameManager::GameIsWin = false;
  PlayerRunData::IsEndless = true;
  PlayerRunData::WaveIndex = 6;
  UIGameFinish& page = Page();
  Frames(1);
  EXPECT_EQ(page.TitleText->color(), UIGameFinish::kLostColor);
  // The wave index counts from zero: index 6 reads as wave 7 before the slash.
  EXPECT_NE(page.TitleText->text().find(" 7/"), std::string::npos) << page.TitleText->text();
  EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"GameFail", "Single_EndLess_Normal"}}));
  EXPECT_TRUE(page.AttributesPage->IsShown());
  EXPECT_TRUE(page.BtnReTry->activeSelf());
  EXPECT_EQ(ads.size(), 1u);
}

TEST_F(UIGameFinishTest, AWonCooperationRunHasNoRetry) {
  GameManager::GameIsWin = true;
  MatchSettings::mode = GameMode::Cooperation;
  PlayerRunData::IsMixRun = true;
  UIGameFinish& page = Page();
  Frames(1);
  EXPECT_FALSE(page.BtnReTry->activeSelf());
  // A search from the end limited to position 0 matches only at the start, so this is a prefix
  // test.
  EXPECT_EQ(page.TitleText->text().rfind(GameUtils::Localize("Txt_GameUI_Tip_RunWon") + " - ", 0), 0u)
      << page.TitleText->text();
  EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"GameWin", "Cooperation_Normal_MixRun"}}));
}

}  // namespace
