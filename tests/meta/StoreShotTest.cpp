// The store and the progress reward popup drawn headless from their templates: each section's
// buttons, the box level bar, the offers, the box panel with its preview, and the popup's
// requirement, cells and claim button lie on the screen, are drawn, and their texts are readable
// in the screenshots (written to the test's temporary folder).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "data/LocalPrefs.h"
#include "data/PassLevelData.h"
#include "data/PrefKey.h"
#include "data/RewardEntry.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "meta/MenuPassLevelReward.h"
#include "meta/MenuShop.h"
#include "meta/MetaWidgets.h"
#include "meta/ShopModel.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIShowGetGoods.h"
#include "meta/UIShowItemBase.h"
#include "meta/UIStoreItem.h"
#include "tests/run/ScreenChecks.h"
#include "tests/run/ScreenshotFixture.h"

namespace {

// Opens real menus, renders them to an image and checks that image together with the widgets'
// texts and positions.
class StoreShotTest : public rewardpage::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function alone, so without this
    // test the setup would go on with a half-built screen.
    if (HasFatalFailure()) return;
    // Done before any test opens the store, whose template needs these readers.
    MenuShop::RegisterTemplateReaders();
    // The menu keeps a plain pointer to this fixture's member, so TearDown has to clear it before
    // the fixture goes away.
    MenuShop::random = &draws;
    ItemData::grant = &reward::GrantItem;
    engine::Localization& texts = engine::Localization::Main();
    texts.Clear();
    // The game's Chinese texts, drawn with the CJK-capable font.
    std::ifstream file(std::string(GAME_ASSETS_DIR) + "/Localization/zh-CN.json");
    // Exceptions are turned off: a missing or broken file gives a discarded value, which the
    // is_object check below reports as a test failure.
    const nlohmann::json terms = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(terms.is_object());
    std::unordered_map<std::string, std::string> table;
    for (const auto& [key, value] : terms.items())
      if (value.is_string()) table[key] = value.get<std::string>();
    texts.AddLanguage("zh-CN", std::move(table));
    ASSERT_TRUE(texts.SetCurrentLanguage("zh-CN"));
  }
  void TearDown() override {
    MenuShop::random = nullptr;
    ItemData::grant = nullptr;
    ScreenshotTest::TearDown();
  }
  // Saves the picture and loads it back, so the checks look at the same file a person would open.
  // It returns null when loading fails, and callers must test for that before use.
  std::unique_ptr<engine::Image> Shot(const char* name) {
    // Lets the interface settle for a few frames before the picture is taken.
    Frames(3);
    const std::string path = dir / name;
    EXPECT_TRUE(target->renderer().SaveScreenshot(path));
    auto shot = engine::Image::Load(path);
    EXPECT_TRUE(shot);
    return shot ? std::make_unique<engine::Image>(std::move(*shot)) : nullptr;
  }
  // The object must carry a UIImage; there is no check for one that does not.
  static engine::Color ColourOf(engine::GameObject& o) { return o.GetComponent<engine::UIImage>()->color(); }

  rewardpage::Draws draws;
};

TEST_F(StoreShotTest, TheStoreShowsEverySectionReadably) {
  // Set before the store opens, so that box 1's advert button has an opening to offer and can be
  // expected on the screen below.
  prefs::SetInt(ShopModel::kBox1AdFree, 1);
  MenuShop* shop = Open<MenuShop>(MenuId::MenuShop);
  ASSERT_NE(shop, nullptr);
  auto shot = Shot("store.png");
  ASSERT_TRUE(shot);

  for (auto* button : {shop->GoldFreeBtn.get(), shop->GemFreeBtn.get(), shop->Box1AdFreeBtn.get()})
    screen.ExpectDrawn(*shot, *button, button->name());
  for (auto& pack : shop->GoldPackBtns) screen.ExpectDrawn(*shot, *pack, pack->name());
  for (auto& box : shop->BoxBtns) screen.ExpectDrawn(*shot, *box, box->name());
  engine::Text* freeGold = metaui::ButtonLabel(*shop->GoldFreeBtn);
  // Stops here when the label is missing, since the next lines read through the pointer.
  ASSERT_NE(freeGold, nullptr);
  EXPECT_EQ(freeGold->text(), "免费领取500金币");
  EXPECT_GT(screen.Ink(*shot, *freeGold, ColourOf(*shop->GoldFreeBtn)), 20) << "the free gold's CJK label";
  EXPECT_GT(screen.Ink(*shot, *shop->TxtTime), 20) << "the countdown";
  EXPECT_GT(screen.Ink(*shot, *shop->TxtBoxLv), 5) << "the box level";
  EXPECT_GT(screen.Ink(*shot, *shop->TxtBoxProgress), 5) << "the box progress";
  // The number of offers is checked first, because the loop would pass without a word on an empty
  // list.
  ASSERT_EQ(shop->StoreItems.size(), 6u);
  for (auto& item : shop->StoreItems) {
    screen.ExpectDrawn(*shot, item->gameObject(), item->gameObject().name());
    screen.ExpectDrawn(*shot, *item->BuyBtn, item->gameObject().name() + " buy");
    EXPECT_GT(screen.Ink(*shot, *item->TxtCost, ColourOf(item->gameObject())), 3) << item->gameObject().name() << "'s price";
    EXPECT_GT(screen.Ink(*shot, *item->TxtNum, ColourOf(item->gameObject())), 3) << item->gameObject().name() << "'s amount";
  }

  // Index 1 is the second box. No level is stored, so the preview is that of level 1.
  shop->OnClickBox(1);
  auto panel = Shot("store_box.png");
  ASSERT_TRUE(panel);
  screen.ExpectDrawn(*panel, shop->BoxReward->transform().Find("Panel")->gameObject(), "box panel");
  EXPECT_EQ(shop->BoxTitle->text(), "稀有宝箱");
  EXPECT_GT(screen.Ink(*panel, *shop->BoxTitle), 20) << "the box's name";
  EXPECT_GT(screen.Ink(*panel, *shop->BoxCost), 5) << "the box's price";
  int shown = 0;
  for (auto& cell : shop->BoxCells) {
    // The panel has more cells than a box may need; the unused ones are inactive and have no place
    // in the picture.
    if (!cell->activeSelf()) continue;
    ++shown;
    screen.ExpectDrawn(*panel, *cell, "preview cell " + std::to_string(shown));
    engine::Text* num = cell->transform().Find("Num")->gameObject().GetComponent<engine::Text>();
    EXPECT_GT(screen.Ink(*panel, *num, ColourOf(*cell)), 3) << "preview cell " << shown << "'s amount";
  }
  EXPECT_EQ(shown, 3) << "500 gold, 5 of rarity 2 and 40 of rarity 1 at level 1 (no rarity-3 draw)";
}

