// A garden's fruit in a run as the game wires it: the wave starts with the fruit its gardens can
// grow made and held switched off outside the wave's consumables scene; the fruit a garden grows
// through the arena's host is one of them, woken in that scene, and it waits for a hurt or flies to
// the hurt player and heals as fruit does. A garden taken in the wave has its fruit made then.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/arena/ArenaHost.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/units/RunEvents.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "engine/physics/TriggerArea2D.h"
#include "run/FirstPlayerController.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped prop that places this many gardens (null: none ships).
PropCard* GardenProp(int gardens) {
  const GameData* db = GameData::Instance();
  if (!db) return nullptr;
  for (PropCard* prop : db->AllProp) {
    if (!prop) continue;
    for (const EffectDef& def : prop->Effects) {
      const auto path = def.Fields.find("PrefabPath");
      if (path != def.Fields.end() && path->is_string() && *path == StructureTemplates::kGarden && def.value == gardens)
        return prop;
    }
  }
  return nullptr;
}

// The heals asked for while it lives.
struct HealLog {
  HealLog() {
    RunEvents::HealRequested +=
        RunEvents::HealEvent::DelegateType::Lambda(this, this, [this](int amount, bool) { amounts.push_back(amount); });
  }
  ~HealLog() { RunEvents::HealRequested.Remove(RunEvents::HealEvent::DelegateType::Lambda(this, this, [](int, bool) {})); }
  HealLog(const HealLog&) = delete;
  HealLog& operator=(const HealLog&) = delete;
  std::vector<int> amounts;
};

class GardenFruitSceneTest : public RunSceneTest {
 protected:
  static size_t Expected() {
    return static_cast<size_t>(MainService::FruitsAWaveCanGrow(*PlayerRunData::Mine(), UIMatchInfor::Instance()->WaveDuration));
  }
};

TEST_F(GardenFruitSceneTest, TheWavesFruitIsMadeBeforeItAndAGardensFruitIsOneOfIt) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  PropCard* one = GardenProp(1);
  PropCard* two = GardenProp(2);
  ASSERT_NE(one, nullptr) << "no shipped prop places one garden";
  ASSERT_NE(two, nullptr) << "no shipped prop places two gardens";
  PlayerRunData::Mine()->AddItem(one);
  ASSERT_NO_FATAL_FAILURE(StartFromShop());

  MainService& run = *MainService::Instance();
  FirstPlayerController& player = *run.Player;
  LootPools& loot = run.Loot;
  // The character stands, and nothing hurts it but the test: the monsters are cleared away and
  // their hits do not land.
  player.CurrentStats.health = player.MaxStats.health = 100000;
  player.IsHitProtected = true;
  GameManager::Instance()->EntitySpawnerManager->CleanUpRoom();
  HealLog heals;
  ASSERT_GT(Expected(), 0u);
  EXPECT_EQ(loot.HeldCount(), Expected()) << "the wave's fruit is made before it";
  EXPECT_GE(loot.Active().capacity(), loot.HeldCount());
  EXPECT_GE(player.PendingConsumables.capacity(), loot.Active().capacity());
  const size_t waitingRoom = player.PendingConsumables.capacity();
  engine::Scene* consumables = run.ConsumablesCacheScene;
  ASSERT_NE(consumables, nullptr);

  // At full health: the fruit the garden grows is the first held, woken in the wave's scene, and
  // it waits beside the player for a hurt.
  PickupLoot* next = loot.NextHeld();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->gameObject().activeSelf());
  EXPECT_NE(next->gameObject().scene(), consumables);
  const size_t held = loot.HeldCount();
  const engine::Vec2 at = player.transform().position();
  ArenaHost::Current().SpawnGardenFruit(at);
  ASSERT_EQ(loot.Active().size(), 1u);
  PickupLoot* fruit = loot.Active().back().get();
  EXPECT_EQ(fruit, next);
  EXPECT_EQ(loot.HeldCount(), held - 1);
  EXPECT_EQ(fruit->PickupType, PickupType::Food);
  EXPECT_EQ(fruit->gameObject().scene(), consumables);
  EXPECT_TRUE(fruit->gameObject().activeInHierarchy());
  ASSERT_NE(fruit->TriggerArea, nullptr);
  const auto waits = [&] {
    return std::any_of(player.PendingConsumables.begin(), player.PendingConsumables.end(),
                       [fruit](const engine::Ref<PickupLoot>& p) { return p.get() == fruit; });
  };
  ASSERT_TRUE(Settle(waits)) << "the settled fruit never met the player's loot area";
  EXPECT_FALSE(fruit->IsPicked());
  EXPECT_EQ(player.PendingConsumables.capacity(), waitingRoom);

  // Hurt: the next fruit is the next held one; it flies to the player and heals.
  player.CurrentStats.health = std::max(1, player.MaxStats.health - 10);
  const int hurt = player.CurrentStats.health;
  next = loot.NextHeld();
  ArenaHost::Current().SpawnGardenFruit(at);
  ASSERT_EQ(loot.Active().size(), 2u);
  PickupLoot* second = loot.Active().back().get();
  EXPECT_EQ(second, next);
  ASSERT_TRUE(Settle([&] { return second->IsPicked(); })) << "the fruit never reached the hurt player";
  Frames(2, kFrame);
  ASSERT_FALSE(heals.amounts.empty());
  for (const int amount : heals.amounts) EXPECT_EQ(amount, 3) << "a fruit heals by 3";
  EXPECT_GT(player.CurrentStats.health, hurt);
  EXPECT_GE(loot.FreeCount(), 1u) << "the picked fruit waits for the next one";

  // Two more gardens taken in the wave: their fruit is made as they are taken.
  PlayerRunData::Mine()->AddItem(two);
  EXPECT_GT(Expected(), held);
  EXPECT_EQ(loot.HeldCount(), Expected());
  EXPECT_GE(player.PendingConsumables.capacity(), loot.Active().capacity());
}

}  // namespace
