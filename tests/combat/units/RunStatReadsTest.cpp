// Reading a stat's total (stored value, gain, wave bonus, linked part), the writes and their
// events, the side tables, and the stat formulas.
#include <gtest/gtest.h>

#include "combat/units/StatEffects.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

using StatReads = RunDataTest;

TEST_F(StatReads, FreshRunReadsItsDefaults) {
  EXPECT_FLOAT_EQ(local->GetStat(StatKey("weapon_slot")), 6.f);
  EXPECT_FLOAT_EQ(local->GetStat(RunStats::MaxHp), 10.f);
  EXPECT_FLOAT_EQ(local->GetStat(StatKey("hp_cap")), 999999.f);
  EXPECT_FLOAT_EQ(local->GetStat(RunStats::Armor), 0.f);
  // The name and text forms read the same slot.
  EXPECT_FLOAT_EQ(local->GetStat(engine::Name("stat_max_hp")), 10.f);
  EXPECT_FLOAT_EQ(local->GetStat(std::string_view("weapon_slot")), 6.f);
}

TEST_F(StatReads, TotalsApplyGainToEveryPartAndTruncateTheSideTables) {
  struct Case {
    int stored, gain, bonus;
    float total;
  };
  const Case cases[] = {
      {10, 50, 3, 19.f},    // 15 + trunc(4.5)
      {10, 50, -3, 11.f},   // 15 + trunc(-4.5) = 15 - 4
      {10, -100, 7, 0.f},   // every part counts 0
      {7, -50, 0, 3.5f},    // the base is not rounded
      {0, 0, 5, 5.f},
      {3, 33, 1, 4.99f},    // 3 × 1.33 + trunc(1.33)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " gain " << c.gain << " bonus " << c.bonus);
    local->ResetRun(false);
    local->SetStat(RunStats::MaxHp, c.stored);
    local->SetStat(RunStats::GainMaxHp, c.gain);
    local->Bonus.Add(RunStats::MaxHp, c.bonus);
    EXPECT_NEAR(local->GetStat(RunStats::MaxHp), c.total, 1e-4f);
  }
}

TEST_F(StatReads, AMissingKeyReadsZeroWithAnError) {
  const uint64_t errors = engine::log::counters().error.load();
  EXPECT_FLOAT_EQ(local->GetStat(StatKey("no_such_stat")), 0.f);
  EXPECT_EQ(local->GetInt(StatKey("no_such_stat")), 0);
  EXPECT_GT(engine::log::counters().error.load(), errors);
  EXPECT_FALSE(local->Stats.Contains(StatKey("no_such_stat")));  // a read never adds a key
}

TEST_F(StatReads, WritesRaiseTheirEvents) {
  local->AddStat(RunStats::Luck, 0);
  EXPECT_TRUE(events.stats.empty());
  local->AddStat(RunStats::Luck, 4);
  local->ReduceStat(RunStats::Harvesting, 5);
  local->ReduceStat(RunStats::Armor, 0);
  local->SetStat(RunStats::Speed, 9);  // no event
  const std::vector<EventLog::Stat> expected = {{"stat_luck", 4}, {"stat_harvesting", 5}, {"stat_armor", 0}};
  EXPECT_EQ(events.stats, expected);
  EXPECT_EQ(Int("stat_luck"), 4);
  EXPECT_EQ(Int("stat_harvesting"), -5);
  EXPECT_EQ(Int("stat_speed"), 9);

  local->Bonus.Add(RunStats::Speed, 3);
  local->Bonus.Subtract(RunStats::Speed, 2);
  const std::vector<EventLog::Stat> bonus = {{"stat_speed", 3}, {"stat_speed", 2}};
  EXPECT_EQ(events.bonus, bonus);
  EXPECT_EQ(local->Bonus.Value(RunStats::Speed), 1);
  local->Bonus.Clear();
  EXPECT_EQ(local->Bonus.Value(RunStats::Speed), 0);
  EXPECT_EQ(events.bonus.size(), 2u);
}

// Mend: a bonus on a key outside the table used to be added to a new entry; it is refused.
TEST_F(StatReads, BonusOnAKeyOutsideItsTableIsRefused) {
  const uint64_t warnings = engine::log::counters().warn.load();
  local->Bonus.Add(RunStats::Def, 5);
  local->Bonus.Subtract(RunStats::Def, 5);
  EXPECT_GT(engine::log::counters().warn.load(), warnings);
  EXPECT_TRUE(events.bonus.empty());
  EXPECT_EQ(local->Bonus.Get(RunStats::Def), 0);
  EXPECT_FLOAT_EQ(local->GetStat(RunStats::Def), 0.f);
}

class StatLinks : public RunDataTest {
 protected:
  // A link on `key`: one `value` per `per` points of `scaled`.
  void Link(std::string_view key, std::string_view scaled, int per, int value) {
    defs.push_back(Def(EffectKind::GainStatForEveryStatEffect, key, value,
                       {{"NumberStatScaled", per}, {"StatScaled", std::string(scaled)}}));
  }
  void Apply() {
    CardBase& card = Prop(100500, defs);
    local->AddItem(&card);
  }
  std::vector<EffectDef> defs;
};

