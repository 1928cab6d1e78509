// The wave panel on the engine's frame clock: the intro, the wave timer in game time, the spawns
// handed to the run's spawner, the end of a wave, and the banners with what they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "run/GameManager.h"
#include "combat/units/SpecialEffects.h"
#include "engine/ui/Text.h"
#include "data/UITexts.h"
#include "tests/run/WavePanelFixture.h"

namespace wave_panel {
namespace {

using Journal = std::vector<std::string>;

// Enters a wave of `seconds` (the difficulty's time for the first wave) and plays its intro.
class WaveTest : public WavePanelTest {
 protected:
  void SetUp() override {
    WavePanelTest::SetUp();
    // Registered before the tests run, because LivingEnemy spawns from this prefab path.
    MonsterTemplate("Prefabs/Monsters/Wave");
  }
  void Enter(int seconds, WaveData wave = {}) {
    // Twenty equal entries, so that the wave indices 0 to 19 all get the same length.
    difficulty->LevelTime = std::vector<int>(20, seconds);
    Panel();
    // Read just before the wave is entered; Since adds its seconds to this moment, and it is game
    // time, so a pause does not count.
    entered = engine::Time::time();
    panel->EnterLevel(wave);
  }
  void EnterAndPlay(int seconds, WaveData wave = {}) {
    Enter(seconds, wave);
    // Runs exactly the intro, so that the seconds a test runs afterwards are seconds of the wave
    // timer.
    Run(2.5f);
    ASSERT_TRUE(panel->WavePlaying());
  }
  // An enemy left alive holds the wave open after its timer has run out, which is how the tests
  // reach WaitingForClear.
  Unit& LivingEnemy() { return *Spawn<MonsterController>(UnitType::ENEMY, StatsFor("Prefabs/Monsters/Wave")); }
  // What the journal says relative to the wave's entry.
  std::string Since(const std::string& what, double seconds) const { return At(what, entered + seconds); }

  double entered = 0.0;
};

TEST_F(WaveTest, AWavePlaysItsIntroRunsItsTimerAndClosesAfterItsBanner) {
  // The panel only reports that the round is over; its closing banner and the later wave-closed
  // entry follow from the LevelOver call made in this answer.
  UIMatchInfor::links().gameRoundOver = [this] {
    Note("round-over");
    // As the run controller answers it.
    GameManager::SetMatchState(MatchState::Shoping);
    panel->LevelOver();
  };
  const MonsterSettings& monster = Monster(101);
  WaveData wave;
  // The first argument of Group is read back as the group's area, the second is its spawn time in
  // seconds of the wave.
  wave.GroupsData = {Group(1, 3, &monster)};
  Enter(10, wave);
  EXPECT_EQ(panel->WaveName->text(), "Txt_TowerGameUI_Wave") << "no texts are loaded in this test";
  EXPECT_EQ(panel->CountDownTime->text(), "");

  Run(2.25f);
  EXPECT_TRUE(journal.empty()) << "the intro lasts 2.5 s";
  Run(0.25f);
  EXPECT_EQ(journal, Journal{Since("play", 2.5)});
  EXPECT_EQ(panel->CountDownTime->text(), "10");

  Run(2.75f);
  EXPECT_EQ(spawner->PendingCount(), 0u);
  // 10 - 2.75 = 7.25 s are left and read 8: a second that has begun is shown in full.
  EXPECT_EQ(panel->CountDownTime->text(), "8");
  Run(0.25f);
  EXPECT_EQ(spawner->PendingCount(), 1u) << "the group's one unit was handed to the spawner after 3 s";
  EXPECT_EQ(panel->CountDownTime->text(), "7");
  Run(1.f);
  EXPECT_EQ(panel->CountDownTime->text(), "<color=#BB0F12>6</color>") << "red from 6 s on";

  Run(6.f);
  EXPECT_EQ(panel->CountDownTime->text(), "") << "the countdown is emptied when the timer runs out";
  Run(2.f);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1], Since("round-over", 2.5 + 10 + 2));
  EXPECT_EQ(panel->PassLevel->text(), UITexts::GetWaveCompletedText());
  // The banner has grown to full size half a second after the round-over at 14.5 s; the 1.5 s run
  // next lead to its close at 16.5 s.
  Run(0.5f);
  EXPECT_FLOAT_EQ(panel->TipWin->localScale().x, 1.f);

