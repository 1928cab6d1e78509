/*
 * Steps miners by hand through their round trip: out to the mine of their type, work, back home,
 * and the load credited on arrival. Home is at the origin with the gold mine 100 to the right and
 * the wood mine 100 to the left, so distances and times can be worked out exactly. The wave clock
 * decides whether it is calm enough to set out, and the tests end the calm by setting its wait to
 * zero. The last test starts the routine that creates miners and needs a frame to pass.
 */
#include <string>
#include <vector>

#include "TowerTestSupport.h"
#include "combat/arena/NPCGold.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

namespace arena_test {
namespace {

class NPCGoldTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    MinerTable(3);
    // Level zero throughout gives the base values that the upgrade test is compared with: speed
    // 100, work 2 s, load 1.
    mine->MinerLevels = {0, 0, 0, 0, 0, 0};
    home = &MakeHome({0, 0});
    gold = &MakeMine<TowerGold>({100, 0});
    wood = &MakeMine<TowerWood>({-100, 0});
    // The casts give both mines one pointer type, which the braced list needs. Their progress
    // displays start hidden, so a visible one later must have been switched on by a miner.
    for (TowerMiner* m : {static_cast<TowerMiner*>(gold), static_cast<TowerMiner*>(wood)}) {
      m->CanvasGroup = &m->gameObject().AddComponent<engine::CanvasGroup>();
      m->ProgressImage = &m->gameObject().AddComponent<engine::UIImage>();
      m->SetShowState(false);
    }
    clock = &MakeClock(60.f);
  }
  NPCGold& Miner(MinerType type, float offset = 0.f) {
    NPCGold& miner = *engine::Instantiate(NPCGold::DefaultTemplate(), {0, 0}).GetComponent<NPCGold>();
    // The type is set before Init, so it is known during setup. The speed offset is written
    // afterwards, so the value passed in holds whatever Init leaves there.
    miner.MinerType = type;
    miner.Init();
    miner.MinerSpeedOffset = offset;
    return miner;
  }
  // Steps of 0.1 s until the miner is in `state` (at most `limit` steps); the steps taken.
  static int Until(NPCGold& miner, int state, int limit = 1000) {
    int steps = 0;
    // The state is tested before stepping, so a miner already in it takes no step and the result
    // is 0. If the limit runs out, the caller's next checks see the wrong state.
    while (miner.MinerState != state && steps < limit) {
      miner.Step(0.1f);
      ++steps;
    }
    return steps;
  }

  TowerHome* home = nullptr;
  TowerGold* gold = nullptr;
  TowerWood* wood = nullptr;
  ArenaHost::WaveClock* clock = nullptr;
};

