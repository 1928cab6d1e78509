// Reset, restart of the same run, profile bonuses, the elite plan and the consumable counters.
#include <gtest/gtest.h>

#include <set>

#include "combat/units/StatEffects.h"
#include "data/GameSave.h"
#include "data/SaveManager.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

using RunLifecycle = RunDataTest;

TEST_F(RunLifecycle, AResetRunStartsFromTheDefaults) {
  // The run is first moved away from its defaults, so that the checks below cannot pass on values
  // that were never changed.
  local->AddWeapon(&Weapon(20001, "pistol", {Sum("stat_armor", 3)}), true);
  local->AddMaterials(40);
  local->AddExperience(20);
  local->FreeRefreshes = 0;
  local->CurrentBagIndex = 2;
  local->BagUnlocks = {1, 2};
  local->ResetRun(false);
  // The count covers the whole dictionary, list stats as well as int stats.
  EXPECT_EQ(local->Stats.size(), 146u);
  EXPECT_EQ(Int("stat_armor"), 0);
  EXPECT_EQ(local->Materials, 30);
  EXPECT_EQ(local->Level, 0);
  EXPECT_EQ(local->NextLevelExperience, 16);
  EXPECT_EQ(local->FreeRefreshes, 1);
  EXPECT_EQ(local->CurrentBagIndex, -1);
  EXPECT_TRUE(local->BagUnlocks.empty());
  EXPECT_TRUE(local->Weapons.empty());
  EXPECT_TRUE(local->Items.empty());
  EXPECT_EQ(local->Character, nullptr);
  EXPECT_EQ(local->StartingWeapon, nullptr);
  EXPECT_EQ(local->EffectStates().size(), 0u);
}

TEST_F(RunLifecycle, ARestartAddsTheRunsCardsInOrderAndTheDifficultyLast) {
  // Nothing in the test hands this card to the player; the reset adds it because IsMixRun is set.
  PropCard& mix = Prop(PropCard::kMixRunItem);
  CharacterCard& hero = Character(1001, {Sum("stat_luck", 1)});
  CharacterCard& second = Character(1002, {Sum("stat_luck", 10)});
  WeaponCard& pistol = Weapon(20001, "pistol");
  PropCard& gift = Prop(100050);
  EffectDef starting = Def(EffectKind::StartingItemEffect, "starting_item", 1);
  // The gift arrives only through the hero's starting item effect, and its card event comes after
  // the starting weapon's.
  starting.Item = &gift;
  hero.Effects.push_back(starting);
  // A replace effect shows the order: applied before the characters it would end at 111, applied
  // last it gives 100.
  DifficultyCard& hard = Difficulty(1, {Replace("stat_luck", 100)});

  PlayerRunData::IsMixRun = true;
  PlayerRunData::Difficulty = &hard;
  // Assigned directly instead of through SetCharacter, so no effect has been applied when the
  // reset begins.
  local->Character = &hero;
  local->OtherCharacter = &second;
  local->StartingWeapon = &pistol;
  events.cards.clear();
  // Passing true keeps the chosen characters, weapon and difficulty and applies their cards again;
  // false starts without them.
  local->ResetRun(true);

  const std::vector<std::pair<int, bool>> order = {
      {PropCard::kMixRunItem, true}, {1001, true}, {1002, true}, {20001, true}, {100050, true}};
  EXPECT_EQ(events.cards, order);
  EXPECT_EQ(Int("stat_luck"), 100);  // the difficulty's replace came after the characters
  EXPECT_EQ(local->StartingWeapon, &pistol);
  // The four are the mix card, both characters and the gift. The weapon is kept in Weapons, and
  // the difficulty raises no card event.
  ASSERT_EQ(local->Items.size(), 4u);
  EXPECT_EQ(local->Items[0], &mix);
}