  Run(1.5f);
  EXPECT_EQ(journal, (Journal{Since("play", 2.5), Since("round-over", 14.5), Since("wave-closed", 16.5)}));
  EXPECT_EQ(panel->PassLevel->text(), "");
  Run(0.5f);
  EXPECT_FLOAT_EQ(panel->TipWin->localScale().x, 0.f);
  Run(10.f);
  EXPECT_EQ(journal.size(), 3u) << "nothing more happens until the next wave";
}

TEST_F(WaveTest, TheWaveClockRunsInGameTime) {
  Enter(10);
  EXPECT_EQ(panel->GetCurrentTime(), 0);
  engine::Time::SetTimeScale(0.f);
  Run(5.f);
  EXPECT_TRUE(journal.empty()) << "a paused intro does not end";
  engine::Time::SetTimeScale(1.f);
  Run(2.5f);
  // The five paused seconds do not appear in the expected time, because the engine's clock stands
  // still at scale 0 as well.
  EXPECT_EQ(journal, Journal{At("play", entered + 2.5)});

  Unit& enemy = LivingEnemy();
  Run(3.f);
  EXPECT_EQ(panel->GetCurrentTime(), 3);
  engine::Time::SetTimeScale(0.f);
  Run(2.f);
  EXPECT_EQ(panel->GetCurrentTime(), 3) << "the timer stands still while the run is paused";
  EXPECT_EQ(panel->RemainingSeconds, 7);
  engine::Time::SetTimeScale(2.f);
  Run(1.f);
  // One real second at double speed adds two game seconds: 3 + 2 = 5.
  EXPECT_EQ(panel->GetCurrentTime(), 5) << "and runs faster at a higher game speed";
  engine::Time::SetTimeScale(1.f);
  Run(5.f);
  EXPECT_TRUE(panel->WaitingForClear);
  Run(2.f);
  EXPECT_EQ(panel->GetCurrentTime(), 12) << "it goes on counting while the wave waits for its last enemy";

  enemy.Die(nullptr, {}, true);
  Run(2.25f);  // seen dead at the next frame, then two seconds
  // Compared with the present time, so a round-over that came even one frame early would fail.
  EXPECT_EQ(journal.back(), At("round-over", engine::Time::time()));
  const int atEnd = panel->GetCurrentTime();
  Run(3.f);
  EXPECT_EQ(panel->GetCurrentTime(), atEnd) << "the clock stops when the wave is over";
}

TEST_F(WaveTest, APreWaveWaitHoldsTheWaveUntilItEndsAndStartsItOnce) {
  Enter(10);
  // The wait counts from the entry and runs alongside the intro, so the wave starts at 4 s and not
  // at 2.5 + 4 s.
  panel->GameWaitTime = 4.f;
  Run(2.5f);
  EXPECT_TRUE(journal.empty()) << "the intro has ended, but the wait has not";
  // Until the wave starts, the countdown shows the wait: 4 - 2.5 = 1.5 s are left and read 1.
  EXPECT_EQ(panel->CountDownTime->text(), "1");
  Run(1.5f);
  EXPECT_EQ(journal, Journal{Since("play", 4.0)});
  EXPECT_EQ(panel->CountDownTime->text(), "10");
  Run(9.75f);
  EXPECT_EQ(panel->CountDownTime->text(), "<color=#BB0F12>1</color>") << "the wave's ten seconds count from the wait's end";
  Run(3.f);
  // 4 s of wait, 10 s of timer and 2 s after it give 16.
  EXPECT_EQ(journal, (Journal{Since("play", 4.0), Since("round-over", 16.0)})) << "one start, one end";
}

