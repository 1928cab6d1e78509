// The local player's loot areas (the wide one that starts drops flying and the small one that picks
// them) in a run as the game wires it: they meet what acts on them, a drop and the shop keeper,
// and nothing else; a monster's area and the shots in flight pass through them unmet.
#include <gtest/gtest.h>

#include <vector>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/NPCBase.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "run/ArenaShop.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/UIWarehouse.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What the loot areas met, noted as they meet it (the objects may be pooled again later).
struct Met {
  const engine::TriggerArea2D* area;
  const Unit* unit;  // the fighter whose area it is, if any
  bool shot;
};

class LootReachSceneTest : public RunSceneTest {
 public:
  void Note(engine::TriggerArea2D* other) {
    if (!other) return;
    met.push_back({other, other->owner<Unit>() ? other->owner<Unit>() : other->gameObject().GetComponentInParent<Unit>(),
                   other->gameObject().GetComponentInParent<Projectile>() != nullptr});
  }

 protected:
  bool WasMet(const engine::TriggerArea2D* area) const {
    for (const Met& m : met)
      if (m.area == area) return true;
    return false;
  }
  std::vector<Met> met;
};

TEST_F(LootReachSceneTest, TheLootAreasMeetDropsAndTheShopKeeperButNoMonsterOrShot) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  ASSERT_TRUE(Settle([] { return ArenaShop::ShopNpcShown() && UIWarehouse::Instance(); })) << "the shop NPC did not come";
  FirstPlayerController& player = *MainService::Instance()->Player;
  ASSERT_NE(player.ItemAttractArea, nullptr);
  ASSERT_NE(player.ItemPickupArea, nullptr);
  engine::TriggerArea2D* reach = player.ItemAttractArea->Collider2D();
  engine::TriggerArea2D* pick = player.ItemPickupArea->Collider2D();
  ASSERT_NE(reach, nullptr);
  ASSERT_NE(pick, nullptr);
  const auto note = engine::Delegate<engine::TriggerArea2D*>::Bind<&LootReachSceneTest::Note>(this);
  reach->onTriggerEnter += note;
  pick->onTriggerEnter += note;
  const float wide = reach->radius() * player.transform().lossyScale().x;
  ASSERT_GT(wide, 100.f);

  // The shop keeper's area overlaps the wide area only (far from the body and its hurt area): the
  // panel opens all the same.
  NPCBase* shop = ArenaShop::ShopNpc();
  ASSERT_NE(shop, nullptr);
  const engine::Vec2 npc = ArenaShop::ShopNpcPosition();
  player.transform().SetPosition(npc + engine::Vec2{ArenaShop::ShopNpcReach() + wide - 10.f, 0.f});
  Frames(3, kFrame);
  EXPECT_TRUE(WasMet(shop->TriggerArea));
  EXPECT_EQ(UIWarehouse::Instance()->Model().Mode(), NPCType::ShopNPC) << "the wide area opens the shop";
  player.transform().SetPosition(npc + engine::Vec2{(ArenaShop::ShopNpcReach() + wide) * 3.f, 0.f});
  Frames(3, kFrame);

  // A coin that settles inside the wide area flies in and is picked.
  const engine::Vec2 here = player.transform().position();
  PickupLoot* coin = MainService::Instance()->Loot.Spawn(PickupType::Gold, nullptr, here + engine::Vec2{wide - 30.f, 0.f}, 0, 1, false);
  ASSERT_NE(coin, nullptr);
  const engine::Ref<PickupLoot> held(coin);
  ASSERT_TRUE(Settle([&] { return !held || held->IsPicked() || held->AttractedBy.get() == &player.transform(); }));
  EXPECT_TRUE(WasMet(coin->TriggerArea)) << "the coin met the wide area";
  ASSERT_TRUE(Settle([&] { return !held || held->IsPicked(); })) << "the coin was picked";

  // A monster's shot stands still inside the wide area, away from the body, and a monster stands
  // with its area inside it too.
  ProjectilesPool* pool = ProjectilesPool::Instance();
  ASSERT_NE(pool, nullptr);
  const engine::Prefab* spit = ProjectileTemplates::Find("Prefabs/EnemyProjectiles/Spit");
  ASSERT_NE(spit, nullptr);
  Projectile* shot = pool->DequeueProjectile(spit);
  ASSERT_NE(shot, nullptr);
  shot->InitData({0.f, 0.f}, here + engine::Vec2{0.f, wide - 20.f}, spit, nullptr);
  EntitySpawnerManager* spawner = GameManager::Instance()->EntitySpawnerManager;
  ASSERT_NE(spawner, nullptr);
  Unit* monster = nullptr;
  ASSERT_TRUE(Settle([&] {
    for (const engine::Ref<Unit>& u : spawner->Enemies())
      if (u && !u->IsDead && u->MainCollider) monster = u.get();
    return monster != nullptr;
  })) << "no monster came";
  const engine::Ref<Unit> target(monster);
  const float own = monster->MainCollider->radius() * monster->transform().lossyScale().x;
  for (int frame = 0; frame < 5 && target && !target->IsDead; ++frame) {
    player.transform().SetPosition(target->transform().position() + engine::Vec2{wide + own * 0.25f, 0.f});
    shot->CachedTransform().SetPosition(player.transform().position() + engine::Vec2{0.f, wide - 20.f});
    Frames(1, kFrame);
  }
  EXPECT_FALSE(WasMet(target ? target->MainCollider.get() : nullptr));
  for (const Met& m : met) {
    EXPECT_FALSE(m.shot) << "a shot met a loot area";
    EXPECT_TRUE(m.unit == nullptr || m.unit == &player) << "a fighter's area met a loot area";
  }
  if (reach->IsAlive()) reach->onTriggerEnter -= note;
  if (pick->IsAlive()) pick->onTriggerEnter -= note;
}

}  // namespace
