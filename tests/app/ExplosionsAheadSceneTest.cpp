// Explosions in a run as the game wires it: an item bought in the shop that explodes on deaths has
// the wave's blasts made before the wave starts, held switched off in the run's scene; a death sets
// one off from them, which joins the wave's cache, counts down and comes back to the pool.
#include <gtest/gtest.h>

#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/SpecialEffects.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "engine/core/Scene.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPowderKeg = 100122;  // explodes on deaths

class ExplosionsAheadSceneTest : public RunSceneTest {};

TEST_F(ExplosionsAheadSceneTest, AnItemThatExplodesOnDeathsHasTheWavesBlastsMadeBeforeTheWave) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run, nullptr);
  PropCard* keg = GameData::Instance()->FindProp(kPowderKeg);
  ASSERT_NE(keg, nullptr);
  run->AddItem(keg);
  ASSERT_NO_FATAL_FAILURE(StartFromShop());

  ProjectilesPool* pool = ProjectilesPool::Instance();
  ASSERT_NE(pool, nullptr);
  const int cap = PlayerRunData::LiveEnemyCap();
  ASSERT_GT(cap, 0);
  const int held = pool->HeldExplosionCount();
  EXPECT_GE(held, cap) << "one blast a death, for as many monsters as may live at once";
  EXPECT_EQ(pool->ActiveExplosionCount(), 0);
  EXPECT_EQ(pool->IdleExplosionCount(), 0);

  // A death with the keg, through the hook the run's pool installed. Deaths in the frames played
  // below may set off more: every blast comes from the ones made ahead, none is made in the fight.
  const auto* onDeath = run->GetList<EffectList<ItemExplodingEffect>>(StatKey("explode_on_death"));
  ASSERT_TRUE(onDeath && !onDeath->empty());
  ASSERT_TRUE(PlayerRunData::hooks().spawnItemExplosion);
  const auto owned = [pool] { return pool->HeldExplosionCount() + pool->IdleExplosionCount() + pool->ActiveExplosionCount(); };
  PlayerRunData::hooks().spawnItemExplosion(*run, *onDeath, {0.f, 0.f});
  EXPECT_GE(pool->ActiveExplosionCount(), 1);
  EXPECT_LT(pool->HeldExplosionCount(), held) << "taken from the ones made ahead";
  EXPECT_EQ(owned(), held);

  // Three seconds later it is back in the wave's queue, and the next death takes it again.
  Frames(static_cast<int>(PlayerExplosion::kLifetime * 60.f) + 5, kFrame);
  EXPECT_GE(pool->IdleExplosionCount(), 1);
  EXPECT_EQ(owned(), held);
  const int idle = pool->IdleExplosionCount();
  const int heldNow = pool->HeldExplosionCount();
  PlayerRunData::hooks().spawnItemExplosion(*run, *onDeath, {0.f, 0.f});
  EXPECT_EQ(pool->IdleExplosionCount(), idle - 1);
  EXPECT_EQ(pool->HeldExplosionCount(), heldNow);
  EXPECT_EQ(owned(), held);
}

}  // namespace
