// The run's reward page drawn headless from its template: the title, the reward cells with their
// amounts, the double and claim buttons are on screen, drawn, and readable in the screenshot
// (written to the test's temporary folder).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/DifficultyCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/MenuGameOver.h"
#include "tests/run/ScreenChecks.h"
#include "tests/run/ScreenshotFixture.h"

namespace {

// Opens the reward page from its template with a known difficulty and known texts, lets it run a
// few frames, saves the renderer's picture and loads it back as an image. The checks then pair the
// page's own state (active flags, text strings, reward amounts) with the pixels at the same parts,
// so a label that holds the right string but is not painted still fails. The base fixture supplies
// the target, the menus and the screen helper.
class MenuGameOverShotTest : public rewardpage::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    MenuGameOver::RegisterTemplateReaders();
    PlayerRunData::Difficulty = shipped->AllDifficulty.at(1);
    // Known wording makes the later check exact: "{0} left today" with 10 doubles left must read
    // "10 left today".
    UseTexts({{"Txt_GameUI_Tip_RunWon", "Run Won!"},
              {"Txt_BackpackGameUI_Remaintime", "{0} left today"},
              {"Txt_BackpackGameUI_Get", "Claim"}});
  }
  // The difficulty is static and would outlast this test, so it is cleared before the base takes
  // its data down.
  void TearDown() override {
    PlayerRunData::Difficulty = nullptr;
    ScreenshotTest::TearDown();
  }

};

TEST_F(MenuGameOverShotTest, TheRewardPageShowsItsTitleCellsAndButtons) {
  MenuGameOver* page = Open<MenuGameOver>(MenuId::MenuGameOver);
  ASSERT_NE(page, nullptr);
  page->SetTypeId(MenuGameOver::kFullReward);
  Frames(3);
  const std::string path = dir / "reward_page.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  ASSERT_TRUE(page->TitleObjects[0] && page->TitleObjects[1]);
  EXPECT_FALSE(page->TitleObjects[1]->activeInHierarchy()) << "the lost title is hidden";
  engine::Text* title = page->TitleObjects[0]->GetComponent<engine::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->text().empty());
  screen.ExpectDrawn(*shot, *page->TitleObjects[0], "title");
  // Ink is measured against the colour behind the text: the page background here, the button's or
  // cell's own colour further down.
  const engine::Color backdrop = page->transform().Find("Background")->gameObject().GetComponent<engine::UIImage>()->color();
  EXPECT_GT(screen.Ink(*shot, *title, backdrop), 20) << "the title's letters";

  screen.ExpectDrawn(*shot, *page->BtnGet, "claim button");
  screen.ExpectDrawn(*shot, *page->BtnDouble, "double button");
  ASSERT_TRUE(page->TxtDoubelTimes);
  EXPECT_EQ(page->TxtDoubelTimes->text(), "10 left today");
  EXPECT_GT(screen.Ink(*shot, *page->TxtDoubelTimes, page->BtnDouble->GetComponent<engine::UIImage>()->color()), 5)
      << "the doubles left";

  // At least two entries, so the loop checks more than one cell; at() throws if the page has fewer
  // cells than rewards.
  ASSERT_GE(page->Rewards.size(), 2u);
  for (size_t i = 0; i < page->Rewards.size(); ++i) {
    engine::GameObject& cell = *page->ItemViews.at(i);
    screen.ExpectDrawn(*shot, cell, ("cell " + std::to_string(i)).c_str());
    engine::Text* num = cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(num->text(), "x" + std::to_string(page->Rewards[i].Amount));
    EXPECT_GT(screen.Ink(*shot, *num, cell.GetComponent<engine::UIImage>()->color()), 5) << "cell " << i << "'s amount";
  }
  EXPECT_FALSE(page->MarkupObj->activeInHierarchy()) << "no reward bonus, no badge";
}

}  // namespace
