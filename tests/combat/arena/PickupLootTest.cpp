/*
 * Follows a dropped pickup through its life: it slides to its landing point, settles, waits with
 * its trigger open, may fly to a collector or a point, and is picked once. The tests call Step
 * with a chosen frame time and rebuild the expected motion beside it, at several frame rates where
 * timing matters. Heals and sounds are read from the lists the fixture records, and random draws
 * are scripted in advance.
 */
#include <cmath>
#include <string>
#include <vector>

#include "LootTestSupport.h"

namespace arena_test {
namespace {

class PickupLootTest : public LootTest {};

constexpr float kRates[] = {30.f, 60.f, 120.f, 144.f};

TEST_F(PickupLootTest, ADropSlidesSettlesForASixthOfASecondAndWaitsAtAnyFrameRate) {
  for (float fps : kRates) {
    SCOPED_TRACE(fps);
    const float dt = 1.f / fps;
    PickupLoot& loot = Drop(PickupType::Gold, {0, 0}, {100, 0});
    EXPECT_FALSE(loot.TriggerArea->enabled());

    // Slide: each frame goes dt × 5 of the way, until within 20 units.
    int slid = 0;
    float x = 0.f;
    // At 30 frames per second each step covers a sixth of what is left: 100, 83.3, 69.4 and so on,
    // with 19.4 left after nine steps. The model adds up in the same order as the drop, so the two
    // stay within the tolerance.
    while (100.f - x > 20.f) {
      loot.Step(dt);
      x += (100.f - x) * (dt * 5.f);
      EXPECT_NEAR(loot.transform().position().x, x, 1e-3f);
      // Holds after the last sliding step as well: coming within 20 units does not clear PushBack,
      // the end of settling does.
      EXPECT_TRUE(loot.PushBack);
      ++slid;
    }
    EXPECT_FALSE(loot.TriggerArea->enabled()) << "closed while sliding";

    // Settle: 10 sixtieths of a second, however long the frames are.
    int expected = 0;
    // Rounding can decide the count, so it is done as the drop does it. At 30 frames per second
    // each frame takes off 2, giving 5 frames; at 144 it takes off about 0.4167, and the 24th
    // lands so close to zero that a 25th may be needed.
    for (float delay = 10.f; delay > 0.f; delay -= 60.f * dt) ++expected;  // in single precision
    const int settled = Settle(loot, dt);
    EXPECT_EQ(settled, expected);
    // Settling may run over by at most one frame but must not end early, apart from rounding.
    EXPECT_GE(static_cast<float>(settled) * dt, 1.f / 6.f - 1e-5f);
    EXPECT_LE(static_cast<float>(settled) * dt, 1.f / 6.f + dt);
    EXPECT_TRUE(loot.TriggerArea->enabled());
    EXPECT_FALSE(loot.PushBack);

    // Waiting: nothing moves.
    const engine::Vec2 resting = loot.transform().position();
    loot.Step(dt);
    EXPECT_EQ(loot.transform().position(), resting);
    EXPECT_FALSE(loot.IsPicked());
  }
}

TEST_F(PickupLootTest, ALandingPointWithinTwentyUnitsSkipsTheSlide) {
  // The landing point is about 18 units away (the root of 15² + 10²), under the limit of 20. The
  // drop then stays where it fell and does not jump to that point.
  PickupLoot& loot = Drop(PickupType::Gold, {0, 0}, {15, 10});
  loot.Step(kTick);
  EXPECT_EQ(loot.transform().position(), (engine::Vec2{0, 0}));
  EXPECT_TRUE(loot.TriggerArea->enabled());
  EXPECT_FALSE(loot.PushBack);
}

TEST_F(PickupLootTest, ADropAttractedWhileSettlingFliesOnlyAfterwardsAndSpeedsUpPerFrame) {
  for (float fps : kRates) {
    SCOPED_TRACE(fps);
    const float dt = 1.f / fps;
    engine::Transform& player = Collector({1000, 0});
    PickupLoot& loot = Drop(PickupType::Diamond, {0, 0}, {0, 0});
    // The collector is set before settling ends; the drop must remember it but not move yet.
    loot.SetConsumablesAttractedBy(&player);
    Settle(loot, dt);
    EXPECT_EQ(loot.transform().position(), (engine::Vec2{0, 0}));

    float speed = 500.f, x = 0.f;
    for (int frame = 0; frame < 5; ++frame) {
      loot.Step(dt);
      // The move uses the speed from before the gain. The gain is per frame, not per second: at 30
      // frames per second the first moves are 16.67 and 17.33 units, and a higher frame rate gains
      // more speed in the same time.
      x += dt * speed;
      speed += 20.f;
      EXPECT_NEAR(loot.transform().position().x, x, 1e-2f);
      EXPECT_FLOAT_EQ(loot.AttractSpeed, speed);
    }
    // A drop flying to a collector never picks itself, even on top of it.
    for (int frame = 0; frame < 600 && !loot.IsPicked(); ++frame) loot.Step(dt);
    // The exact match shows that the flight stops on the collector and does not overshoot.
    EXPECT_EQ(loot.transform().position(), (engine::Vec2{1000, 0}));
    EXPECT_FALSE(loot.IsPicked());
  }
}

TEST_F(PickupLootTest, ADropFlyingToAPointPicksItselfInTheFirstFrameCloserThanThirty) {
  for (float fps : kRates) {
    SCOPED_TRACE(fps);
    const float dt = 1.f / fps;
    PickupLoot& loot = Drop(PickupType::Gold, {0, 0}, {0, 0});
    int picked = 0;
    loot.OnPickup += engine::Delegate<PickupLoot*>::Lambda(this, &loot, [&](PickupLoot*) { ++picked; });
    Settle(loot, dt);
    loot.AttractedPos = {400, 0};
    float x = 0.f, speed = 500.f;
    int frames = 0;
    while (!loot.IsPicked() && frames < 1000) {
      loot.Step(dt);
      x = std::min(400.f, x + dt * speed);
      ++frames;
      // Leaves before the speed gain, as the drop does when it picks itself. At 30 frames per
      // second the 17th frame reaches about 374, within 30 of 400, and the speed stays at 500 + 16
      // × 20 = 820.
      if (400.f - x < 30.f) break;
      speed += 20.f;
      EXPECT_FALSE(loot.IsPicked());
    }
    EXPECT_TRUE(loot.IsPicked());
    EXPECT_EQ(picked, 1);
    EXPECT_FLOAT_EQ(loot.AttractSpeed, speed) << "the last frame does not speed up";
  }
}

TEST_F(PickupLootTest, FoodBobsWhileWaitingAndStopsWhenAttracted) {
  PickupLoot& bobbing = Drop(PickupType::Food, {0, 0}, {0, 0});
  // Must be scripted before the step that settles the drop, since the bob starts there and draws
  // its length.
  random.values = {0.f};  // a leg of 0.5 s
  bobbing.Step(kTick);
  EXPECT_TRUE(bobbing.IsBobbing());
  // The bob is a tween, so it moves with the tweens' clock and not with Step; half a second brings
  // it to the top of its first leg.
  engine::Tweens::Step(0.5f, 0.5f);
  EXPECT_NEAR(bobbing.transform().localPosition().y, 20.f, 1e-3f);
  bobbing.SetConsumablesAttractedBy(&Collector({100, 0}));
  EXPECT_FALSE(bobbing.IsBobbing());

  PickupLoot& claimed = Drop(PickupType::Food, {0, 0}, {0, 0});
  claimed.SetConsumablesAttractedBy(&Collector({100, 0}));
  claimed.Step(kTick);
  EXPECT_FALSE(claimed.IsBobbing()) << "food that has a collector when it settles does not bob";

  PickupLoot& box = Drop(PickupType::Box, {0, 0}, {0, 0});
  box.Step(kTick);
  EXPECT_FALSE(box.IsBobbing()) << "only food bobs";
}

TEST_F(PickupLootTest, PickingHealsConsumablesAndPlaysTheKindsSound) {
  struct Case {
    PickupType type;
    int consumableHeal;
    bool live;
    std::vector<int> heals;
    const char* clip;  // "" none
    float spread;
  };
  // The heal is the kind's base (3 for food and box, 100 for the legendary box) plus the stat, at
  // least 1, and then ten times that in a live match. Food with -10 gives 3 - 10 = -7, raised to
  // 1, and 10 when live, so the minimum comes before the factor. Kinds with an empty list must not
  // heal at all.
  const std::vector<Case> cases = {
      {PickupType::Food, 0, false, {3}, "fruit2", 0.f},
      {PickupType::Box, 2, false, {5}, "box", 0.f},
      {PickupType::LegendaryBox, 0, false, {100}, "box", 0.f},
      {PickupType::Food, -10, false, {1}, "fruit2", 0.f},
      {PickupType::LegendaryBox, -500, false, {1}, "box", 0.f},
      {PickupType::Food, 0, true, {30}, "fruit2", 0.f},
      {PickupType::LegendaryBox, 0, true, {1000}, "box", 0.f},
      {PickupType::Food, -10, true, {10}, "fruit2", 0.f},
      {PickupType::Gold, 0, false, {}, "gold2", 0.2f},
      {PickupType::Diamond, 0, false, {}, "box", 0.f},
      {PickupType::Equip, 0, false, {}, "box", 0.f},
      {PickupType::Wood, 0, false, {}, "box", 0.f},
      {PickupType::None, 0, false, {}, "", 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.live ? " live" : ""));
    mine->SetStat("consumable_heal", c.consumableHeal);
    // The mode is global. The last rows are not live, so the loop leaves it at Single.
    MatchSettings::mode = c.live ? GameMode::Live : GameMode::Single;
    heals.clear();
    sounds.clear();
    PickupLoot& loot = Drop(c.type, {0, 0}, {0, 0});
    loot.Step(kTick);
    int raised = 0;
    loot.OnPickup += engine::Delegate<PickupLoot*>::Lambda(this, &loot, [&](PickupLoot* l) {
      ++raised;
      EXPECT_EQ(l, &loot);
    });
    // Scripted just before the pickup, so that the clip chosen is the same in every run.
    random.ints = {1};
    loot.Pickup();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(heals, c.heals);
    if (*c.clip) {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].clip->path(), c.clip);
      EXPECT_TRUE(sounds[0].is2D);
      EXPECT_FLOAT_EQ(sounds[0].pitchSpread, c.spread);
      EXPECT_FLOAT_EQ(sounds[0].volumeOffset, 0.f);
    } else {
      EXPECT_TRUE(sounds.empty());
    }
    EXPECT_FALSE(loot.TriggerArea->enabled());
    EXPECT_EQ(loot.Sprite->sprite(), nullptr);
    EXPECT_TRUE(loot.gameObject().activeSelf()) << "inert, not switched off";
  }
}

// Two collectors touching a drop in one physics step both ask for it; only the first pickup
// counts, so the drop is booked, healed and queued for reuse once.
TEST_F(PickupLootTest, ADropIsPickedOncePerLife) {
  PickupLoot& loot = Drop(PickupType::LegendaryBox, {0, 0}, {0, 0});
  loot.Step(kTick);
  int raised = 0;
  loot.OnPickup += engine::Delegate<PickupLoot*>::Lambda(this, &loot, [&](PickupLoot*) { ++raised; });
  loot.Pickup();
  loot.Pickup();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(heals, (std::vector<int>{100}));
  EXPECT_EQ(sounds.size(), 1u);

  // Starts a new life for the same object. The handler added before is still subscribed, which is
  // why the count goes on to 2.
  loot.InitData();  // reused
  loot.Step(kTick);
  loot.Pickup();
  EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace arena_test
