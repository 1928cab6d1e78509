// The effect particle pool: reuse per template, the cap on playing systems, the clean-up state,
// the cache scene, and the hit particles of a unit's damage.
#include <memory>

#include "FighterFixture.h"
#include "combat/units/HitSplashAnimator.h"
#include "combat/units/ParticleEvent.h"
#include "engine/render/ParticleSystem.h"

namespace fighters {
namespace {

using engine::Vec2;

// Sets up a pool with one burst template and one splash template. Hits and heals share the burst
// prefab, so both draw on the same queue, and the tests read the results through the pool's
// counters and the objects in its cache scene.
class EffectPoolTest : public FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    burst = std::make_unique<engine::Prefab>("Burst", [](engine::GameObject& o) {
      engine::ParticleSettings s;
      // One burst of 10 particles at time zero; the scaled counts expected below are worked out
      // from this 10.
      s.bursts = {{0.f, 10}};
      s.duration = 0.1f;
      o.AddComponent<engine::ParticleSystem>(s);
      o.AddComponent<ParticleEvent>();
    });
    splash = std::make_unique<engine::Prefab>("Splash", [](engine::GameObject& o) { o.AddComponent<HitSplashAnimator>(); });
    engine::GameObject& o = engine::GameObject::Create("EffectPool");
    pool = &o.AddComponent<EffectPoolManager>();
    // The pool gets raw pointers, so the prefabs are members of the fixture and outlive each
    // test's use of the pool.
    pool->HitPartycle = burst.get();
    pool->HealParticles = burst.get();
    pool->HitEffect = splash.get();
  }

  // The pool's systems now playing, found through the cache scene.
  std::vector<engine::ParticleSystem*> Systems() {
    std::vector<engine::ParticleSystem*> out;
    std::vector<engine::GameObject*> roots;
    // The scene can be null before it has been made; the result is then an empty vector. Otherwise
    // the scene's root objects are taken to be the systems, one each.
    if (pool->cacheScene()) pool->cacheScene()->GetRootGameObjects(roots);
    for (engine::GameObject* r : roots) out.push_back(r->GetComponent<engine::ParticleSystem>());
    return out;
  }

  std::unique_ptr<engine::Prefab> burst, splash;
  EffectPoolManager* pool = nullptr;
};

TEST_F(EffectPoolTest, AtMost101PlayAndAReturnedSystemIsReused) {
  // Spawning is refused when more than 100 are playing, so the 101st, asked for with exactly 100
  // active, still goes through and the next one does not.
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {1, 0}, 1.f)) << i;
  EXPECT_EQ(pool->activeCount(), 101);
  EXPECT_FALSE(pool->SpawnBurst(burst.get(), {}, {1, 0}, 1.f)) << "more than 100 playing: skipped";
  ASSERT_NE(pool->cacheScene(), nullptr);
  EXPECT_EQ(pool->cacheScene()->name(), "EffectScene");
  std::vector<engine::ParticleSystem*> systems = Systems();
  ASSERT_EQ(systems.size(), 101u);

  // Stopping does two things at once: it frees a place under the cap and puts the system in its
  // template's queue, which is why the next spawn succeeds and makes no object.
  systems[7]->Stop(true);
  EXPECT_EQ(pool->activeCount(), 100);
  EXPECT_EQ(pool->queued(burst.get()), 1u);
  EXPECT_TRUE(pool->SpawnBurst(burst.get(), {5, 5}, {0, 1}, 1.f));
  EXPECT_EQ(Systems().size(), 101u) << "the stopped system was played again, no new object";
  EXPECT_TRUE(systems[7]->isPlaying());
  EXPECT_EQ(systems[7]->transform().position(), (Vec2{5, 5}));
  // The direction (0, 1) has an angle of 90 degrees, and the pool turns the system by a further
  // -180, giving -90.
  EXPECT_FLOAT_EQ(systems[7]->transform().rotation(), 90.f - 180.f);
}

TEST_F(EffectPoolTest, BurstCountScalesTheTemplatesCountEachTime) {
  // 10 x 0.1 = 1 particle. The same system is then reused with 0.5 and must give 5; scaling the 1
  // left by the first burst could not.
  ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {}, 0.1f));
  engine::ParticleSystem* system = Systems().front();
  EXPECT_EQ(system->settings().bursts.front().count, 1);
  system->Stop(true);
  ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {}, 0.5f));
  EXPECT_EQ(system->settings().bursts.front().count, 5) << "from the template's 10, not the last burst's 1";
  // A scale of zero spawns nothing and reports false, whereas a small positive one such as 0.01,
  // which makes 0.1 particles, is raised to 1.
  EXPECT_FALSE(pool->SpawnBurst(burst.get(), {}, {}, 0.f));
  EXPECT_EQ(EffectPoolManager::BurstCount(10, 0.01f), 1);
}

