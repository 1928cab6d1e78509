/*
 * Covers the life of loot drops: spawned at a source, thrown to a landing point, attracted,
 * picked, booked and queued for reuse. Gold has its own active list and free queue, while the
 * other kinds share one of each. Spawn takes a drop from the free queue first, then one held
 * ahead, and makes a new one only when both are empty. A pick during Drive changes the list being
 * walked, so several tests check slots and counts after picks. Random draws are scripted, so their
 * order in each test has to match the order in which Spawn uses them.
 */
#include <cmath>
#include <set>
#include <vector>

#include "LootTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace arena_test {
namespace {

class LootPoolsTest : public LootTest {
 protected:
  void SetUp() override {
    LootTest::SetUp();
    // Keeps the order of booking, and a drop booked twice would appear twice, which the tests rely
    // on.
    pools.OnBooked = [this](PickupLoot& loot) { booked.push_back(&loot); };
  }
  LootPools pools;
  std::vector<PickupLoot*> booked;
};

TEST_F(LootPoolsTest, ADropLandsOnAUnitCirclePointScaledByAWholeNumberOfItsRange) {
  // Angle draw t = 1 (angle 0), radius draw 0.25 (√ = 0.5), radius 80 → 40 units to the right.
  random.values = {1.f, 0.25f};
  random.ints = {80};
  PickupLoot* food = pools.Spawn(PickupType::Food, nullptr, {10, 20}, 50, 120, false);
  ASSERT_NE(food, nullptr);
  // The drop starts on its source. Only PushBackDestination holds the landing point, which it
  // reaches while settling.
  EXPECT_EQ(food->transform().position(), (engine::Vec2{10, 20}));
  EXPECT_NEAR(food->PushBackDestination.x, 50.f, 1e-4f);
  EXPECT_NEAR(food->PushBackDestination.y, 20.f, 1e-4f);
  EXPECT_FALSE(food->ToBeProcessedAtEndOfWave);
  EXPECT_FLOAT_EQ(food->AttractDelay, 10.f);

  // The first number is the landing radius and the second the diamond's rotation in degrees.
  random.ints = {60, -180};
  PickupLoot* diamond = pools.Spawn(PickupType::Diamond, nullptr, {0, 0}, 50, 120, false);
  EXPECT_FLOAT_EQ(diamond->transform().localRotation(), -180.f);
  PickupLoot* box = pools.Spawn(PickupType::Box, nullptr, {0, 0}, 50, 120, true);
  EXPECT_TRUE(box->ToBeProcessedAtEndOfWave);
  EXPECT_FLOAT_EQ(box->transform().localRotation(), 0.f);
  // Food, diamond and box share one list, which is why it holds three.
  EXPECT_EQ(pools.Active().size(), 3u);
  EXPECT_TRUE(pools.ActiveGold().empty());
}

TEST_F(LootPoolsTest, PickedDropsGoBackToTheirOwnQueueAndAreReused) {
  PickupLoot* gold = pools.Spawn(PickupType::Gold, nullptr, {}, 50, 120, false);
  PickupLoot* food = pools.Spawn(PickupType::Food, nullptr, {}, 50, 120, false);
  EXPECT_EQ(pools.ActiveGold().size(), 1u);
  EXPECT_EQ(pools.Active().size(), 1u);

  gold->Pickup();
  food->Pickup();
  EXPECT_EQ(booked, (std::vector<PickupLoot*>{gold, food}));
  EXPECT_TRUE(pools.ActiveGold().empty());
  EXPECT_TRUE(pools.Active().empty());
  EXPECT_EQ(pools.FreeGoldCount(), 1u);
  EXPECT_EQ(pools.FreeCount(), 1u);

  EXPECT_EQ(pools.Spawn(PickupType::Gold, nullptr, {}, 50, 120, false), gold);
  // The shared queue does not sort by kind: the object that was food comes back as equipment, so
  // Spawn has to set its type anew.
  EXPECT_EQ(pools.Spawn(PickupType::Equip, nullptr, {}, 50, 120, false), food);
  // Reuse must clear the picked mark, or the next Pickup would be ignored as a repeat.
  EXPECT_FALSE(gold->IsPicked());
  EXPECT_EQ(food->PickupType, PickupType::Equip);

  // An equipment piece goes back too, so a picked piece is not driven for the rest of the wave.
  food->Pickup();
  EXPECT_TRUE(pools.Active().empty());
  EXPECT_EQ(pools.FreeCount(), 1u);
}

TEST_F(LootPoolsTest, TwoPickupsInOneStepBookTheDropOnce) {
  PickupLoot* box = pools.Spawn(PickupType::Box, nullptr, {}, 50, 120, true);
  box->Pickup();
  box->Pickup();
  EXPECT_EQ(booked.size(), 1u);
  EXPECT_EQ(pools.FreeCount(), 1u) << "queued once, so it is never handed out twice";
  // If the double pickup had queued the box twice, these two spawns would return the same object
  // for two drops.
  PickupLoot* first = pools.Spawn(PickupType::Box, nullptr, {}, 50, 120, true);
  PickupLoot* second = pools.Spawn(PickupType::Box, nullptr, {}, 50, 120, true);
  EXPECT_NE(first, second);
}

// A picked drop leaves its list in constant time: the last listed drop takes its slot. Whatever
// the order of the picks, every listed drop knows its slot, and each drop is booked and queued once.
TEST_F(LootPoolsTest, PickedDropsLeaveTheirSlotToTheLastListedOne) {
  // Each number is a place in the list as it stands at that moment, not the spawn order. For {1,
  // 3, 0, 0, 0} and drops A B C D E: B goes and E takes slot 1 (A E C D), D goes from the end (A E
  // C), A goes and C takes slot 0 (C E), then C and E go.
  const std::vector<std::vector<int>> orders = {{0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}, {1, 3, 0, 0, 0}, {2, 0, 1, 0, 0}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    pools.ClearCache();
    booked.clear();
    for (int i = 0; i < 5; ++i) pools.Spawn(PickupType::Food, nullptr, {}, 50, 120, false);
    for (int place : order) {  // the drop listed at `place` is picked
      ASSERT_LT(static_cast<size_t>(place), pools.Active().size());
      PickupLoot* picked = pools.Active()[static_cast<size_t>(place)].get();
      const size_t before = pools.Active().size();
      picked->Pickup();
      EXPECT_EQ(pools.Active().size(), before - 1);
      // -1 marks a drop that is in no active list.
      EXPECT_EQ(picked->poolIndex, -1);
      for (size_t i = 0; i < pools.Active().size(); ++i) EXPECT_EQ(pools.Active()[i]->poolIndex, static_cast<int>(i));
    }
    EXPECT_EQ(booked.size(), 5u);
    // Five bookings and five different drops together rule out both a missed drop and a repeated
    // one.
    EXPECT_EQ(std::set<PickupLoot*>(booked.begin(), booked.end()).size(), 5u);
    EXPECT_EQ(pools.FreeCount(), 5u);
  }
}

TEST_F(LootPoolsTest, EveryDropGetsItsStepWhenSeveralPickThemselvesInOneFrame) {
  std::vector<PickupLoot*> golds;
  for (int i = 0; i < 4; ++i) {
    // A radius draw of 0 gives a distance of 0 whatever the whole number, so the golds land at x =
    // 0 to 3, near the counter at x = 10.
    random.values = {1.f, 0.f};  // land on the source
    golds.push_back(pools.Spawn(PickupType::Gold, nullptr, {float(i), 0}, 50, 120, false));
  }
  for (PickupLoot* g : golds) Settle(*g, kTick);
  pools.AttractAtWaveEnd({10, 0}, nullptr, false);
  // With the trigger shut during the flight, the picks below come from Drive and not from a
  // physics touch.
  for (PickupLoot* g : golds) EXPECT_FALSE(g->TriggerArea->enabled());
  // One call must step all four. Each pick moves the last gold into the freed slot, so a walk that
  // simply went on to the next index would skip the moved one.
  pools.Drive();
  EXPECT_EQ(booked.size(), 4u);
  EXPECT_TRUE(pools.ActiveGold().empty());
}

TEST_F(LootPoolsTest, AtWaveEndGoldFliesToTheCounterAndTheRestToThePlayerOutsideLive) {
  engine::Transform& player = Collector({500, 0});
  for (bool live : {false, true}) {
    SCOPED_TRACE(live);
    pools.ClearCache();
    PickupLoot* gold = pools.Spawn(PickupType::Gold, nullptr, {}, 50, 120, false);
    PickupLoot* food = pools.Spawn(PickupType::Food, nullptr, {}, 50, 120, false);
    // Gold starts out attracted by the player, to show that the wave's end replaces that target
    // with the fixed counter position.
    gold->AttractedBy = &player;
    pools.AttractAtWaveEnd({-300, 200}, &player, live);
    EXPECT_FALSE(gold->AttractedBy);
    EXPECT_EQ(gold->AttractedPos, (engine::Vec2{-300, 200}));
    // In live mode the food gets no target and stays where it is.
    EXPECT_EQ(food->AttractedBy.get(), live ? nullptr : &player);
  }
}

TEST_F(LootPoolsTest, TheSteadyStateMakesNoNewDrop) {
  std::set<PickupLoot*> seen;
  for (int round = 0; round < 20; ++round) {
    PickupLoot* loot = pools.Spawn(round % 2 ? PickupType::Gold : PickupType::Food, nullptr, {}, 50, 120, false);
    seen.insert(loot);
    loot->Pickup();
  }
  // Rounds 0 and 1 make one food and one gold. Each is picked before its kind is needed again, so
  // the other 18 rounds reuse them.
  EXPECT_EQ(seen.size(), 2u);
}

// A drop held before the fight is the one the next take hands out once the free queue is empty; it
// waits switched off outside the wave's cache scene, with no physics area and no part awake, and
// once taken it lands, settles, flies, heals and goes back to the free queue as one made then.
TEST_F(LootPoolsTest, ADropHeldAheadIsTheOneTakenAndActsAsOneMadeOnTheSpot) {
  // Both runs share the expectations after the take, so a held drop that behaved differently from
  // a new one would fail only in the first or second trace.
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "held ahead" : "made on the spot");
    LootPools loot;
    loot.OnBooked = [this](PickupLoot& l) { booked.push_back(&l); };
    booked.clear();
    heals.clear();
    engine::Scene& cache = *engine::SceneManager::CreateScene(ahead ? "Cache ahead" : "Cache on the spot");
    loot.CacheScene = &cache;
    // Measured before anything is held, so both the holding and the later take are compared with
    // the same baseline.
    const size_t areas = engine::PhysicsSystem2D::world().AreaCount();
    PickupLoot* held = nullptr;
    if (ahead) {
      loot.HoldAhead(2);
      ASSERT_EQ(loot.HeldCount(), 2u);
      // NextHeld only looks: the drop leaves the held ones when Spawn takes it, and the count then
      // goes from 2 to 1.
      held = loot.NextHeld();
      ASSERT_NE(held, nullptr);
      EXPECT_FALSE(held->gameObject().activeSelf());
      EXPECT_NE(held->gameObject().scene(), &cache) << "it waits outside the wave's cache";
      EXPECT_EQ(cache.objectCount(), 0u);
      EXPECT_EQ(held->TriggerArea, nullptr) << "no part of it woke";
      EXPECT_EQ(engine::PhysicsSystem2D::world().AreaCount(), areas) << "holding takes no physics area";
      // Room in the active list is reserved along with the drops, so listing two of them needs no
      // reallocation during the fight.
      EXPECT_GE(loot.Active().capacity(), 2u);
    }

