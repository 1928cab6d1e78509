// The NPC shop panel opened by its menu identifier and drawn headless: the four slots in their
// tier colours with a locked one's band, the reroll button with its price, and the card panel of
// the good shown with its buy and lock buttons (the screenshot goes to the test's temporary folder).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/UIBackPack.h"
#include "run/UIWarehouse.h"
#include "tests/run/ScreenChecks.h"
#include "tests/run/ScreenshotFixture.h"

namespace {

// Opens the shop panel through its menu identifier, plays a short sequence of clicks on it, then
// checks both the live objects and a saved picture of them. SetUp supplies what the run would: a
// character, a difficulty, a wave, money and English texts for the labels. Wave and difficulty are
// static, so TearDown puts them back before the base fixture goes. The small helpers pass pixel
// questions on to the shared screen checks.
class UIWarehouseShotTest : public rewardpage::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    UIWarehouse::RegisterTemplateReaders();
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
    // Plenty of money at first, so that prices do not get in the way; the end of the test drops it
    // to zero.
    local->Materials = 5000;
    PlayerRunData::WaveIndex = 2;
    UseTexts({{"Txt_GameUI_Reroll", "Reroll"},
              {"Txt_Warehouse_Buy", "Buy"},
              {"Txt_Warehouse_Lock", "Lock"},
              {"Txt_Warehouse_Unlock", "Unlock"},
              {"Txt_Warehouse_GoldTip", "Not enough gold"}});
  }
  void TearDown() override {
    PlayerRunData::WaveIndex = 0;
    PlayerRunData::Difficulty = nullptr;
    ScreenshotTest::TearDown();
  }

  static bool Near(engine::Color a, engine::Color b) {
    return screencheck::Near(screencheck::Of(a), screencheck::Of(b));
  }
  void ExpectDrawn(const engine::Image& shot, engine::GameObject& object, const std::string& what) {
    screen.ExpectDrawn(shot, object, what);
  }
  int Ink(const engine::Image& shot, engine::Text& text, engine::Color behind) { return screen.Ink(shot, text, behind); }
  // Expects the button to have a child named "Text" carrying a Text component; neither lookup is
  // checked, so another layout would dereference null.
  static engine::Text& LabelOf(engine::Button& button) {
    return *button.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
  }

};

TEST_F(UIWarehouseShotTest, TheShopNpcPanelShowsItsSlotsRerollAndCardPanel) {
  UIWarehouse* panel = Open<UIWarehouse>(MenuId::UIWarehouse);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(UIWarehouse::Instance(), panel) << "the arena's objects find the loaded panel";
  panel->ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(panel->Model().Goods().size(), 4u) << "the first opening of the wave rolled the goods";
  // The lock button acts on the selected good, so slot 1 is selected first and then locked.
  // Selecting slot 0 afterwards moves the card panel on while slot 1 keeps its lock, which lets
  // the picture show a locked slot and an unlocked selection together.
  panel->OnItemClicked(1);
  panel->OnClickUpdateLockState();
  ASSERT_TRUE(panel->Model().IsLocked(*panel->Model().Goods()[1].Card));
  panel->OnItemClicked(0);
  ASSERT_EQ(panel->Model().SelectedCard(), panel->Model().Goods()[0].Card);
  // Lets the panel update after the clicks before the picture is taken.
  Frames(3);
  const std::string path = dir / "npc_shop_panel.png";
  ASSERT_TRUE(target->renderer().SaveScreenshot(path));
  // The picture is read back from disk, so the pixel checks below judge the saved file.
  auto shot = engine::Image::Load(path);
  ASSERT_TRUE(shot);

  for (int i = 0; i < UIWarehouse::kSlots; ++i) {
    engine::GameObject& slot = panel->slotButton(i)->gameObject();
    const CardBase& card = *panel->Model().Goods()[static_cast<size_t>(i)].Card;
    // Tier colours are indexed from zero and card levels from one: a level 1 card uses entry 0.
    EXPECT_TRUE(Near(slot.GetComponent<engine::UIImage>()->color(), UIBackPack::kTierColours[card.Level() - 1]))
        << "slot " << i << " in its tier colour";
    ExpectDrawn(*shot, slot, "slot " + std::to_string(i));
    engine::GameObject& band = slot.transform().Find("LockTip")->gameObject();
    EXPECT_EQ(band.activeInHierarchy(), i == 1) << "slot " << i << "'s lock band";
    if (i == 1) ExpectDrawn(*shot, band, "lock band");
  }
  ExpectDrawn(*shot, panel->rerollButton()->gameObject(), "reroll button");
  engine::Text& reroll = LabelOf(*panel->rerollButton());
  EXPECT_NE(reroll.text().find(std::to_string(panel->Model().CurrentRerollPrice())), std::string::npos) << reroll.text();
  // Counts letter pixels against the button's own background colour; a correct string alone would
  // not prove that the text was drawn.
  EXPECT_GT(Ink(*shot, reroll, panel->rerollButton()->GetComponent<engine::UIImage>()->color()), 20) << "the reroll price's letters";

  ExpectDrawn(*shot, panel->cardPanel()->gameObject(), "card panel");
  ExpectDrawn(*shot, panel->buyButton()->gameObject(), "buy button");
  ExpectDrawn(*shot, panel->lockButton()->gameObject(), "lock button");
  engine::Text& buy = LabelOf(*panel->buyButton());
  EXPECT_NE(buy.text().find(std::to_string(panel->Model().BuyPrice())), std::string::npos) << buy.text();
  EXPECT_GT(Ink(*shot, buy, panel->buyButton()->GetComponent<engine::UIImage>()->color()), 20) << "the price's letters";
  // Take and recycle must stay hidden while a shop good is the one on show.
  EXPECT_FALSE(panel->takeButton()->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel->recycleButton()->gameObject().activeInHierarchy());

  // A refused reroll shows its red tip.
  local->Materials = 0;
  // The selection is cleared before the refresh, so the rows and tip are rebuilt with no card
  // open.
  panel->Model().HideCardInfor();
  panel->RefreshItems();
  // With no materials left, only a price above zero can be refused; a free reroll would make the
  // tip check meaningless.
  ASSERT_GT(panel->Model().CurrentRerollPrice(), 0);
  EXPECT_EQ(panel->TipText(), "Not enough gold");
  // Leaving the NPC hides the goods.
  panel->HideItems();
  Frames(1);
  EXPECT_FALSE(panel->goodsPanel()->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel->cardPanel()->gameObject().activeInHierarchy());
}

}  // namespace