TEST_F(RunLifecycle, ARunKeepsItsOwnCopiesAndLeavesTheSharedCardsAlone) {
  DifficultyCard& hard = Difficulty(3, {Sum("enemy_health", 5)});
  hard.MaxWave = 12;
  hard.LevelTime = std::vector<int>(12, 30);
  hard.CurMaxEnemies = 80;
  db->PlayerStats.Health = 7;
  db->PlayerStats.Speed = 300;
  db->AIPlayerStats.Health = 4;
  // A copy, so that the comparison at the end would notice a write into the card's own vector.
  const std::vector<int> levelTime = hard.LevelTime;

  local->Character = &Character(1001);
  local->ResetRun(false);
  local->SetDifficulty(&hard);
  EXPECT_EQ(PlayerRunData::MaxWave, 12);
  EXPECT_EQ(PlayerRunData::LiveEnemyCap(), 80);
  // The endless waves raise the run's cap, not the card's.
  PlayerRunData::IsEndless = true;
  PlayerRunData::CurMaxEnemies = 135;
  EXPECT_EQ(PlayerRunData::LiveEnemyCap(), 135);

  // Each body starts from its own copy of the database's stats.
  EXPECT_EQ(local->BodyStats.Health, 7);
  EXPECT_EQ(local->BodyStats.Speed, 300);
  // Writing to the body must not reach the database, whose Health is checked to be 7 at the end.
  local->BodyStats.Health = 1;
  other->ResetRun(false);
  // A simulated player's body starts from AIPlayerStats, hence 4 and not 7.
  EXPECT_EQ(other->BodyStats.Health, 4);
  other->BodyStats.Health = 2;

  // A restart takes the card's values and the database's stats again.
  local->ResetRun(true);
  EXPECT_EQ(PlayerRunData::Difficulty, &hard);
  // The raised 135 is gone, because the restart reads the card's 80 again.
  EXPECT_EQ(PlayerRunData::LiveEnemyCap(), 80);
  // 5 and not 10: the stats start over before the difficulty's effect is applied a second time.
  EXPECT_EQ(Int("enemy_health"), 5);
  EXPECT_EQ(local->BodyStats.Health, 7);

  // A resume takes the wave count from the difficulty, whatever the save says.
  GameSave save;
  save.DifficultyID = hard.ID;
  // Deliberately at odds with the card's 12, to show which of the two wins.
  save.NumberofWaves = 99;
  // An ID of -1 stands for no card.
  save.CurrentCharacterID = -1;
  save.CurrentOtherCharacterID = -1;
  save.EquipId = -1;
  PlayerRunData::CurMaxEnemies = 135;
  local->LoadFromSave(save);
  EXPECT_EQ(PlayerRunData::MaxWave, 12);
  EXPECT_EQ(PlayerRunData::LiveEnemyCap(), 80);

  EXPECT_EQ(hard.MaxWave, 12);
  EXPECT_EQ(hard.CurMaxEnemies, 80);
  // Not set in this test, so 100 is the card's default.
  EXPECT_EQ(hard.MaxEnemies, 100);
  EXPECT_EQ(hard.LevelTime, levelTime);
  EXPECT_EQ(db->PlayerStats.Health, 7);
  EXPECT_EQ(db->PlayerStats.Speed, 300);
  EXPECT_EQ(db->AIPlayerStats.Health, 4);
}

TEST_F(RunLifecycle, ASimulatedPlayersResetLeavesTheRunWideValuesAlone) {
  ClientStaticConfig config;
  config.RebirthCount = 5;
  ClientStaticConfig::SetInstance(config);
  // Values a local reset would change, so a reset of the wrong scope would show.
  PlayerRunData::RebirthAdCount = 2;
  PlayerRunData::RebirthsLeft = 0;
  PlayerRunData::IsEndless = true;
  other->ResetRun(false);
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 2);
  EXPECT_EQ(PlayerRunData::RebirthsLeft, 0);
  EXPECT_TRUE(PlayerRunData::IsEndless);
  EXPECT_EQ(other->Save, nullptr);
  local->ResetRun(false);
  EXPECT_EQ(PlayerRunData::RebirthAdCount, 0);
  // Refilled from the configured RebirthCount, not from a fixed number.
  EXPECT_EQ(PlayerRunData::RebirthsLeft, 5);
  EXPECT_FALSE(PlayerRunData::IsEndless);
  EXPECT_NE(local->Save, nullptr);
}

