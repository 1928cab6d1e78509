/*
 * Drives the base of the tower defence through its own ticks, hits and frames, and reads the
 * results from the base, the profile and two fake run hosts. Each test sets the level arrays in
 * `mine` first, makes the base, then calls Reload or runs frames so that it picks them up. A fall
 * passes through the static revive hooks, whose callbacks the fixture keeps so that a test can
 * accept or decline when it wants.
 */
#include <string>
#include <vector>

#include "TowerTestSupport.h"
#include "combat/arena/MonsterController.h"
#include "combat/arena/WeaponBase.h"
#include "data/WeaponCard.h"
#include "framework/UIProgressBar.h"

namespace arena_test {
namespace {

class TowerHomeTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    // Three levels give HP 100, 200, 300, AddHP 0.5, 1, 1.5 and SkipWave 0, 1, 2; the expected
    // numbers below rest on these.
    HomeTable(3);
    run = &MakeGameManager();
    // The base falls during a wave.
    run->SetMatchState(MatchState::Playing);
    service = &MakeMainService();
    // The hooks are static and capture the fixture, so they must not outlive it:
    // TowerTest::TearDown clears them.
    TowerHome::hooks().showReviveOffer = [this](std::function<void()> accept, std::function<void()> cancel) {
      ++offers;
      this->accept = std::move(accept);
      this->cancel = std::move(cancel);
    };
    TowerHome::hooks().closeReviveOffer = [this] { ++closed; };
  }

  FakeRunHost* run = nullptr;
  FakeRunHost* service = nullptr;
  int offers = 0, closed = 0;
  std::function<void()> accept, cancel;
};