TEST_F(EffectPoolTest, StopsWhileCleaningUpAreNotQueuedUntilTheCacheIsCleared) {
  ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {}, 1.f));
  ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {}, 1.f));
  // Kept only to compare the address with the next scene's; it is not dereferenced after the cache
  // is cleared.
  engine::Scene* firstScene = pool->cacheScene();
  pool->SetCleanUpState(true);
  for (engine::ParticleSystem* s : Systems()) s->Stop(true);
  // The stops are ignored in this state, so the count stays at 2 with an empty queue until
  // ClearCache sets it to 0. Queued systems would otherwise be handed out after their scene was
  // cleared.
  EXPECT_EQ(pool->activeCount(), 2);
  EXPECT_EQ(pool->queued(burst.get()), 0u);
  pool->ClearCache();
  EXPECT_EQ(pool->activeCount(), 0);

  int made = 0;
  // Counts the calls but still makes a real scene, because the spawn below needs one to put its
  // system in.
  EffectPoolManager::createCacheScene = [&](const char* name) {
    ++made;
    return engine::SceneManager::CreateScene(name);
  };
  // Leaving the clean-up state asks for the new scene straight away, before any burst is spawned.
  pool->SetCleanUpState(false);
  EXPECT_EQ(made, 1) << "the next wave gets a fresh cache scene from the run manager";
  ASSERT_TRUE(pool->SpawnBurst(burst.get(), {}, {}, 1.f));
  EXPECT_NE(pool->cacheScene(), firstScene);
  EXPECT_EQ(Systems().size(), 1u);
}

TEST_F(EffectPoolTest, UnitHitsShowParticlesOnlyForDamageAndTheRingFillsOnePerFrame) {
  Unit& unit = MakeUnit("target", 100, {100, 0});
  // Before the ring exists a hit finds empty slots and must not fail.
  pool->OnUnitTookDamage(&unit, 5, {1, 0}, 0.f, false, false, false, false, 1.f, DamageRewardKind::NORMAL);
  EXPECT_EQ(pool->activeCount(), 1);
  // The unit stands at x = 100 and the burst appears 30 to its right.
  EXPECT_EQ(Systems().front()->transform().position(), (Vec2{130, 0}));

  // Lifts the cap on dodging so that a dodge of 1 means a certain miss and the result does not
  // depend on chance.
  local->SetStat("dodge_cap", 100);
  unit.CurrentStats.dodge = 1.f;
  unit.TakeDamage(5, nullptr, true, true, nullptr, 1.f, false);
  EXPECT_EQ(pool->activeCount(), 1) << "a dodged hit shows nothing";
  unit.CurrentStats.dodge = 0.f;
  unit.CurrentStats.def = 50.f;
  unit.TakeDamage(5, nullptr, true, true, nullptr, 1.f, false);
  EXPECT_EQ(pool->activeCount(), 2) << "a hit the shield absorbed still shows";

  // The animators are made one per frame, so 27 frames are enough to complete the ring.
  Frames(27);
  EXPECT_EQ(pool->hitAnimatorsMade(), EffectPoolManager::kHitAnimators);
  int fired = 0;
  // 30 hits are more than the ring has slots, so some animators fire twice; the sum over all of
  // them must still be 30, with no hit lost at the wrap.
  for (int i = 0; i < 30; ++i) {
    pool->OnUnitTookDamage(&unit, 1, {}, 0.f, false, false, false, false, 1.f, DamageRewardKind::NORMAL);
  }
  std::vector<HitSplashAnimator*> animators;
  pool->gameObject().GetComponentsInChildren(animators);
  for (HitSplashAnimator* a : animators) fired += a->timesFired();
  EXPECT_EQ(fired, 30) << "amount 1 always splashes; the ring wraps";
}

TEST_F(EffectPoolTest, RunEventsSpawnTheirBurstsUntilThePoolIsGone) {
  Unit& monster = MakeUnit("healed", 10, {3, 4});
  Frames(1);  // Start subscribes
  RunEvents::RaiseMonsterHealed(&monster);
  EXPECT_EQ(pool->activeCount(), 1);
  // The handlers must be gone as soon as this call returns, since the event is raised again on the
  // next line. A handler left behind would run on a destroyed pool.
  engine::DestroyImmediate(&pool->gameObject());
  RunEvents::RaiseMonsterHealed(&monster);
  EXPECT_EQ(RunEvents::MonsterHealed.Count(), 0u);
  EXPECT_EQ(EffectPoolManager::Instance(), nullptr);
}

}  // namespace
}  // namespace fighters