TEST_F(NPCGoldTest, AMinerFetchesItsLoadWhileCalmAndCreditsItOnArrival) {
  struct Case {
    MinerType type;
    float wood, silver;
  };
  for (const Case& c : std::vector<Case>{{MinerType::Wood, 1.f, 0.f}, {MinerType::Gold, 0.f, 1.f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Cleared for each case, or the wood from the first would add to the sums checked in the
    // second.
    mine->Wood = mine->Silver = 0.f;
    NPCGold& miner = Miner(c.type, -20.f);  // 80 units per second
    TowerMiner& its = c.type == MinerType::Wood ? static_cast<TowerMiner&>(*wood) : *gold;
    miner.Step(0.1f);
    EXPECT_EQ(miner.MinerState, NPCGold::GoingToMine);
    EXPECT_TRUE(miner.BonesContainer->activeSelf());
    // One step at 80 units per second covers 8. The absolute value serves both mines, since the
    // wood miner walks left.
    EXPECT_NEAR(std::abs(miner.transform().position().x), 8.f, 1e-4f);

    Until(miner, NPCGold::Working);
    // At 8 per step the miner has gone 96 after 12 steps, and the 13th would overshoot. Exact
    // equality shows that it is placed on the mine instead.
    EXPECT_EQ(miner.transform().position(), its.transform().position());
    EXPECT_FALSE(miner.BonesContainer->activeSelf());
    EXPECT_FLOAT_EQ(miner.WorkDuration, 2.f);
    EXPECT_FLOAT_EQ(its.CanvasGroup->alpha(), 1.f);

    miner.Step(0.5f);  // the arrival frame already counted 0.1 s of work
    // 0.1 s from the arrival step plus 0.5 s is 0.6 s of 2 s, hence 0.3.
    EXPECT_NEAR(its.ProgressImage->fillAmount(), 0.3f, 1e-4f);
    EXPECT_EQ(mine->Wood + mine->Silver, 0.f) << "nothing is credited at the mine";

    Until(miner, NPCGold::ReturningHome);
    EXPECT_FLOAT_EQ(its.CanvasGroup->alpha(), 0.f);
    EXPECT_EQ(mine->Wood + mine->Silver, 0.f);
    Until(miner, NPCGold::AtHome);
    EXPECT_EQ(miner.transform().position(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(mine->Wood, c.wood);
    EXPECT_FLOAT_EQ(mine->Silver, c.silver);
  }
}

TEST_F(NPCGoldTest, WhenTheCalmEndsAMinerOnItsWayTurnsBackButOneAtWorkFinishes) {
  NPCGold& walking = Miner(MinerType::Wood);
  NPCGold& working = Miner(MinerType::Gold);
  // This miner must already be at work when the calm ends; the other has not been stepped yet and
  // sets out just before.
  Until(working, NPCGold::Working);
  walking.Step(0.1f);
  ASSERT_EQ(walking.MinerState, NPCGold::GoingToMine);

  clock->waitSeconds = 0.f;
  walking.Step(0.1f);
  EXPECT_EQ(walking.MinerState, NPCGold::ReturningHome);
  EXPECT_EQ(walking.MoveTarget, (engine::Vec2{0, 0}));
  Until(walking, NPCGold::AtHome);
  // Five more seconds without calm: the miner must not set out again.
  for (int i = 0; i < 50; ++i) walking.Step(0.1f);
  EXPECT_EQ(walking.MinerState, NPCGold::AtHome) << "it waits at home";

  Until(working, NPCGold::AtHome);
  EXPECT_FLOAT_EQ(mine->Silver, 1.f) << "the work in hand is finished and brought home";
}

TEST_F(NPCGoldTest, UpgradesChangeTheWorkTheSpeedTheLoadAndIgnoringEnemies) {
  clock->waitSeconds = 0.f;
  // Set before the miner is made. Against the base values, the speed becomes 120, the work 1.9 s
  // and the load 3, and the miner sets out although the wait is zero.
  mine->MinerLevels = {1, 0, 0, 2, 2, 1};
  NPCGold& miner = Miner(MinerType::Gold, 0.f);
  miner.Step(0.1f);
  EXPECT_EQ(miner.MinerState, NPCGold::GoingToMine) << "ignoring enemies keeps it calm";
  EXPECT_NEAR(miner.transform().position().x, 12.f, 1e-4f) << "120 units per second";
  Until(miner, NPCGold::Working);
  EXPECT_FLOAT_EQ(miner.WorkDuration, 1.9f);
  Until(miner, NPCGold::AtHome);
  EXPECT_FLOAT_EQ(mine->Silver, 3.f);
}

TEST_F(NPCGoldTest, AddMinerPlacesTheMinersAtTheBaseAFrameLater) {
  // The base is moved off the origin, so miners left at a default position would fail the check
  // below.
  home->transform().SetPosition({40, 60});
  engine::Routines::StartDetached(NPCGold::AddMiners(nullptr, 2, 1));
  std::vector<NPCGold*> miners;
  engine::SceneManager::FindObjectsOfType(miners);
  // Starting the routine creates nothing yet; the miners appear once a frame has passed.
  EXPECT_TRUE(miners.empty());
  Frames(1);
  engine::SceneManager::FindObjectsOfType(miners);
  ASSERT_EQ(miners.size(), 3u);
  int golds = 0;
  for (NPCGold* m : miners) {
    golds += m->MinerType == MinerType::Gold ? 1 : 0;
    EXPECT_EQ(m->transform().position(), (engine::Vec2{40, 60}));
  }
  EXPECT_EQ(golds, 2);
}

}  // namespace
}  // namespace arena_test