    random.values = {1.f, 0.f, 0.4f};  // lands on its source; bobs for 0.4 s
    PickupLoot* food = loot.Spawn(PickupType::Food, nullptr, {200, 0}, 50, 120, false);
    ASSERT_NE(food, nullptr);
    if (ahead) {
      EXPECT_EQ(food, held);
      EXPECT_EQ(loot.HeldCount(), 1u);
    }
    EXPECT_EQ(food->gameObject().scene(), &cache);
    EXPECT_TRUE(food->gameObject().activeInHierarchy());
    // Taking the drop wakes its parts, which adds exactly one area even though its trigger is
    // still shut.
    EXPECT_EQ(engine::PhysicsSystem2D::world().AreaCount(), areas + 1);
    ASSERT_NE(food->TriggerArea, nullptr);
    EXPECT_NE(food->Sprite, nullptr);
    EXPECT_EQ(food->transform().position(), (engine::Vec2{200, 0}));
    EXPECT_FALSE(food->TriggerArea->enabled()) << "shut until it settles";
    Settle(*food, kTick);
    EXPECT_TRUE(food->TriggerArea->enabled());
    EXPECT_TRUE(food->IsBobbing());

    engine::Transform& player = Collector({300, 0});
    food->SetConsumablesAttractedBy(&player);
    // The bound of 600 steps ends the loop if the food never arrives, and the booking check then
    // fails. The test does the pick itself once the food is within 10 units, since 100 is a
    // squared distance.
    for (int i = 0; i < 600 && !food->IsPicked(); ++i) {
      loot.Drive();
      if ((food->transform().position() - player.position()).SqrMagnitude() < 100.f) food->Pickup();
    }
    EXPECT_EQ(booked, std::vector<PickupLoot*>{food});
    EXPECT_EQ(heals, std::vector<int>{3});
    EXPECT_TRUE(loot.Active().empty());
    EXPECT_EQ(loot.FreeCount(), 1u);
    EXPECT_EQ(loot.Spawn(PickupType::Food, nullptr, {}, 50, 120, false), food) << "the picked one serves first";
    // The free queue was served before the held drops, so the one still held ahead is left
    // untouched.
    EXPECT_EQ(loot.HeldCount(), ahead ? 1u : 0u);
  }
}

