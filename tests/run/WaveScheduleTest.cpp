// The spawn schedule played second by second: when each group and each of its repeats fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "data/RandomSource.h"
#include "engine/core/Math.h"
#include "run/WaveSchedule.h"

namespace {

// Draws given in advance, then `value`.
class Draws final : public RandomSource {
 public:
  std::deque<float> values;
  float value = 0.f;
  // Takes the queued draws from the front; once they run out, every further call returns `value`.
  float Value() override {
    if (values.empty()) return value;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  int32_t Range(int32_t min, int32_t) override { return min; }
};

// A group identified by its area.
WaveGroupData G(int id, int timing) {
  WaveGroupData g;
  g.area = id;
  g.spawn_timing = timing;
  g.repeating = 0;
  return g;
}
// The interval is the gap before the first repeat; each later gap is shorter by `reduction` but
// not below `minimum`.
WaveGroupData Repeating(int id, int timing, int repeats, int interval, int reduction, int minimum) {
  WaveGroupData g = G(id, timing);
  g.repeating = repeats;
  g.repeating_interval = interval;
  g.reduce_repeating_interval = reduction;
  g.min_repeating_interval = minimum;
  return g;
}

struct Wave {
  // The defaults let a case name just a duration and its groups; `at` and `late` belong together,
  // as Play appends nothing while addAt is 0.
  Wave(float d, std::vector<WaveGroupData> g, int level = 0, bool t = false, int at = 0, std::vector<WaveGroupData> late = {})
      : duration(d), groups(std::move(g)), difficulty(level), trees(t), addAt(at), added(std::move(late)) {}
  float duration;
  std::vector<WaveGroupData> groups;
  int difficulty;
  bool trees;
  // Groups added once `addAt` seconds have elapsed (0: none).
  int addAt;
  std::vector<WaveGroupData> added;
};

// Plays the wave from its first tick to the timer's end; each spawn as "id@elapsed" ("r" marks a
// repeat), elapsed = duration − remaining seconds.
std::vector<std::string> Play(const Wave& wave, Draws* draws = nullptr) {
  std::vector<std::string> out;
  WaveSchedule s;
  Draws always;
  // Draws 0 each time, which passes any chance above 0, so without a `draws` argument chance holds
  // no group back.
  s.random = draws ? draws : &always;
  s.DifficultyLevel = wave.difficulty;
  const int d = engine::math::TruncToInt(wave.duration);
  // Captured by reference in the spawn callback, so each entry is stamped with the second of the
  // tick that is running.
  int elapsed = 0;
  s.spawn = [&](const WaveGroupData& g, bool repeat) {
    out.push_back(std::to_string(g.area) + (repeat ? "r@" : "@") + std::to_string(elapsed));
  };
  s.Reset(wave.groups);
  // A 20 second wave ticks with 19 down to 0 seconds remaining, that is elapsed 1 to 20. There is
  // no tick at elapsed 0, which is why timings 0 and 1 both land on second 1.
  for (int r = d - 1; r >= 0; --r) {
    elapsed = d - r;
    s.Tick(r, wave.duration, wave.trees);
    // Appending after the tick means groups added at second 10 can fire at 11 at the earliest.
    if (wave.addAt && elapsed == wave.addAt) s.Append(wave.added);
  }
  return out;
}

TEST(WaveSchedule, GroupsAndRepeatsFireAtTheirSeconds) {
  using V = std::vector<std::string>;
  WaveGroupData boss = G(9, 60);
  // Timing 60 lies beyond the 20 second wave, so the boss can fire only if its timing is ignored.
  boss.is_boss = true;
  WaveGroupData tree = G(5, 15);
  tree.is_neutral = true;
  WaveGroupData hard = G(3, 2);
  hard.min_difficulty = 2;
  struct Case {
    const char* name;
    Wave wave;
    V fired;
  };
  // Shrinking repeats: from second 4, gaps of 5, then 5 - 2 = 3, then 1 raised to the minimum 2,
  // give 9, 12 and 14. Late group: timing 2 with interval 2 makes repeats due at 4, 6 and 8, all
  // past when it fires at 11, so they come out at 11, 12 and 13. Timer's end: the group at 16
  // repeats at 18, but its next repeat falls on 20, when no time remains, and is dropped.
  const std::vector<Case> cases = {
      {"timings 0 and 1 both fire at the first tick, 7 after seven seconds",
       {20.f, {G(1, 0), G(2, 1), G(3, 7)}}, V{"1@1", "2@1", "3@7"}},
      {"repeats come an interval after the scheduled second, shrinking to the minimum",
       {30.f, {Repeating(1, 4, 3, 5, 2, 2)}}, V{"1@4", "1r@9", "1r@12", "1r@14"}},
      {"a boss fires at the first tick whatever its timing", {20.f, {boss}}, V{"9@1"}},
      {"a tree fires at its timing", {20.f, {tree}}, V{"5@15"}},
      {"with trees at the wave start, a tree fires in the first five seconds", {20.f, {tree}, 0, true}, V{"5@1"}},
      {"a group above the difficulty never fires", {20.f, {hard, G(4, 3)}, 1}, V{"4@3"}},
      {"a group above the difficulty fires once the difficulty reaches it", {20.f, {hard}, 2}, V{"3@2"}},
      {"nothing fires when the timer runs out, neither groups nor repeats",
       {20.f, {G(1, 19), G(2, 20), Repeating(3, 16, 5, 2, 0, 1)}}, V{"3@16", "3r@18", "1@19"}},
      {"groups added late fire at the next tick; a repeat that fell behind catches up one a second",
       {20.f, {G(1, 1)}, 0, false, 10, {Repeating(2, 2, 3, 2, 0, 1), G(3, 15)}},
       V{"1@1", "2@11", "2r@11", "2r@12", "2r@13", "3@15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(c.wave), c.fired);
  }
}

// Room for a repeat of every group not yet fired is made when the groups are added, so the ticks
// that schedule the repeats find it there; one schedule serves wave after wave, as the run's does.
TEST(WaveSchedule, RepeatsAreScheduledInRoomMadeWhenTheirGroupsWereAdded) {
  struct Case {
    const char* name;
    std::vector<WaveGroupData> reset, appended;
  };
  const std::vector<Case> cases = {
      {"all given at the reset", {Repeating(1, 1, 9, 5, 0, 5), Repeating(2, 3, 9, 5, 0, 5), G(3, 2)}, {}},
      {"some appended before the first tick",
       {Repeating(1, 1, 9, 5, 0, 5)},
       {Repeating(2, 2, 9, 5, 0, 5), G(3, 2), Repeating(4, 4, 9, 5, 0, 5)}},
      {"more than the wave before had",
       {Repeating(1, 1, 9, 5, 0, 5), Repeating(2, 1, 9, 5, 0, 5), Repeating(3, 2, 9, 5, 0, 5)},
       {Repeating(4, 2, 9, 5, 0, 5), Repeating(5, 3, 9, 5, 0, 5), Repeating(6, 3, 9, 5, 0, 5)}},
  };
  // Shared by all the cases, so each Reset meets the room and leftover repeats of the wave before.
  WaveSchedule s;
  Draws always;
  s.random = &always;
  int spawns = 0;
  s.spawn = [&](const WaveGroupData&, bool) { ++spawns; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Reset(c.reset);
    s.Append(c.appended);
    size_t repeating = 0;
    for (const std::vector<WaveGroupData>* list : {&c.reset, &c.appended})
      for (const WaveGroupData& g : *list) repeating += g.repeating >= 1 ? 1 : 0;
    // Read after both lists are in and before the first tick; the loop then requires the capacity
    // to stay the same, so scheduling a repeat never reallocates the list.
    const size_t room = s.Repeats().capacity();
    EXPECT_GE(room, repeating);
    size_t most = 0;
    // Nine repeats at 5 second gaps need 45 seconds, more than these 29 ticks, so no group
    // finishes repeating and the peak size equals the number of repeating groups.
    for (int r = 29; r > 0; --r) {
      s.Tick(r, 30.f, false);
      most = std::max(most, s.Repeats().size());
      EXPECT_EQ(s.Repeats().capacity(), room) << "at " << r;
    }
    EXPECT_EQ(most, repeating) << "every repeating group was scheduled";
  }
  // Guards against a schedule that passes the capacity checks without spawning anything.
  EXPECT_GT(spawns, 0);
}

// A draw equal to the chance still spawns (0.5 against 0.5), a larger one does not, and chance 0
// fails even on 0. The repeats are counted from the scheduled second 2, giving 5 and 8 whether or
// not the group itself appeared.
TEST(WaveSchedule, TheChanceDecidesTheGroupsOwnSpawnButNotItsRepeats) {
  using V = std::vector<std::string>;
  struct Case {
    float chance;
    float draw;
    V fired;
  };
  for (const Case& c : std::vector<Case>{
           {0.f, 0.f, V{"1r@5", "1r@8"}},  // a chance of 0 never spawns, even on a draw of 0
           {0.5f, 0.5f, V{"1@2", "1r@5", "1r@8"}},
           {0.5f, 0.51f, V{"1r@5", "1r@8"}},
           {1.f, 1.f, V{"1@2", "1r@5", "1r@8"}},
       }) {
    SCOPED_TRACE(testing::Message() << "chance " << c.chance << ", draw " << c.draw);
    Wave wave{20.f, {Repeating(1, 2, 2, 3, 0, 1)}};
    wave.groups[0].spawn_chance = c.chance;
    Draws draws;
    draws.value = c.draw;
    EXPECT_EQ(Play(wave, &draws), c.fired);
  }
}

TEST(WaveSchedule, ClosingOrEndingTheWaveStopsEverythingThatIsLeft) {
  WaveSchedule s;
  Draws draws;
  s.random = &draws;
  std::vector<int> spawned;
  s.spawn = [&](const WaveGroupData& g, bool) { spawned.push_back(g.area); };
  // Group 1 fires at second 1 and repeats at second 2, leaving one live repeat entry; group 2 is
  // due at 5 and still pending. Close is thus tried against both kinds of leftover.
  s.Reset(std::vector<WaveGroupData>{Repeating(1, 1, 10, 1, 0, 1), G(2, 5)});
  s.Tick(19, 20.f, false);
  s.Tick(18, 20.f, false);
  EXPECT_EQ(spawned, (std::vector<int>{1, 1}));
  ASSERT_EQ(s.Repeats().size(), 1u);

  // Cut short: the wave's timer restarts with a tenth of a second and nothing more fires.
  s.Close();
  s.Tick(1, 0.1f, true);
  EXPECT_EQ(spawned, (std::vector<int>{1, 1}));
  EXPECT_EQ(s.PendingCount(), 1u) << "the late group is still pending, but never fires";

  // The end of the wave drops the repeats; the next wave opens the schedule again.
  s.ClearRepeats();
  EXPECT_TRUE(s.Repeats().empty());
  // Reset alone lifts the effect of Close; no other call is needed before ticking again.
  s.Reset(std::vector<WaveGroupData>{G(3, 1)});
  s.Tick(19, 20.f, false);
  EXPECT_EQ(spawned, (std::vector<int>{1, 1, 3}));
}

TEST(WaveSchedule, ASpawnThatAddsGroupsOrStartsANewWaveIsSafe) {
  WaveSchedule s;
  Draws draws;
  s.random = &draws;
  std::vector<int> spawned;
  bool addOnce = true;
  // The callback calls back into the schedule during Tick, so the tick must cope with its lists
  // being enlarged or replaced under it.
  s.spawn = [&](const WaveGroupData& g, bool) {
    spawned.push_back(g.area);
    if (g.area == 1 && addOnce) {
      addOnce = false;
      // Enough groups that the pending list must grow while it is walked.
      std::vector<WaveGroupData> more;
      // Timing 0 makes all 64 due at once, so only the rule that additions wait a tick keeps them
      // out of the current one.
      for (int i = 0; i < 64; ++i) more.push_back(G(100 + i, 0));
      s.Append(more);
    }
    if (g.area == 7) s.Reset(std::vector<WaveGroupData>{G(8, 1)});
  };
  s.Reset(std::vector<WaveGroupData>{G(1, 1), G(2, 1)});
  s.Tick(19, 20.f, false);
  EXPECT_EQ(spawned, (std::vector<int>{1, 2})) << "groups added during a tick wait for the next one";
  s.Tick(18, 20.f, false);
  // Groups 1 and 2 from the first tick plus the 64 added ones.
  EXPECT_EQ(spawned.size(), 66u);
  EXPECT_EQ(s.PendingCount(), 0u);

  spawned.clear();
  // Group 6 is due in the same tick, after 7, and 7 has a repeat due a second later; the Reset
  // made while 7 spawns must discard both.
  s.Reset(std::vector<WaveGroupData>{Repeating(7, 1, 3, 1, 0, 1), G(6, 1)});
  s.Tick(19, 20.f, false);
  EXPECT_EQ(spawned, (std::vector<int>{7})) << "a new wave begun inside a spawn ends the old wave's tick";
  s.Tick(18, 20.f, false);
  // Group 8 has timing 1 but joined during that tick, so it fires at the following one.
  EXPECT_EQ(spawned, (std::vector<int>{7, 8}));
}

}  // namespace
