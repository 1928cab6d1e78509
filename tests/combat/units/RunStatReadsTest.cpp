// Reading a stat's total (stored value, gain, wave bonus, linked part), the writes and their
// events, the side tables, and the stat formulas.
#include <gtest/gtest.h>

#include <functional>

#include "combat/units/StatEffects.h"
#include "data/GameSave.h"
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

// A total read once is kept until one of its parts changes; every kind of write must reach the
// next read. Each case reads the key, writes, and reads it again: the total must be the expected
// one and the same bits as the parts summed afresh. Every key read carries a gain of 50, so the
// scaled parts are in play.
class KeptTotals : public RunDataTest {
 protected:
  static float Afresh(const PlayerRunData& data, StatKey key) {
    return data.GetBaseStat(key) + static_cast<float>(data.Bonus.Get(key)) + static_cast<float>(data.Linked.Get(key));
  }
  // A prop whose one effect links `key` to `scaled`: one point per `per` of it.
  void AddLink(StatKey key, std::string_view scaled, int per) {
    local->AddItem(&Prop(100600 + static_cast<int>(props_++),
                         {Def(EffectKind::GainStatForEveryStatEffect, key.str(), 1,
                              {{"NumberStatScaled", per}, {"StatScaled", std::string(scaled)}})}));
  }
  void TearDown() override {
    LinkedStatTable::LivingEnemyCount = nullptr;
    RunDataTest::TearDown();
  }

  GameSave saved;
  int livingEnemies = 0;

 private:
  size_t props_ = 0;
};

TEST_F(KeptTotals, EveryKindOfWriteReachesTheNextRead) {
  const StatKey gainArmor("gain_stat_armor");
  using Step = std::function<void(PlayerRunData&)>;
  struct Case {
    const char* write;
    StatKey key;
    Step before, step;
    float total;
  };
  const Step nothing = [](PlayerRunData&) {};
  const Case cases[] = {
      // 10 × 1.5 before each of these
      {"SetStat", RunStats::MaxHp, nothing, [](PlayerRunData& d) { d.SetStat(RunStats::MaxHp, 20); }, 30.f},
      {"AddStat", RunStats::MaxHp, nothing, [](PlayerRunData& d) { d.AddStat(RunStats::MaxHp, 4); }, 21.f},
      {"ReduceStat", RunStats::MaxHp, nothing, [](PlayerRunData& d) { d.ReduceStat(RunStats::MaxHp, 4); }, 9.f},
      {"the dictionary's own SetInt", RunStats::MaxHp, nothing,
       [](PlayerRunData& d) { d.Stats.SetInt(RunStats::MaxHp, 2); }, 3.f},
      {"the whole dictionary assigned", RunStats::MaxHp, nothing,
       [](PlayerRunData& d) {
         StatDictionary copy = d.Stats;
         copy.SetInt(RunStats::MaxHp, 4);
         d.Stats = copy;
       },
       6.f},
      {"the gain key set", RunStats::MaxHp, nothing, [](PlayerRunData& d) { d.SetStat(RunStats::GainMaxHp, 100); }, 20.f},
      {"the gain key added to", RunStats::MaxHp, nothing,
       [](PlayerRunData& d) { d.AddStat(RunStats::GainMaxHp, 150); }, 30.f},
      {"the gain key emptied", RunStats::MaxHp, nothing,
       [](PlayerRunData& d) { d.Stats.SetEmpty(RunStats::GainMaxHp); }, 10.f},
      {"a wave bonus added", RunStats::MaxHp, nothing, [](PlayerRunData& d) { d.Bonus.Add(RunStats::MaxHp, 3); }, 19.f},
      {"a wave bonus subtracted", RunStats::MaxHp, nothing,
       [](PlayerRunData& d) { d.Bonus.Subtract(RunStats::MaxHp, 3); }, 11.f},
      {"the wave bonuses cleared", RunStats::MaxHp, [](PlayerRunData& d) { d.Bonus.Add(RunStats::MaxHp, 3); },
       [](PlayerRunData& d) { d.Bonus.Clear(); }, 15.f},
      // links on armour, 0 stored: 30 materials give 3 × 1.5 before
      {"a link recomputed by the materials", RunStats::Armor, [this](PlayerRunData&) { AddLink(RunStats::Armor, "materials", 10); },
       [](PlayerRunData& d) { d.AddMaterials(20); }, 7.f},
      {"a link recomputed on living enemies", RunStats::Armor,
       [this](PlayerRunData&) {
         // the count's hook reads the total while the links are being rebuilt
         LinkedStatTable::LivingEnemyCount = [this] {
           (void)local->GetStat(RunStats::Armor);
           return livingEnemies;
         };
         AddLink(RunStats::Armor, "living_enemy", 1);
       },
       [this](PlayerRunData& d) {
         livingEnemies = 4;
         d.Linked.Recompute();
       },
       6.f},
      {"the links cleared", RunStats::Armor, [this](PlayerRunData&) { AddLink(RunStats::Armor, "materials", 10); },
       [](PlayerRunData& d) { d.Linked.Clear(); }, 0.f},
      {"the armour's gain set", RunStats::Armor, [this](PlayerRunData&) { AddLink(RunStats::Armor, "materials", 10); },
       [gainArmor](PlayerRunData& d) { d.SetStat(gainArmor, 100); }, 6.f},
      // a run saved at 10, then changed
      {"a load from a save", RunStats::MaxHp,
       [this](PlayerRunData& d) {
         saved = *d.BuildGameSave({}, -1, false);
         d.SetStat(RunStats::MaxHp, 40);
       },
       [this](PlayerRunData& d) { d.LoadFromSave(saved); }, 15.f},
      {"a reset between runs", RunStats::MaxHp, [](PlayerRunData& d) { d.SetStat(RunStats::MaxHp, 40); },
       [](PlayerRunData& d) { d.ResetRun(false); }, 10.f},
      {"another player's writes", RunStats::MaxHp, nothing,
       [this](PlayerRunData&) {
         other->SetStat(RunStats::MaxHp, 90);
         other->Bonus.Add(RunStats::MaxHp, 5);
       },
       15.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    local->ResetRun(false);
    other->ResetRun(false);
    livingEnemies = 0;
    for (PlayerRunData* d : {local, other}) {
      d->SetStat(RunStats::GainMaxHp, 50);
      d->SetStat(gainArmor, 50);
    }
    c.before(*local);
    const float kept = local->GetStat(c.key);
    ASSERT_EQ(local->GetStat(c.key), kept);
    EXPECT_EQ(kept, Afresh(*local, c.key));
    (void)other->GetStat(c.key);
    c.step(*local);
    EXPECT_FLOAT_EQ(local->GetStat(c.key), c.total);
    EXPECT_EQ(local->GetStat(c.key), Afresh(*local, c.key));
  }
}

// A key without an int is logged on every read, not only the first.
TEST_F(KeptTotals, AMissingKeyIsNeverKept) {
  const StatKey key("test_kept_missing");
  for (int read = 0; read < 2; ++read) {
    const uint64_t errors = engine::log::counters().error.load();
    EXPECT_FLOAT_EQ(local->GetStat(key), 0.f);
    EXPECT_GT(engine::log::counters().error.load(), errors) << "read " << read;
  }
  local->SetStat(key, 7);
  EXPECT_FLOAT_EQ(local->GetStat(key), 7.f);
  local->Stats.SetEmpty(key);
  const uint64_t errors = engine::log::counters().error.load();
  EXPECT_FLOAT_EQ(local->GetStat(key), 0.f);
  EXPECT_GT(engine::log::counters().error.load(), errors);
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
