// The NPC shop panel as the game wires it: opened by its menu identifier from its JSON template,
// found by the arena's objects, and its prices, goods and level choices written into the run save
// by the snapshot.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CardBase.h"
#include "data/GameSave.h"
#include "data/LevelUpCard.h"
#include "data/ShopItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"
#include "run/UIWarehouse.h"
#include "tests/app/RunMenusFixture.h"

namespace {

class WarehouseWiringTest : public RunMenusTest {
 protected:
  // The run's menus, then the panel opened by its menu identifier from its template.
  void OpenPanel() {
    StartRunMenus();
    ASSERT_NE(service, nullptr);
    menus->AddOverlayMenu<UIWarehouse>(MenuId::UIWarehouse, [this](UIWarehouse* p) { panel = p; });
    ASSERT_TRUE(Settle([&] { return panel != nullptr; }));
  }
  UIWarehouse* panel = nullptr;
};

TEST_F(WarehouseWiringTest, OpenedByItsMenuIdItsStateGoesIntoTheRunSave) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(UIWarehouse::Instance(), panel);
  panel->ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(panel->Model().Goods().size(), 4u);
  run->Materials = 1000;
  panel->RefreshItems();
  const NpcShop& shop = panel->Model();
  ASSERT_GT(shop.LastRerollPrice(), 0);

  const std::shared_ptr<GameSave> save = run->BuildGameSave({}, -1, false);
  EXPECT_EQ(save->ShopRerollPrice, shop.ShopRerollPrice());
  EXPECT_EQ(save->UpgradeRerollPrice, shop.UpgradeRerollPrice());
  EXPECT_EQ(save->LastRerollPrice, shop.LastRerollPrice());
  EXPECT_EQ(save->FreeRerolls, shop.FreeRerolls());
  EXPECT_EQ(save->WarehouseGoods.size(), 4u);
}

// The strip is drawn into the same slot labels each time it opens: shown again with another list
// (the shop's goods, then the level choices), each slot names the second list's card, with nothing
// left of the first list, and the reroll button the second list's price.
TEST_F(WarehouseWiringTest, ShownAgainTheStripShowsTheSecondListsItems) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  service->UpgradesToProcess.push_back(1);  // a level waits: the level choices are rolled too
  const auto labelOf = [](const engine::Button* button) {
    const engine::Text* text = button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text() : std::string("<no label>");
  };
  const auto shown = [&] {
    std::vector<std::string> got;
    for (int i = 0; i < UIWarehouse::kSlots; ++i) got.push_back(labelOf(panel->slotButton(i)));
    return got;
  };
  const auto nameOf = [](const CardBase* card) { return card ? GameUtils::Localize(card->ItemName) : std::string(); };

  panel->ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(panel->Model().Goods().size(), 4u);
  std::vector<std::string> goods;
  for (const ShopItem& good : panel->Model().Goods()) {
    const std::string level = good.Card && good.Card->LevelUp() >= 1 ? fmt::format("LV.{} ", good.Card->LevelUp()) : "";
    goods.push_back(level + nameOf(good.Card));
  }
  EXPECT_EQ(shown(), goods);

  panel->HideItems();
  panel->ShowItems(NPCType::LevelNPC);
  std::vector<std::string> choices;
  for (const LevelUpCard* card : panel->Model().LevelChoices()) choices.push_back(nameOf(card));
  ASSERT_NE(choices, goods) << "the two lists name the same cards; the test shows nothing";
  ASSERT_FALSE(choices.front().empty()) << "no level choice was rolled";
  EXPECT_EQ(shown(), choices);
  const std::string price = labelOf(panel->rerollButton());
  EXPECT_NE(price.find(std::to_string(panel->Model().CurrentRerollPrice())), std::string::npos) << price;
}

}  // namespace