TEST_F(RunLifecycle, ProfileBonusesCountInSingleRunsOnly) {
  SaveManager& saves = *SaveManager::Instance();
  // The same stat may be listed twice; its entries add up, 2 + 3 = 5.
  saves.state.passDataValues = {{"stat_luck", 2}, {"stat_armor", 1}, {"stat_luck", 3}};
  local->ResetRun(false);
  EXPECT_EQ(Int("stat_luck"), 5);
  EXPECT_EQ(Int("stat_armor"), 1);
  // The simulated player gets no bonus even in a single run, where the local one does.
  other->ResetRun(false);
  EXPECT_EQ(Int("stat_luck", other), 0);
  MatchSettings::mode = GameMode::Cooperation;
  local->ResetRun(false);
  EXPECT_EQ(Int("stat_luck"), 0);
  MatchSettings::mode = GameMode::Live;
  local->ResetRun(false);
  EXPECT_EQ(Int("stat_luck"), 0);
}

class ElitePlan : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    // Four monsters are one more than the three elite waves of the highest danger tested, so a
    // plan can be filled without repeating one.
    for (int n : {501, 502, 503, 504}) Elite(n);
  }
  // Seeding right before planning makes the result depend on the seed alone. The difficulty is
  // assigned directly, so its card is read for the level but not applied. Each call adds another
  // difficulty card to the database and replaces the previous plan.
  void Plan(int danger, uint32_t seed) {
    PlayerRunData::Difficulty = &Difficulty(danger);
    engine::Random::Global().Seed(seed);
    local->PlanEliteWaves(10, 0.4f);
  }
};

TEST_F(ElitePlan, DangerLevelDecidesHowManySpecialWavesComeAndWhere) {
  Plan(1, 1);
  EXPECT_TRUE(local->ElitePlan.empty());
  // Waves and kinds are drawn at random, so the rules are checked over many seeds instead of one.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Plan(2, seed);
    ASSERT_EQ(local->ElitePlan.size(), 1u);
    EXPECT_TRUE(local->ElitePlan[0].Wave == 10 || local->ElitePlan[0].Wave == 11);
    Plan(4, seed);
    ASSERT_EQ(local->ElitePlan.size(), 3u);
    // The three waves start from 10, 13 and 16, and each may come one wave later.
    const auto& p = local->ElitePlan;
    EXPECT_TRUE(p[1].Wave == 13 || p[1].Wave == 14);
    EXPECT_TRUE(p[2].Wave == 16 || p[2].Wave == 17);
    // Only the last wave has a fixed kind; the two before it may be hordes.
    EXPECT_EQ(p[2].Kind, EliteWaveKind::ELITE);
    std::set<int> elites;
    for (const EliteWavePlan& e : p) {
      if (e.Kind == EliteWaveKind::HORDE) {
        EXPECT_EQ(e.Number, 0);
        EXPECT_EQ(e.Stats, nullptr);
      } else {
        // insert reports false for a number already in the set, which catches a monster planned
        // twice.
        EXPECT_TRUE(elites.insert(e.Number).second) << "an elite repeats";
        EXPECT_NE(e.Stats, nullptr);
      }
    }
  }
}

TEST_F(ElitePlan, TheSameSeedGivesTheSamePlan) {
  Plan(4, 77);
  // Has to be a copy, since the next Plan call overwrites ElitePlan.
  const std::vector<EliteWavePlan> first = local->ElitePlan;
  Plan(4, 77);
  EXPECT_EQ(local->ElitePlan, first);
  // Hordes come at the chance asked: over many seeds both kinds appear on the first wave.
  int hordes = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Plan(2, seed);
    hordes += local->ElitePlan[0].Kind == EliteWaveKind::HORDE;
  }
  // A chance of 0.4 over 200 plans gives about 80 hordes. The bounds lie 30 to either side, and
  // the seeds are fixed, so the count does not vary between runs.
  EXPECT_GT(hordes, 50);
  EXPECT_LT(hordes, 110);
}