// --- the end of a wave ---

struct ClearCase {
  const char* name;
  bool enemyLives;
  // Steps at seconds after the timer has run out.
  std::vector<std::pair<float, std::function<void(UIMatchInfor&, Unit*)>>> steps;
  // When the round-over comes, in seconds after the timer ran out; none when negative.
  float roundOverAt;
};

// GoogleTest finds this by the argument's namespace and prints the case by name instead of dumping
// its bytes.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

// Needs an enemy, so a case may use this step only with enemyLives set.
void KillIt(UIMatchInfor&, Unit* enemy) { enemy->Die(nullptr, {}, true); }
void LoseTheRun(UIMatchInfor& panel, Unit*) {
  // As the run controller ends a lost run.
  GameManager::SetMatchState(MatchState::Finish);
  panel.GameFinish(false);
}
void CutShort(UIMatchInfor& panel, Unit*) { panel.SetGameTimeDownToOver(); }

class ClearTest : public WaveTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, TheWaveIsOverTwoSecondsAfterItsTimerHasRunOutAndNoEnemyLives) {
  const ClearCase& c = GetParam();
  EnterAndPlay(5);
  Unit* enemy = c.enemyLives ? &LivingEnemy() : nullptr;
  Run(5.f);
  ASSERT_TRUE(panel->WaitingForClear || !c.enemyLives);
  const double ranOut = engine::Time::time();
  float now = 0.f;
  for (const auto& [at, step] : c.steps) {
    // Steps are listed by rising time, since only the difference to the previous step is run:
    // steps at 1 and 3 s run 1 s and then 2 s.
    Run(at - now);
    now = at;
    step(*panel, enemy);
  }
  // Goes on to 12 s, well past the latest expected round-over at 6.25 s, so that a second or an
  // unwanted one would be caught too.
  Run(12.f - now);
  Journal rounds;
  // The journal also holds the start, the banner's close and the game-over page; only the
  // round-over entries count here.
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(rounds),
               [](const std::string& s) { return s.rfind("round-over", 0) == 0; });
  // The message is evaluated only when the check fails, that is when rounds has an entry, so
  // front() is never called on an empty list.
  if (c.roundOverAt < 0.f) EXPECT_TRUE(rounds.empty()) << rounds.front();
  else EXPECT_EQ(rounds, Journal{At("round-over", ranOut + c.roundOverAt)});
}