// How many are held: what the caller asks, or the most listed at once in any wave so far if more;
// held ones outlive the wave's cache scene, and one that went with its scene is made again.
TEST_F(LootPoolsTest, DropsHeldAheadFollowTheMostListedAndOutliveTheWave) {
  engine::Scene* cache = engine::SceneManager::CreateScene("Wave cache");
  pools.CacheScene = cache;
  pools.HoldAhead(0);
  EXPECT_EQ(pools.HeldCount(), 0u) << "nothing asked, nothing seen";
  for (int i = 0; i < 3; ++i) pools.Spawn(PickupType::Food, nullptr, {}, 50, 120, false);
  pools.Spawn(PickupType::Gold, nullptr, {}, 50, 120, false);
  // The figure is the larger of the lists, not their sum: three foods and one gold listed together
  // give 3, not 4.
  EXPECT_EQ(pools.MostListed(), 3u) << "gold has a list of its own";

  // The pool lets go of its drops while they still exist; unloading the scene destroys them.
  pools.ClearCache();
  engine::SceneManager::UnloadScene(cache);
  cache = engine::SceneManager::CreateScene("Next wave cache");
  pools.CacheScene = cache;
  struct Case {
    size_t asked, held;
  };
  // Asking 1 still holds 3, the most listed so far. Asking 5 raises that to 5. Asking 2 afterwards
  // keeps 5, because surplus drops are not given up.
  for (const Case& c : {Case{1, 3}, Case{5, 5}, Case{2, 5}}) {
    pools.HoldAhead(c.asked);
    EXPECT_EQ(pools.HeldCount(), c.held) << "asked " << c.asked;
  }
  EXPECT_GE(pools.Active().capacity(), 5u);

  PickupLoot* first = pools.NextHeld();
  ASSERT_NE(first, nullptr);
  pools.ClearCache();
  engine::SceneManager::UnloadScene(cache);
  EXPECT_EQ(pools.HeldCount(), 5u);
  EXPECT_EQ(pools.NextHeld(), first) << "the wave's cache took none of them";

  // Destruction takes effect at the end of the frame. The pool must then pass over the dead drop
  // at its front and count only the four left.
  engine::Destroy(&first->gameObject());
  engine::SceneManager::EndOfFrame();
  EXPECT_NE(pools.NextHeld(), nullptr);
  EXPECT_EQ(pools.HeldCount(), 4u);
  pools.CacheScene = engine::SceneManager::CreateScene("Third wave cache");
  // Only the missing drop is made: four are still held, so one more reaches the five asked for.
  pools.HoldAhead(5);
  EXPECT_EQ(pools.HeldCount(), 5u);
}

}  // namespace
}  // namespace arena_test