TEST_F(ElitePlan, Character1036NeverMeetsAHorde) {
  local->Character = &Character(1036);
  // At a chance of 0.4 per open wave, 50 plans would almost surely contain a horde if the
  // character made no difference.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Plan(4, seed);
    for (const EliteWavePlan& e : local->ElitePlan) EXPECT_EQ(e.Kind, EliteWaveKind::ELITE);
  }
}

TEST_F(ElitePlan, AnEmptyPoolPlansNoEliteAndSaysSo) {
  items->Elites.clear();
  const uint64_t errors = engine::log::counters().error.load();
  // This character rules out hordes, so all three waves ask the empty pool for an elite: three
  // errors and no entry.
  local->Character = &Character(1036);
  Plan(4, 3);
  EXPECT_TRUE(local->ElitePlan.empty());
  EXPECT_EQ(engine::log::counters().error.load(), errors + 3);
}

TEST_F(ElitePlan, IsEliteWaveAsksTheCurrentWave) {
  // The plan is written by hand, so the queries are tested without random choices. The null Stats
  // do not matter here, as only wave and kind are asked.
  local->ElitePlan = {{10, EliteWaveKind::HORDE, 0, nullptr}, {14, EliteWaveKind::ELITE, 501, nullptr}};
  PlayerRunData::WaveIndex = 10;
  // NONE asks whether the wave is special at all, whatever its kind.
  EXPECT_TRUE(local->IsEliteWave(EliteWaveKind::NONE));
  EXPECT_TRUE(local->IsEliteWave(EliteWaveKind::HORDE));
  EXPECT_FALSE(local->IsEliteWave(EliteWaveKind::ELITE));
  PlayerRunData::WaveIndex = 14;
  EXPECT_TRUE(local->IsEliteWave(EliteWaveKind::ELITE));
  EXPECT_FALSE(local->IsEliteWave(EliteWaveKind::HORDE));
  PlayerRunData::WaveIndex = 12;
  EXPECT_FALSE(local->IsEliteWave(EliteWaveKind::NONE));
}

TEST_F(RunLifecycle, ConsumableCountersRearmPerApplication) {
  EffectDef capped = Def(EffectKind::StatWithMaxEffect, "stat_armor", 1, {{"MaxValue", 3}});
  // The custom key sends the effect to the list read below.
  capped.CustomKey = engine::Name("consumable_stats_while_max");
  PropCard& charm = Prop(100060, {capped});
  local->AddItem(&charm);
  local->AddItem(&charm);
  const auto& list = *local->GetList<EffectList<StatEffect>>(RunStats::ConsumableStatsWhileMax);
  // Adding one card twice gives two entries, each with an instance and so a counter of its own.
  ASSERT_EQ(list.size(), 2u);
  // One counter stands at the maximum of 3 and the other below it; both must return to 0.
  local->EffectState(list[0].instance).CurValue = 3;
  local->EffectState(list[1].instance).CurValue = 1;
  other->AddItem(&charm);
  const auto& otherList = *other->GetList<EffectList<StatEffect>>(RunStats::ConsumableStatsWhileMax);
  other->EffectState(otherList[0].instance).CurValue = 2;

  local->ResetConsumableStatCounters();
  EXPECT_EQ(local->EffectState(list[0].instance).CurValue, 0);
  EXPECT_EQ(local->EffectState(list[1].instance).CurValue, 0);
  // Counters belong to a player's run data, so the simulated player's 2 survives the local
  // player's reset.
  EXPECT_EQ(other->EffectState(otherList[0].instance).CurValue, 2);
}

}  // namespace
}  // namespace rundata