// A killed enemy is noticed a quarter second later and the two seconds start then: 4 + 0.25 + 2 =
// 6.25 and 3 + 0.25 + 2 = 5.25. Cutting short a wave that is already cleared does not restart the
// two seconds, and a lost run gets no round-over even if its enemy dies afterwards.
INSTANTIATE_TEST_SUITE_P(
    Waves, ClearTest,
    testing::Values(ClearCase{"NoEnemy", false, {}, 2.f},
                    ClearCase{"EnemyDiesLater", true, {{4.f, &KillIt}}, 6.25f},
                    ClearCase{"LostWhileAnEnemyLives", true, {{1.f, &LoseTheRun}, {2.f, &KillIt}}, -1.f},
                    ClearCase{"LostDuringTheLastTwoSeconds", false, {{1.f, &LoseTheRun}}, -1.f},
                    ClearCase{"CutShortAfterItWasCleared", false, {{1.f, &CutShort}}, 2.f},
                    ClearCase{"CutShortBeforeItWasCleared", true, {{1.f, &CutShort}, {3.f, &KillIt}}, 5.25f}),
    [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(WaveTest, ACutShortWaveEndsAtOnceAndSpawnsNothingMore) {
  const MonsterSettings& monster = Monster(101);
  WaveData wave;
  WaveGroupData repeating = Group(1, 1, &monster);
  repeating.repeating = 10;
  repeating.repeating_interval = 2;
  wave.GroupsData = {repeating, Group(2, 8, &monster)};
  EnterAndPlay(10, wave);
  Run(3.f);
  EXPECT_EQ(spawner->PendingCount(), 2u) << "the group at 1 s and its first repeat at 3 s";
  panel->SetGameTimeDownToOver();
  Run(2.25f);
  EXPECT_EQ(journal.back(), At("round-over", engine::Time::time()));
  // Reaches beyond 13 s of the wave, past the next repeat due at 5 s and the second group due at 8
  // s.
  Run(8.f);
  EXPECT_EQ(spawner->PendingCount(), 2u) << "neither the repeats nor the later group fire";
}

// --- the banners ---

struct BannerCase {
  bool won;
  // Seconds from GameFinish to the wave-closed entry.
  float closesAfter;
  // The number journalled with the game-over page: 0 for a won run, 1 for a lost one.
  int pageType;
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << (c.won ? "won" : "lost"); }

class BannerTest : public WaveTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, TheRunsBannerClosesIntoTheGameOverPage) {
  const BannerCase& c = GetParam();
  EnterAndPlay(5);
  const double finished = engine::Time::time();
  GameManager::SetMatchState(MatchState::Finish);
  panel->GameFinish(c.won);
  if (c.won) {
    EXPECT_EQ(panel->PassLevel->text(), UITexts::GetRunWonText());
  } else {
    EXPECT_TRUE(panel->TipFail->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->TipFail->anchoredPosition().y, 568.f) << "it drops in from half a screen above";
  }
  Run(0.5f);
  if (c.won) EXPECT_FLOAT_EQ(panel->TipWin->localScale().x, 1.f);
  else EXPECT_FLOAT_EQ(panel->TipFail->anchoredPosition().y, 0.f);

  // Together with the half second before and the quarter after it, this adds up to closesAfter:
  // for a won run 0.5 + 2.25 + 0.25 = 3. The check in between shows that the banner is still open
  // one quarter second earlier.
  Run(c.closesAfter - 0.75f);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& s) { return s[0] == 'w'; }), 0);
  Run(0.25f);
  ASSERT_GE(journal.size(), 2u);
  // Entry 0 is the wave's start; the banner's close has to come before the game-over page, which
  // is entry 2.
  EXPECT_EQ(journal[1], At("wave-closed", finished + c.closesAfter));
  Run(1.f);
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal.back().rfind("game-over " + std::to_string(c.pageType), 0), 0u) << journal.back();
  EXPECT_TRUE(menus->IsOverlayMenu(MenuId::MenuGameOver));
  // The wave's five-second timer and the two seconds after it would both end within this span.
  Run(10.f);
  EXPECT_EQ(journal.size(), 3u) << "the timer's end brings no round-over to a finished run";
}

INSTANTIATE_TEST_SUITE_P(Runs, BannerTest, testing::Values(BannerCase{true, 3.f, 0}, BannerCase{false, 2.5f, 1}),
                         [](const testing::TestParamInfo<BannerCase>& info) {
                           return std::string(info.param.won ? "Won" : "Lost");
                         });

TEST_F(WaveTest, GivingUpPausesTheRunAndOpensTheGameOverPageWithTheFullReward) {
  EnterAndPlay(20);
  GameManager::SetMatchState(MatchState::Playing);
  panel->OnClickGameOver();
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  // The time scale is 0 here, so the page has to open without any game time passing.
  Run(1.f);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].rfind("game-over 0", 0), 0u) << journal[1];
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "wave-closed"), 0);
}

// --- what a wave is made of ---