TEST_F(StoreShotTest, EveryLineOfABigBoxIsShownOnTheScreen) {
  UIMenuGetGoods::RegisterTemplateReaders();
  Profile().DiamondNumber = 1000;
  // Saved so that the purchase starts from a stored balance; 1000 diamonds cover the box's 200.
  ASSERT_TRUE(Saves().Save());
  // Level 10 gives box 2 its largest draw: 4 + 85 + 150 = 239, which the 400 rising offsets below
  // more than cover.
  prefs::SetInt(ShopModel::kBoxLevel, 10);
  for (int i = 0; i < 400; ++i) draws.offsets.push_back(i);  // as many weapons as the draws reach
  MenuShop* shop = Open<MenuShop>(MenuId::MenuShop);
  ASSERT_NE(shop, nullptr);
  shop->OnClickBuyBox(1);
  // Noted before the box is opened, as the number of cells the reward display must show.
  const size_t lines = shop->OpenedRewards.size();
  ASSERT_GT(lines, 12u) << "a box of many weapons";
  Frames(40);
  shop->OnClickOpenBox();
  UIMenuGetGoods* display = nullptr;
  // The reward menu is not there at once, so it is looked up again after each frame. The short
  // sleep lets real time pass between frames, and the limit of 2000 tries turns a menu that does
  // not come into a failure instead of a hang.
  for (int i = 0; i < 2000 && !(display && display->ShowPanel->gameObject().activeInHierarchy()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
    display = menus->GetMenu<UIMenuGetGoods>(MenuId::MenuGetGoods);
  }
  ASSERT_NE(display, nullptr);
  Frames(30);  // past the opening animation
  auto shot = Shot("store_big_box.png");
  ASSERT_TRUE(shot);
  // Without equal sizes the loop below would read a cell that does not exist.
  ASSERT_EQ(display->ShowPanel->Entries.size(), lines);
  for (size_t i = 0; i < lines; ++i) {
    engine::GameObject& cell = *display->ShowPanel->Cells[i];
    screen.ExpectDrawn(*shot, cell, "line " + std::to_string(i));
    // Compares the cell with those before it, so each pair is tested once.
    for (size_t j = 0; j < i; ++j) {
      const engine::Rect a = engine::RectTransform::Find(cell.transform())->WorldRect();
      const engine::Rect b = engine::RectTransform::Find(display->ShowPanel->Cells[j]->transform())->WorldRect();
      // Two rectangles are apart when one ends before the other begins on either axis. Touching
      // edges count as apart: a cell from 0 to 100 and one starting at 100 do not overlap.
      const bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
      EXPECT_TRUE(apart) << "lines " << j << " and " << i << " overlap";
    }
  }
}

TEST_F(StoreShotTest, TheProgressRewardShowsItsRequirementCellsAndClaim) {
  // A table of a single row, so the popup can show no other reward than the one described here.
  auto table = std::make_shared<PassLevelData>();
  PassLevelItemData first;
  first.BigLevel = 0;
  // The popup words this as reaching wave 2, and the 0 in BigLevel as difficulty 0.
  first.Level = 2;
  first.Datas = {{RewardKind::Golds, 200}, {RewardKind::Diamond, 10}, {RewardKind::Weapon, 20001}};
  table->LevelData = {first};
  PassLevelData::SetInstance(table);
  // Wave 2 reached on the first difficulty meets the row's requirement exactly. It is stored
  // before the popup opens.
  LocalPrefs::Instance().SetDifficultyMaxLevel(shipped->AllDifficulty.at(0)->Level(), 2);
  MenuPassLevelReward* popup = Open<MenuPassLevelReward>(MenuId::MenuPassLevelReward);
  ASSERT_NE(popup, nullptr);
  Frames(30);  // past the opening animation
  auto shot = Shot("progress_reward.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(popup->TxtPassLevel->text(), "在难度0达到第2波");
  EXPECT_GT(screen.Ink(*shot, *popup->TxtPassLevel), 20) << "the requirement";
  screen.ExpectDrawn(*shot, *popup->BtnGet, "claim button");
  EXPECT_GT(screen.Ink(*shot, *metaui::ButtonLabel(*popup->BtnGet), ColourOf(*popup->BtnGet)), 5) << "the claim's label";
  for (size_t i = 0; i < 3; ++i) screen.ExpectDrawn(*shot, popup->Items[i]->gameObject(), "cell " + std::to_string(i));
  // Three rewards fill three cells, and the fourth must be hidden rather than shown empty.
  EXPECT_FALSE(popup->Items[3]->gameObject().activeSelf());
  // Drops the one-row table so that tests run later do not read it.
  PassLevelData::SetInstance(nullptr);
}

}  // namespace
