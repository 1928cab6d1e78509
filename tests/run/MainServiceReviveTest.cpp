// The revive offer: the advert dialog, the pause, the adverts counted toward a revive, the decline
// that goes on with the death.
#include <gtest/gtest.h>

#include "data/ClientStaticConfig.h"
#include "data/SaveManager.h"
#include "run/GameManager.h"
#include "run/RunPilot.h"
#include "tests/run/RunServiceFixture.h"

namespace run_service {
namespace {

class MainServiceReviveTest : public RunServiceTest {
 protected:
  void SetUp() override {
    RunServiceTest::SetUp();
    PlayerRunData::RebirthsLeft = 1;
    PlayerRunData::RebirthAdCount = 0;
    SaveManager::GameSpeed.Set(2.f);
    engine::Time::SetTimeScale(2.f);
  }

  void Configure(int need, int count) {
    ClientStaticConfig config;
    config.RebirthNeedADCount = need;
    config.RebirthCount = count;
    ClientStaticConfig::SetInstance(config);
  }

  // The local player's death as its controller offers it: the continuation is the real death.
  void Die() {
    RunEvents::RaiseRebirthOffer([this] {
      ++deaths;
      body->IsDead = true;
      body->RunUnitDeadListeners(nullptr);
    });
  }

  // An ad facade that finishes every rewarded advert at once.
  void AdsComplete() {
    AdShowService::Install([this](int kind, AdShowService::Action done, AdShowService::Action, AdShowService::Action) {
      ++adsShown;
      EXPECT_EQ(kind, 3);
      if (done) done();
      return true;
    });
  }

  bool DialogShown() const { return adBuy->gameObject().activeSelf(); }

  int deaths = 0;
  int adsShown = 0;
};

TEST_F(MainServiceReviveTest, WithoutAnAdvertTheDialogStaysUntilThePlayerDeclines) {
  Configure(1, 3);
  Die();
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(adBuy->Needed(), 1);
  EXPECT_EQ(adBuy->UsesLeft(), 1);
  EXPECT_EQ(adBuy->UsesTotal(), 3);

  adBuy->OnClickYes();  // the facade shows no advert
  EXPECT_TRUE(DialogShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 0);
  EXPECT_EQ(deaths, 0);

  adBuy->OnClickNo();
  EXPECT_FALSE(DialogShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "a decline resumes at speed 1";
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(run->RunLost);
  EXPECT_EQ(Count("finish lost"), 1);
}

TEST_F(MainServiceReviveTest, TheNeededAdvertsReviveThePlayerAndResumeTheRun) {
  Configure(2, 3);
  AdsComplete();
  Die();
  adBuy->OnClickYes();
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 1);
  EXPECT_EQ(adBuy->Watched(), 1) << "the texts show one of two";
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);

  adBuy->OnClickYes();
  EXPECT_EQ(adsShown, 2);
  EXPECT_EQ(PlayerRunData::RebirthsLeft, 0);
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 0);
  EXPECT_EQ(Count("rebirth"), 1);
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.f) << "the saved game speed";
  EXPECT_TRUE(DialogShown()) << "hidden at the end of the frame";
  Frame();
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(run->RunLost);
}

TEST_F(MainServiceReviveTest, DecliningAfterOneOfTwoAdvertsLosesTheRunAndKeepsTheCount) {
  Configure(2, 3);
  AdsComplete();
  Die();
  adBuy->OnClickYes();
  adBuy->OnClickNo();
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(run->RunLost);
  EXPECT_EQ(Count("rebirth"), 0);
}

TEST_F(MainServiceReviveTest, TheFirstAdvertRevivesWhenAtMostOneIsNeeded) {
  for (int need : {-1, 0, 1}) {
    SCOPED_TRACE(need);
    Configure(need, 3);
    AdsComplete();
    PlayerRunData::RebirthsLeft = 1;
    calls.clear();
    Die();
    EXPECT_EQ(adBuy->Needed(), std::max(0, need));
    adBuy->OnClickYes();
    EXPECT_EQ(Count("rebirth"), 1);
    Frame();
    EXPECT_FALSE(DialogShown());
  }
}

TEST_F(MainServiceReviveTest, WithNoReviveLeftTheDeathGoesOnAtOnce) {
  PlayerRunData::RebirthsLeft = 0;
  Die();
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(run->RunLost);
  EXPECT_NE(GameManager::GetMatchState(), MatchState::Pause);
}

TEST_F(MainServiceReviveTest, ASecondOfferWhileTheDialogIsOpenIsIgnored) {
  Configure(1, 3);
  Die();
  Die();
  EXPECT_EQ(deaths, 0);
  adBuy->OnClickNo();
  EXPECT_EQ(deaths, 1) << "the one open offer decides";
}

TEST_F(MainServiceReviveTest, ANegativeReviveCountInTheConfigurationGivesNoRevive) {
  Configure(1, -2);
  local->ResetRun(false);
  EXPECT_EQ(PlayerRunData::RebirthsLeft, 0);
}


// The pilot of the piloted runs answers the same dialog: by default it declines at once, even with
// adverts that would revive it, so a run's outcome never depends on adverts; told to watch them,
// it says yes until the revive and does not decline a dialog that has gone.
TEST_F(MainServiceReviveTest, ThePilotDeclinesByDefaultAndWatchesAdvertsOnlyWhenTold) {
  struct Case {
    const char* what;
    bool setPolicy;
    RunPilot::RevivePolicy policy;
    bool revived;
  };
  const Case cases[] = {
      {"a new pilot", false, RunPilot::RevivePolicy::Decline, false},
      {"told to decline", true, RunPilot::RevivePolicy::Decline, false},
      {"told to watch adverts", true, RunPilot::RevivePolicy::WatchAdverts, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(2, 3);
    AdsComplete();
    PlayerRunData::RebirthsLeft = 1;
    PlayerRunData::RebirthAdCount = 0;
    run->RunLost = false;
    deaths = adsShown = 0;
    body->IsDead = false;
    RunPilot pilot;
    if (c.setPolicy) pilot.SetRevivePolicy(c.policy);
    Die();
    ASSERT_TRUE(DialogShown());
    for (int i = 0; i < 4 && DialogShown(); ++i) {
      pilot.AnswerReviveOffer();
      Frame();
    }
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(adsShown, c.revived ? 2 : 0);
    EXPECT_EQ(deaths, c.revived ? 0 : 1);
    EXPECT_EQ(run->RunLost, !c.revived);
  }
}

}  // namespace
}  // namespace run_service
