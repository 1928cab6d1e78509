// The sweep menu drawn headless from its template: the title, every reward cell with its amount,
// the double button with the doublings left and the collect button are on screen, drawn and
// readable in the screenshot (written to the test's temporary folder).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "meta/MenuSweep.h"
#include "tests/run/ScreenChecks.h"
#include "tests/run/ScreenshotFixture.h"

namespace {

class MenuSweepShotTest : public rewardpage::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    if (HasFatalFailure()) return;
    MenuSweep::RegisterTemplateReaders();
    UseTexts({{"Txt_MenuSweep_Title", "Sweep"},
              {"Txt_BackpackGameUI_Remaintime", "{0} left today"},
              {"Txt_BackpackGameUI_Double", "Double"},
              {"Txt_BackpackGameUI_Get", "Claim"}});
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
  }

};

TEST_F(MenuSweepShotTest, TheSweepShowsItsRewardsAndButtons) {
  MenuSweep* menu = Open<MenuSweep>(MenuId::MenuSweep);
  ASSERT_NE(menu, nullptr);
  menu->InitSweepReward(11);
  Frames(60, 0.1);  // the menu and every cell have popped in
  const std::string path = dir / "sweep.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  const engine::Color backdrop = menu->transform().Find("Background")->gameObject().GetComponent<engine::UIImage>()->color();
  engine::Transform* titleObject = menu->transform().Find("Wrapper/Title");
  ASSERT_NE(titleObject, nullptr);
  engine::Text* title = titleObject->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Sweep");
  EXPECT_GT(screen.Ink(*shot, *title, backdrop), 20) << "the title's letters";

  screen.ExpectDrawn(*shot, *menu->BtnGet, "collect button");
  screen.ExpectDrawn(*shot, *menu->BtnDouble, "double button");
  EXPECT_EQ(menu->TxtDoubelTimes->text(), "10 left today");
  EXPECT_GT(screen.Ink(*shot, *menu->TxtDoubelTimes, backdrop), 5) << "the doublings left";

  // Level 11: gold and fragments of all three rarities, more than one row of cells.
  ASSERT_GE(menu->Rewards.size(), 4u);
  for (size_t i = 0; i < menu->Rewards.size(); ++i) {
    engine::GameObject& cell = *menu->Cells.at(i);
    screen.ExpectDrawn(*shot, cell, "cell " + std::to_string(i));
    engine::Text* num = cell.transform().Find("Num")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(num->text(), "x" + std::to_string(menu->Rewards[i].Amount));
    EXPECT_GT(screen.Ink(*shot, *num, cell.GetComponent<engine::UIImage>()->color()), 5) << "cell " << i << "'s amount";
  }
}

}  // namespace