TEST_F(StatLinks, MaterialsLinkFollowsTheMaterials) {
  Link("stat_armor", "materials", 10, 1);
  Apply();
  EXPECT_TRUE(local->Linked.DependsOnMaterials);
  local->SpendMaterials(5);  // 30 -> 25
  EXPECT_EQ(local->Linked.Get(RunStats::Armor), 2);
  local->SpendMaterials(16);  // 9
  EXPECT_EQ(local->Linked.Get(RunStats::Armor), 0);
  EXPECT_FLOAT_EQ(local->GetStat(RunStats::Armor), 0.f);

  other->Linked.Recompute();
  EXPECT_FALSE(other->Linked.DependsOnMaterials);
}

TEST_F(StatLinks, LinksReadBaseAndBonusOnlySoTheyNeverFeedEachOther) {
  Link("stat_armor", "stat_luck", 1, 1);
  Link("stat_luck", "stat_armor", 1, 1);
  Apply();
  local->SetStat(RunStats::Luck, 4);
  local->Bonus.Add(RunStats::Luck, 1);
  for (int i = 0; i < 3; ++i) local->Linked.Recompute();
  EXPECT_EQ(local->Linked.Get(RunStats::Armor), 5);
  EXPECT_EQ(local->Linked.Get(RunStats::Luck), 0);
  EXPECT_FLOAT_EQ(local->GetStat(RunStats::Armor), 5.f);
}

// Mend: a link scaled per 0 points used to divide by zero; it is logged and skipped, and so is a
// link on a key the linked table does not keep.
TEST_F(StatLinks, BadLinksAreSkipped) {
  Link("stat_armor", "materials", 0, 1);
  Link("stat_def", "materials", 1, 1);
  Link("stat_speed", "materials", 3, 2);
  const uint64_t errors = engine::log::counters().error.load();
  Apply();
  EXPECT_GT(engine::log::counters().error.load(), errors);
  EXPECT_EQ(local->Linked.Value(RunStats::Armor), 0);
  EXPECT_EQ(local->Linked.Value(RunStats::Def), 0);
  EXPECT_EQ(local->Linked.Get(RunStats::Speed), 20);  // 30 / 3 × 2
}

TEST(StatFormulas, ArmorRegenerationPercentDamageAndWaveScaling) {
  const std::pair<int, float> armor[] = {{0, 1.f}, {5, 0.75f}, {15, 0.5f}, {30, 1.f / 3.f}, {-5, 1.25f}, {-15, 1.5f}};
  for (auto [a, f] : armor) EXPECT_NEAR(PlayerRunData::GetArmorFactor(a), f, 1e-6f) << a;
  const std::pair<int, float> regen[] = {{0, 99.f}, {-3, 99.f}, {1, 5.f}, {2, 3.4615383f}, {5, 1.8f}, {10, 1.f}};
  for (auto [r, s] : regen) EXPECT_NEAR(PlayerRunData::GetRegenInterval(r), s, 1e-5f) << r;
  const std::pair<int, float> waves[] = {{1, 0.f},    {20, 0.f},   {21, 0.02f},   {25, 0.3f},
                                         {30, 1.1f},  {40, 4.2f},  {80, 36.6f},   {90, 99.4f}, {100, 194.4f}};
  for (auto [w, v] : waves) EXPECT_NEAR(PlayerRunData::WaveScaling(w), v, 1e-3f) << w;
  PlayerRunData::WaveIndex = 24;
  EXPECT_NEAR(PlayerRunData::WaveScaling(-1), 0.3f, 1e-5f);
  PlayerRunData::WaveIndex = 0;
}

TEST_F(StatReads, PercentDamageNeverDropsBelowOne) {
  EXPECT_EQ(local->ApplyPercentDamage(0.4f), 1);
  EXPECT_EQ(local->ApplyPercentDamage(0.f), 1);
  local->SetStat(RunStats::PercentDamage, 50);
  EXPECT_EQ(local->ApplyPercentDamage(7.f), 10);  // trunc(10.5)
  local->SetStat(RunStats::PercentDamage, -100);
  EXPECT_EQ(local->ApplyPercentDamage(50.f), 1);
}

TEST_F(StatReads, LifeStealHealsOnlyBelowTheWeaponsChance) {
  int heals = 0;
  static const char key = 0;
  RunEvents::LifeStealHeal += RunEvents::IntEvent::DelegateType::Lambda(&heals, &key, [&](int n) { heals += n; });
  int otherHeals = 0;
  PlayerRunData::hooks().otherLifeSteal = [&](PlayerRunData& data, int n) {
    EXPECT_EQ(&data, other);
    otherHeals += n;
  };
  for (int i = 0; i < 100; ++i) local->TryLifeSteal(0.f);
  EXPECT_EQ(heals, 0);
  for (int i = 0; i < 100; ++i) local->TryLifeSteal(1.f);
  EXPECT_GE(heals, 99);  // all but a draw of exactly 1
  other->TryLifeSteal(1.1f);
  EXPECT_EQ(otherHeals, 1);
  RunEvents::LifeStealHeal.Clear();
}

}  // namespace
}  // namespace rundata