TEST_F(TowerHomeTest, ItRegeneratesOncePerWholeSecondUpToItsMaximum) {
  struct Case {
    std::string name;
    int addHpLevel;  // AddHP 0.5 × (level + 1)
    float startBelowMax;
    std::vector<float> frames;
    std::vector<float> hpAfter;  // below the maximum
  };
  // In the third case 0.9 + 0.9 = 1.8 s gives one point of regeneration at level 1 and the timer
  // restarts at zero. Had the 0.8 s been carried over, the third frame would reach 1.7 s and heal
  // again, to 8 below the maximum.
  const std::vector<Case> cases = {
      {"a tenth below the maximum regenerates to exactly it", 0, 0.05f, {1.f}, {0.f}},
      {"frames of 0.6 s regenerate every second frame", 0, 10.f, {0.6f, 0.6f, 0.6f, 0.6f}, {10.f, 9.5f, 9.5f, 9.f}},
      {"the excess is dropped", 1, 10.f, {0.9f, 0.9f, 0.9f}, {10.f, 9.f, 9.f}},
      {"at the maximum nothing changes", 0, 0.f, {1.f, 1.f}, {0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mine->HomeLevels = {0, c.addHpLevel, 0, 0, 0, 0};
    TowerHome& home = MakeHome();
    home.Reload();
    EXPECT_FLOAT_EQ(home.MaxHP, 100.f);
    home.HP = home.MaxHP - c.startBelowMax;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      home.Tick(c.frames[i]);
      EXPECT_FLOAT_EQ(home.MaxHP - home.HP, c.hpAfter[i]) << "frame " << i;
    }
  }
}

TEST_F(TowerHomeTest, ItsLevelsReadTheTableAndALevelPastItReadsTheLastEntry) {
  // Entry 0 picks the HP level and entry 4 the SkipWave level, each on its own: level 1 gives 200
  // HP, level 2 skips 2 waves. Levels 7 and 9 lie past the three entries and read the entry at
  // index 2.
  mine->HomeLevels = {1, 0, 0, 0, 2, 0};
  TowerHome& home = MakeHome();
  home.Reload();
  EXPECT_FLOAT_EQ(home.MaxHP, 200.f);
  EXPECT_EQ(home.GetSkipWave(), 2);
  mine->HomeLevels = {7, 0, 0, 0, 9, 0};
  home.Reload();
  EXPECT_FLOAT_EQ(home.MaxHP, 300.f);
  EXPECT_EQ(home.GetSkipWave(), 2);
}

TEST_F(TowerHomeTest, ItBuildsOneWeaponPerCardAFrameApartOnTheCardsMount) {
  WeaponCard& pistol = Weapon(20001, "pistol");
  WeaponCard& sword = Weapon(20069, "sword", {}, {}, AttackType::THRUST);
  WeaponCard& stray = Weapon(20999, "stray");
  mine->Weapons = {&pistol, &sword, &pistol, &stray};
  TowerHome& home = MakeHome();
  engine::GameObject& mountA = engine::GameObject::Create("20001", &home.transform());
  engine::GameObject& mountB = engine::GameObject::Create("20069", &home.transform());
  // The mounts are listed in the opposite order to the cards, so a match by position instead of by
  // object name would fail the parent checks.
  home.WeaponContainer = {&mountB.transform(), &mountA.transform()};

  Frames(1);  // start: the life bar and the routine
  // The size is noted before each frame, so the list shows one more weapon per frame: none at
  // first, four after the fourth frame. Building them all at once would give 0, 4, 4, 4, 4.
  std::vector<size_t> built;
  for (int i = 0; i < 5; ++i) {
    built.push_back(home.CurrentWeapons.size());
    Frames(1);
  }
  EXPECT_EQ(built, (std::vector<size_t>{0, 1, 2, 3, 4}));
  ASSERT_EQ(home.CurrentWeapons.size(), 4u);
  EXPECT_TRUE(home.mInit);
  EXPECT_EQ(home.CurrentWeapons[0]->transform().parent(), &mountA.transform());
  EXPECT_EQ(home.CurrentWeapons[1]->transform().parent(), &mountB.transform());
  EXPECT_EQ(home.CurrentWeapons[2]->transform().parent(), &mountA.transform()) << "same number, same mount";
  EXPECT_EQ(home.CurrentWeapons[3]->transform().parent(), nullptr) << "no mount: the scene root";
  EXPECT_EQ(home.GetWeaponBase(20069), home.CurrentWeapons[1]);
  EXPECT_EQ(home.GetWeaponBase(20005), nullptr);
}

TEST_F(TowerHomeTest, ItsFallOffersOneReviveForARewardedAd) {
  TowerHome& home = MakeHome();
  home.Reload();
  home.ReduceHp(60.f);
  EXPECT_EQ(offers, 0);
  // 60 + 40 uses up exactly the 100 HP, so reaching zero already counts as a fall.
  home.ReduceHp(40.f);
  ASSERT_EQ(offers, 1);
  home.ReduceHp(5.f);
  EXPECT_EQ(offers, 1) << "one offer per fall";
  EXPECT_EQ(run->GetMatchState(), MatchState::Pause);
  EXPECT_EQ(run->pauses, (std::vector<bool>{true}));

  // The fake ad service answers at once, inside accept(). The first answer is a failure, so the
  // same stored callback has to work a second time, which is why `ads` holds two requests.
  adWatched = false;
  accept();
  EXPECT_EQ(closed, 0) << "a failed ad leaves the offer open";
  adWatched = true;
  accept();
  EXPECT_EQ(ads, (std::vector<int>{3, 3}));
  EXPECT_EQ(closed, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(home.HP, home.MaxHP);
  EXPECT_EQ(mine->HomeReviveCount, 1);
  EXPECT_EQ(run->GetMatchState(), MatchState::Playing);
  EXPECT_EQ(run->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(run->skillsUsed, 1) << "the revive's skill clears the arena";
  EXPECT_EQ(run->skillButtonShows, 1);
  EXPECT_EQ(service->lost, 0);

  // Revived once: the next fall loses the run, without an offer.
  home.ReduceHp(200.f);
  // The first hit takes more than the full HP and the second lands on a base already down; the
  // loss must still be counted once.
  home.ReduceHp(1.f);
  Frames(2);
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(service->lost, 1);
}

TEST_F(TowerHomeTest, AFallIsLostWithoutAnOfferAfterThreeTimeSkillsOrWhenDeclined) {
  struct Case {
    std::string name;
    int timeSkills;
    bool decline;
    int offers;
  };
  // Three time skills rule the offer out, while two still allow it, so the second case can be
  // declined.
  for (const Case& c : std::vector<Case>{{"three time skills", 3, false, 0}, {"declined", 2, true, 1}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture, so the counters start again here; HomeReviveCount needs no
    // reset because neither case revives.
    offers = 0;
    service->lost = 0;
    mine->TimeSkillCount = c.timeSkills;
    TowerHome& home = MakeHome();
    home.Reload();
    home.ReduceHp(1000.f);
    EXPECT_EQ(offers, c.offers);
    if (c.decline) {
      cancel();
      // Declining ends the pause at once, before the frames in which the loss is reported.
      EXPECT_EQ(run->GetMatchState(), MatchState::Playing);
    }
    Frames(2);
    EXPECT_EQ(service->lost, 1);
    EXPECT_TRUE(ads.empty());
  }
}

TEST_F(TowerHomeTest, MonstersStopAtTheBaseAndWalkOnWhenTheyLeave) {
  TowerHome& home = MakeHome({0, 0});
  engine::GameObject& o = engine::GameObject::Create("Monster");
  o.transform().SetPosition({500, 0});
  MonsterController& monster = o.AddComponent<MonsterController>();
  // The hurt circle of radius 10 meets the base's circle of radius 50 when the centres are less
  // than 60 apart: 30 touches, 500 does not.
  engine::GameObject::Create("Hurt", &o.transform()).AddComponent<engine::TriggerArea2D>().SetCircle(10.f);
  (void)home;
  Frames(2);
  EXPECT_TRUE(monster.CanMove);
  o.transform().SetPosition({30, 0});
  Frames(2);
  EXPECT_FALSE(monster.CanMove);
  o.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_TRUE(monster.CanMove);
}

TEST_F(TowerHomeTest, TheExplosionTowersFourthLevelSetsTheRunsExplosionSize) {
  WeaponCard& bomb = Weapon(20026, "bomb");
  bomb.UpgradeValues = {1.f, 2.f, 3.f, 12.5f};
  // Slot 11 × 4 + 3 = 47 is set to level 3, and the fourth upgrade value is 12.5. The expected 37
  // is 12.5 × 3 = 37.5 without its fraction.
  mine->WeaponLevels[11 * 4 + 3] = 3;
  TowerHome& home = MakeHome();
  home.UpdateStats();
  // The -1 makes a stat that was not set fail with a clear value instead of a null dereference.
  EXPECT_EQ(mine->Stats.FindInt(StatKey("explosion_size")) ? *mine->Stats.FindInt(StatKey("explosion_size")) : -1, 37);
}

}  // namespace
}  // namespace arena_test
