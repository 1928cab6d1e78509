// The NPC shop panel as the game wires it: opened by its menu identifier from its JSON template,
// found by the arena's objects, and its prices, goods and level choices written into the run save
// by the snapshot.
#include <gtest/gtest.h>

#include "data/GameSave.h"
#include "run/UIWarehouse.h"
#include "tests/app/RunMenusFixture.h"

namespace {

class WarehouseWiringTest : public RunMenusTest {};

TEST_F(WarehouseWiringTest, OpenedByItsMenuIdItsStateGoesIntoTheRunSave) {
  StartRunMenus();
  ASSERT_NE(service, nullptr);

  UIWarehouse* panel = nullptr;
  menus->AddOverlayMenu<UIWarehouse>(MenuId::UIWarehouse, [&panel](UIWarehouse* p) { panel = p; });
  ASSERT_TRUE(Settle([&] { return panel != nullptr; }));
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

}  // namespace