TEST_F(WaveTest, AWaveTakesItsGroupsThenTheGroupsOfEveryWaveTheExtraGroupsAndItsElites) {
  const MonsterSettings& monster = Monster(101);
  MonsterSettings& elite = Elite(501);
  MonsterSettings& otherElite = Elite(502);
  db->GroupsDataInAllWaves = {Group(2, 5, &monster)};
  db->ExtraGroups = {Group(3, 5, &monster)};
  db->EliteGroup = Group(4, 5, &monster);
  // The two horde groups differ in their wave range: at wave index 4 the one ending at 3 is left
  // out, and the one for 4 to 6 is taken.
  WaveGroupData early = Group(5, 5, &monster), now = Group(6, 5, &monster);
  early.max_wave = 3;
  now.min_wave = 4;
  now.max_wave = 6;
  db->HordeGroups = {early, now};
  PlayerRunData::WaveIndex = 4;
  local->SetStat(StatKey("extra_enemies_next_wave"), 1);
  // Only the first two entries belong to wave 4: one adds its elite to the elite group, the other
  // brings in the horde groups. The third is planned for wave 5 and must not show up.
  local->ElitePlan = {{4, EliteWaveKind::ELITE, 501, &elite.Settings},
                      {4, EliteWaveKind::HORDE, 0, nullptr},
                      {5, EliteWaveKind::ELITE, 502, &otherElite.Settings}};
  WaveData wave;
  wave.GroupsData = {Group(1, 5, &monster)};
  Enter(20, wave);

  std::vector<int> ids;
  for (size_t i = 0; i < panel->Schedule.PendingCount(); ++i) ids.push_back(panel->Schedule.Pending(i).area);
  // The areas number the sources in the order they are scheduled; 5 is missing because its horde
  // group is out of range.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_EQ(local->GetInt(StatKey("extra_enemies_next_wave")), 0) << "the extra enemies are for one wave";
  const WaveGroupData& elites = panel->Schedule.Pending(3);
  // The group keeps its own unit at index 0, and the planned elite is appended behind it as a
  // boss.
  ASSERT_EQ(elites.wave_units_data.size(), 2u);
  EXPECT_EQ(elites.wave_units_data[1].UnitType, UnitType::BOSS);
  EXPECT_EQ(elites.wave_units_data[1].UnitData, &elite);
  EXPECT_EQ(db->EliteGroup.wave_units_data.size(), 1u) << "the database's elite group is not changed";
}

struct DurationCase {
  int wave;
  bool endless;
  bool live;
  float duration;
  // The enemy cap expected in the run data after the wave is entered; 100 means that it was left
  // as it was.
  int cap;
  std::vector<int> endlessTimings;  // of the endless rows appended after the wave's own group
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << "wave " << c.wave; }

class DurationTest : public WaveTest, public testing::WithParamInterface<DurationCase> {};

TEST_P(DurationTest, TheWaveLastsItsDifficultysTimeOrTheEndlessOrLiveTime) {
  const DurationCase& c = GetParam();
  const MonsterSettings& monster = Monster(101);
  // Thirty waves make 29 the last index, so an endless run at index 28 still plays an ordinary
  // wave.
  db->AllWaveData.resize(30);
  db->EndlessGroups = {Group(7, 0, &monster)};
  db->EndlessUnitGroups = {WaveUnitData{}};
  db->EndlessEnemy = {&Monster(102)};
  difficulty->MaxEnemies = 101;
  difficulty->CurMaxEnemies = 100;
  PlayerRunData::CurMaxEnemies = 100;
  PlayerRunData::WaveIndex = c.wave;
  PlayerRunData::IsEndless = c.endless;
  MatchSettings::mode = c.live ? GameMode::Live : GameMode::Single;
  WaveData wave;
  wave.GroupsData = {Group(1, 5, &monster)};
  // Thirty times of 25 s cover the indices 0 to 29; a wave at index 40 has no entry and lasts 20
  // s.
  difficulty->LevelTime = std::vector<int>(30, 25);
  Panel();
  panel->EnterLevel(wave);

  EXPECT_FLOAT_EQ(panel->WaveDuration, c.duration);
  EXPECT_EQ(panel->RemainingSeconds, static_cast<int>(c.duration));
  EXPECT_EQ(PlayerRunData::CurMaxEnemies, c.cap);
  // The raised cap goes into the run data only. The difficulty object is shared, so a change to it
  // would carry over into later waves.
  EXPECT_EQ(difficulty->CurMaxEnemies, 100) << "an endless wave wrote into the shared card";
  std::vector<int> timings;
  // Starts at 1 to skip the wave's own group, which is scheduled first.
  for (size_t i = 1; i < panel->Schedule.PendingCount(); ++i) timings.push_back(panel->Schedule.Pending(i).spawn_timing);
  EXPECT_EQ(timings, c.endlessTimings);
  MatchSettings::mode = GameMode::Single;
}

