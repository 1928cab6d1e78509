// The NPC shop panel as the game wires it: opened by its menu identifier from its JSON template,
// found by the arena's objects, and its prices, goods and level choices written into the run save
// by the snapshot.
#include <gtest/gtest.h>

#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "run/MainService.h"
#include "run/PlayerManager.h"
#include "run/UIWarehouse.h"
#include "tests/app/AppFixture.h"

namespace {

class WarehouseWiringTest : public AppTest {};

TEST_F(WarehouseWiringTest, OpenedByItsMenuIdItsStateGoesIntoTheRunSave) {
  engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
  root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
  UIManagers& menus = root.gameObject().AddComponent<UIManagers>();
  ASSERT_NE(GameData::Instance(), nullptr);
  PlayerManager::players.clear();
  PlayerManager::InitMyPlayer();
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run, nullptr);
  run->SetCharacter(GameData::Instance()->AllCharacter[0]);
  MainService& service = engine::GameObject::Create("MainService").AddComponent<MainService>();
  service.Start();
  Frames(1);

  UIWarehouse* panel = nullptr;
  menus.AddOverlayMenu<UIWarehouse>(MenuId::UIWarehouse, [&panel](UIWarehouse* p) { panel = p; });
  ASSERT_TRUE(Settle([&] { return panel != nullptr; }));
  EXPECT_EQ(UIWarehouse::Instance(), panel);
  panel->ShowItems(NPCType::ShopNPC);
  ASSERT_EQ(panel->Model().Goods().size(), 4u);
  run->Materials = 1000;
  panel->OnClickReroll();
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
