// The run event hub: raising, the set of subscribers a raise sees, and the reward-watch count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/Advertisement.h"
#include "combat/units/RunEvents.h"
#include "data/ClientStaticConfig.h"
#include "engine/services/KeyValueStore.h"

namespace {

class RunEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetStore(nullptr);
    Advertisement::NOAD = false;
  }
  // The events are static and outlive the test, while the lambdas refer to its locals, so
  // subscribers have to go here.
  void TearDown() override {
    RunEvents::LevelUp.Clear();
    RunEvents::HealRequested.Clear();
    RunEvents::RewardWatched.Clear();
    engine::SetStore(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    Advertisement::NOAD = false;
  }
  // Tags whose addresses tell the two subscribers of one test object apart.
  static inline const char kA = 0, kB = 0;
};

TEST_F(RunEventsTest, RaisingWithoutSubscribersDoesNothingAndRemovalDuringARaiseWaits) {
  RunEvents::RaiseLevelUp();
  RunEvents::RaiseHeal(3);

  std::vector<std::string> heard;
  // Built before the first subscriber, which captures it, and kept in a variable so that the same
  // delegate serves for adding and removing.
  const auto second = RunEvents::VoidEvent::DelegateType::Lambda(this, &kB, [&] { heard.push_back("b"); });
  RunEvents::LevelUp += RunEvents::VoidEvent::DelegateType::Lambda(this, &kA, [&] {
    heard.push_back("a");
    RunEvents::LevelUp -= second;
  });
  RunEvents::LevelUp += second;
  RunEvents::RaiseLevelUp();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"})) << "removed during the raise, still called in it";
  RunEvents::RaiseLevelUp();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));

  std::vector<std::pair<int, bool>> heals;
  RunEvents::HealRequested += RunEvents::HealEvent::DelegateType::Lambda(this, &kA, [&](int a, bool f) { heals.emplace_back(a, f); });
  RunEvents::RaiseHeal(4);
  // The flag was not passed to RaiseHeal, so false is its default.
  EXPECT_EQ(heals, (std::vector<std::pair<int, bool>>{{4, false}}));
}

TEST_F(RunEventsTest, RewardWatchesCountUpToTheNoAdsNumber) {
  ClientStaticConfig config;
  // With a limit of 2 the first watch must leave ads on and the second must turn them off.
  config.PauseADNumber = 2;
  ClientStaticConfig::SetInstance(config);
  int watched = 0;
  RunEvents::RewardWatched += RunEvents::VoidEvent::DelegateType::Lambda(this, &kA, [&] { ++watched; });

  RunEvents::CountRewardWatch();
  EXPECT_FALSE(Advertisement::NOAD);
  RunEvents::CountRewardWatch();
  EXPECT_TRUE(Advertisement::NOAD) << "the call that brings the count to the number";
  RunEvents::CountRewardWatch();
  EXPECT_TRUE(Advertisement::NOAD);
  // Counting goes on past the limit: three watches store 3 and raise the event three times.
  EXPECT_EQ(engine::Store().GetInt("WatchRewardProgress"), 3);
  EXPECT_EQ(watched, 3);

  // Dropping the store discards the saved progress of 3, so the next call counts from the start
  // and tests the limit of 0 alone.
  engine::SetStore(nullptr);
  config.PauseADNumber = 0;
  ClientStaticConfig::SetInstance(config);
  Advertisement::NOAD = false;
  RunEvents::CountRewardWatch();
  EXPECT_TRUE(Advertisement::NOAD) << "a number of 0 is reached at the first call";
}

}  // namespace