// Waves 30 and 40 share the cap of 136 because both count as k = 10, yet wave 40 asks for more
// enemies and so gets a second row at 7 s.
INSTANTIATE_TEST_SUITE_P(
    Waves, DurationTest,
    testing::Values(DurationCase{28, true, false, 25.f, 100, {}},      // before the table's last wave
                    DurationCase{29, true, false, 20.f, 155, {1}},     // k = 29; 6 asked: one row
                    DurationCase{30, true, false, 20.f, 136, {1}},     // k = 0 counts as 10
                    DurationCase{40, true, false, 20.f, 136, {1, 7}},  // k = 10; 8 asked: two rows over 60 s
                    DurationCase{40, false, false, 20.f, 100, {}},     // past the difficulty's times
                    DurationCase{3, false, true, 180.f, 100, {}},
                    DurationCase{40, true, true, 180.f, 100, {}}),     // Live has no endless rows
    [](const testing::TestParamInfo<DurationCase>& info) {
      // Test names must be unique and made of letters and digits: wave 40 occurs three times and
      // is told apart as Wave40Endless, Wave40 and Wave40EndlessLive.
      return "Wave" + std::to_string(info.param.wave) + (info.param.endless ? "Endless" : "") +
             (info.param.live ? "Live" : "");
    });

TEST_F(WaveTest, HalfwayThroughTheWaveTheCountdownTurnsBlueAndTheConversionRunsOnce) {
  const Effect* convert = Live(rundata::Def(EffectKind::ConvertStatEffect, "materials", 10,
                                            {{"EffectKey", "convert_stats_half_wave"}, {"PctConverted", 100},
                                             {"ToStat", "stat_max_hp"}, {"ToValue", 1}}));
  // Applied before the wave is entered, so that the owner already has the conversion when half of
  // the wave has passed.
  convert->Apply(*local, {local->NewEffectOwner(), 0});
  local->Materials = 50;
  EnterAndPlay(30);
  EXPECT_EQ(panel->CountDownTime->text(), "30");
  Run(14.f);
  EXPECT_EQ(panel->CountDownTime->text(), "16");
  EXPECT_EQ(local->Materials, 50);
  // Half of 30 s is 15 s: after 14 s nothing has been converted, and this second crosses the
  // middle.
  Run(1.f);
  EXPECT_EQ(panel->CountDownTime->text(), "<color=#00BFFF>15</color>");
  EXPECT_EQ(local->Materials, 0) << "every 10 materials became one maximum health";
  // Filled again, so that a second conversion in the same wave would show as a loss.
  local->Materials = 50;
  Run(8.f);
  EXPECT_EQ(panel->CountDownTime->text(), "<color=#00BFFF>7</color>");
  Run(1.f);
  // From 6 s on the red of the last seconds takes the place of the blue.
  EXPECT_EQ(panel->CountDownTime->text(), "<color=#BB0F12>6</color>");
  EXPECT_EQ(local->Materials, 50) << "once a wave";
}

}  // namespace
}  // namespace wave_panel
