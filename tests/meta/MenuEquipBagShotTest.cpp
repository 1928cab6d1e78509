// The weapon bag drawn headless: the deploy count, the eight deploy cells in their rarity colours
// with their fragment bars, the grid of the other open weapons below them and, once a cell is
// tapped, its selection menu with the withdraw button (the screenshot goes to the test's
// temporary folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "meta/MenuEquipBag.h"
#include "meta/UIEquipItem.h"
#include "meta/WeaponBag.h"
#include "tests/run/ScreenChecks.h"
#include "tests/run/ScreenshotFixture.h"

namespace {

class MenuEquipBagShotTest : public rewardpage::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    if (HasFatalFailure()) return;
    MenuEquipBag::RegisterTemplateReaders();
    UseTexts({{"Txt_EquipBag_Withdraw", "Withdraw"}, {"Txt_EquipBag_Info", "Details"}});
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
  }

};

TEST_F(MenuEquipBagShotTest, TheBagShowsItsDeployCellsGridAndSelection) {
  WeaponBag::Lists lists = WeaponBag::Sort(*shipped);
  std::vector<WeaponCard*> open = lists.deployed;
  open.insert(open.end(), lists.undeployed.begin(), lists.undeployed.end());
  ASSERT_GE(open.size(), 9u);
  for (size_t i = 0; i < open.size(); ++i) open[i]->SetIsEquiped(i < 8);
  // The third weapon has enough fragments for its next level, the second not.
  ASSERT_TRUE(Saves().AddWeaponDebrisByName(open[2]->ItemName, 100));
  MenuEquipBag* bag = Open<MenuEquipBag>(MenuId::MenuEquipBag);
  ASSERT_NE(bag, nullptr);
  UIEquipItem& first = *bag->TakeItems[0];
  first.OnClickItem();
  Frames(3);
  const std::string path = dir / "weapon_bag.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  EXPECT_EQ(bag->TakeCount->text(), "8/8");
  EXPECT_GT(screen.Ink(*shot, *bag->TakeCount), 20) << "the deploy count's letters";
  for (size_t i = 1; i < MenuEquipBag::kDeployCells; ++i) {
    UIEquipItem& cell = *bag->TakeItems[i];
    const std::string what = "deploy cell " + std::to_string(i);
    ASSERT_TRUE(cell.gameObject().activeSelf()) << what;
    EXPECT_TRUE(screencheck::Near(screencheck::Of(cell.m_BackImage->color()),
                                  screencheck::Of(UIEquipItem::kRarityColours[std::clamp(cell.data->Rarity, 0, 3)])))
        << what << " in its rarity colour";
    screen.ExpectDrawn(*shot, cell.gameObject(), what);
    // An empty bar shows its own colour (the third cell's is full: its fill is checked below).
    if (i != 2) screen.ExpectDrawn(*shot, *cell.PieceProgress, what + "'s fragment bar");
  }
  UIEquipItem& third = *bag->TakeItems[2];
  EXPECT_TRUE(third.AnimLevelUp->activeInHierarchy()) << "enough fragments: the upgrade mark";
  EXPECT_FALSE(third.ImgPiece->activeInHierarchy());
  EXPECT_TRUE(screencheck::Near(screencheck::Of(third.ImgSliderFill->color()), screencheck::Of(UIEquipItem::kEnough)));
  screen.ExpectDrawn(*shot, *third.AnimLevelUp, "upgrade mark");
  screen.ExpectDrawn(*shot, third.ImgSliderFill->gameObject(), "full fragment bar");
  UIEquipItem& second = *bag->TakeItems[1];
  EXPECT_TRUE(screencheck::Near(screencheck::Of(second.ImgSliderFill->color()), screencheck::Of(UIEquipItem::kShort)));
  EXPECT_FALSE(second.AnimLevelUp->activeInHierarchy());
  screen.ExpectDrawn(*shot, *second.ImgPiece, "fragment icon of a weapon short of fragments");

  // The selection menu of the tapped cell: the weapon page and withdraw buttons with their words.
  ASSERT_TRUE(first.SelectShown());
  for (engine::Button* button : {first.withdrawButton(), first.infoButton()}) {
    ASSERT_NE(button, nullptr);
    screen.ExpectDrawn(*shot, button->gameObject(), button->gameObject().name());
    engine::Text& label = *button->transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_GT(screen.Ink(*shot, label, button->GetComponent<engine::UIImage>()->color()), 20) << label.text();
  }
  EXPECT_FALSE(first.deployButton()->gameObject().activeInHierarchy()) << "a deployed weapon offers no deploy";

  // The first row of the grid under the deploy cells, inside the list.
  ASSERT_FALSE(bag->unlockedCells().empty());
  screen.ExpectDrawn(*shot, bag->unlockedCells()[0]->gameObject(), "first grid cell");
}

}  // namespace
