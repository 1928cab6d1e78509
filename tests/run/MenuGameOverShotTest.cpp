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
#include "tests/run/RewardPageFixture.h"
#include "tests/run/ScreenShotChecks.h"

namespace {


constexpr int kWidth = 640;
constexpr int kHeight = 1136;

class MenuGameOverShotTest : public rewardpage::RewardPageTest {
 protected:
  void SetUp() override {
    target = std::make_unique<engine::OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target->valid());
    engine::RenderSystem::Install();
    RewardPageTest::SetUp();
    MenuGameOver::RegisterTemplateReaders();
    PlayerRunData::Difficulty = shipped->AllDifficulty.at(1);
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    texts.AddLanguage("en", {{"Txt_GameUI_Tip_RunWon", "Run Won!"},
                             {"Txt_BackpackGameUI_Remaintime", "{0} left today"},
                             {"Txt_BackpackGameUI_Get", "Claim"}});
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    PlayerRunData::Difficulty = nullptr;
    RewardPageTest::TearDown();
    engine::RenderSystem::ResetForTests();
    target.reset();
  }

  void ExpectDrawn(const engine::Image& shot, engine::GameObject& object, const char* what) {
    screen.ExpectDrawn(shot, object, what);
  }
  int Ink(const engine::Image& shot, engine::Text& text, engine::Color behind) { return screen.Ink(shot, text, behind); }

  shotcheck::Screen screen{kWidth, kHeight};
  std::unique_ptr<engine::OffscreenTarget> target;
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
  ExpectDrawn(*shot, *page->TitleObjects[0], "title");
  const engine::Color backdrop = page->transform().Find("Background")->gameObject().GetComponent<engine::UIImage>()->color();
  EXPECT_GT(Ink(*shot, *title, backdrop), 20) << "the title's letters";

  ExpectDrawn(*shot, *page->BtnGet, "claim button");
  ExpectDrawn(*shot, *page->BtnDouble, "double button");
  ASSERT_TRUE(page->TxtDoubelTimes);
  EXPECT_EQ(page->TxtDoubelTimes->text(), "10 left today");
  EXPECT_GT(Ink(*shot, *page->TxtDoubelTimes, page->BtnDouble->GetComponent<engine::UIImage>()->color()), 5)
      << "the doubles left";

  ASSERT_GE(page->Rewards.size(), 2u);
  for (size_t i = 0; i < page->Rewards.size(); ++i) {
    engine::GameObject& cell = *page->ItemViews.at(i);
    ExpectDrawn(*shot, cell, ("cell " + std::to_string(i)).c_str());
    engine::Text* num = cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(num->text(), "x" + std::to_string(page->Rewards[i].Amount));
    EXPECT_GT(Ink(*shot, *num, cell.GetComponent<engine::UIImage>()->color()), 5) << "cell " << i << "'s amount";
  }
  EXPECT_FALSE(page->MarkupObj->activeInHierarchy()) << "no reward bonus, no badge";
}

}  // namespace
