// Materials, paying with health, unpicked coins, wood, silver, experience and the tower levels.
#include <gtest/gtest.h>

#include "data/SaveManager.h"
#include "tests/combat/units/RunDataFixture.h"

namespace rundata {
namespace {

using RunCurrency = RunDataTest;

// Materials events carry the new total, so one entry per change by the local player is enough to
// follow the balance.
TEST_F(RunCurrency, MaterialsSpendStopsAtZeroAndAddHasNoFloor) {
  // A reset run holds 30 materials, so spending 50 overshoots: the balance is held at 0 instead of
  // going to -20. The negative add that follows is not held.
  local->SpendMaterials(50);
  EXPECT_EQ(local->Materials, 0);
  local->AddMaterials(-20);
  EXPECT_EQ(local->Materials, -20);
  other->AddMaterials(5);  // a simulated player's change is silent
  EXPECT_EQ(events.materials, (std::vector<int>{0, -20}));
}

TEST_F(RunCurrency, TheShopCanBePaidWithMaxHealth) {
  local->SetStat(RunStats::HpShop, 1);
  local->SetStat(RunStats::MaxHp, 20);
  EXPECT_EQ(local->GetShopCurrency(), 20);
  // The gain is a percentage applied when the currency is read: 20 with 50 gives 30. Paying 5 then
  // lowers the stored stat itself, 20 to 15, without the gain.
  local->SetStat(RunStats::GainMaxHp, 50);
  EXPECT_EQ(local->GetShopCurrency(), 30);
  EXPECT_TRUE(local->PayPrice(5));
  EXPECT_EQ(Int("stat_max_hp"), 15);
  // The event carries the price as a positive 5 although the stat fell. The SetStat calls above
  // left no entry.
  EXPECT_EQ(events.stats, (std::vector<EventLog::Stat>{{"stat_max_hp", 5}}));
  EXPECT_EQ(local->Materials, 30);

  // With the flag back at 0 the same call draws on materials again: 30 - 12 = 18.
  local->SetStat(RunStats::HpShop, 0);
  EXPECT_TRUE(local->PayPrice(12));
  EXPECT_EQ(local->Materials, 18);
  EXPECT_EQ(local->GetShopCurrency(), 18);
}

// Mend: a price in health at or above the maximum health used to leave the character at zero or
// below; the purchase is refused and nothing is paid.
TEST_F(RunCurrency, APriceInHealthThatWouldLeaveNoHealthIsRefused) {
  local->SetStat(RunStats::HpShop, 1);
  local->SetStat(RunStats::MaxHp, 8);
  EXPECT_FALSE(local->PayPrice(8));
  EXPECT_FALSE(local->PayPrice(100));
  EXPECT_EQ(Int("stat_max_hp"), 8);
  EXPECT_TRUE(events.stats.empty());
  // Seven of eight is the highest price that passes, because 1 health must remain.
  EXPECT_TRUE(local->PayPrice(7));
  EXPECT_EQ(Int("stat_max_hp"), 1);
}

TEST_F(RunCurrency, UnpickedCoinsStopAtZeroAndShowForTheLocalPlayer) {
  std::vector<int> shown;
  // The hook refers to a local of this test, so it must be cleared before another test runs; the
  // fixture's TearDown does that.
  PlayerRunData::hooks().showUnpickedCoins = [&](int n) { shown.push_back(n); };
  local->AddUnpickedCoins(7);
  local->AddUnpickedCoins(-10);
  other->AddUnpickedCoins(3);
  EXPECT_EQ(local->UnpickedCoins, 0);
  EXPECT_EQ(other->UnpickedCoins, 3);
  // The hook gets the total after clamping: 7, then 0 rather than -3.
  EXPECT_EQ(shown, (std::vector<int>{7, 0}));
}

TEST_F(RunCurrency, SilverIsMirroredToTheStoreAndTheParticlePlaysForGainsOnly) {
  int particles = 0;
  PlayerRunData::hooks().playSilverParticle = [&] { ++particles; };
  local->AddSilver(12.5f);
  local->AddSilver(0.f);
  local->AddSilver(-2.5f);
  EXPECT_FLOAT_EQ(local->Silver, 10.f);
  EXPECT_FLOAT_EQ(SaveManager::SaveGolds.Get(), 10.f);
  // Each entry is a running total. Adding 0 still raises the event, hence 12.5 twice, but plays no
  // particle.
  EXPECT_EQ(events.silver, (std::vector<float>{12.5f, 12.5f, 10.f}));
  EXPECT_EQ(particles, 1);
  other->AddSilver(100.f);
  EXPECT_FLOAT_EQ(SaveManager::SaveGolds.Get(), 10.f);
  local->AddWood(3.f);
  EXPECT_FLOAT_EQ(local->Wood, 3.f);
}

TEST_F(RunCurrency, ExperienceLevelsUpAlongTheCurve) {
  int choices = 0;
  PlayerRunData::hooks().openLevelUpChoice = [&] { ++choices; };
  EXPECT_EQ(local->NextLevelExperience, 16);
  local->AddExperience(100);
  // 100 - 16 - 25 - 36 leaves 23, which is short of the next threshold, 49.
  EXPECT_EQ(local->Level, 3);  // 16 + 25 + 36
  EXPECT_FLOAT_EQ(local->Experience, 23.f);
  EXPECT_EQ(local->NextLevelExperience, 49);
  EXPECT_EQ(local->GetNextLevelExperience(), 49);
  EXPECT_EQ(events.experience.size(), 4u);
  // The first event shows the whole gain against the old threshold, before any level is taken off.
  EXPECT_EQ(events.experience.front(), (std::pair<float, float>{100.f, 16.f}));
  EXPECT_EQ(events.levelUps, 3);
  // Three levels gained in one call open the choice once.
  EXPECT_EQ(choices, 1);

  // A gain of 50 percent turns 10 into 15, one short of 16; the next 2 count as 3 and reach 18.
  other->SetStat(RunStats::XpGain, 50);
  other->AddExperience(10);
  EXPECT_FLOAT_EQ(other->Experience, 15.f);
  EXPECT_EQ(other->Level, 0);
  other->AddExperience(2);
  EXPECT_EQ(other->Level, 1);
  EXPECT_EQ(choices, 1);  // never for a simulated player
  EXPECT_EQ(events.levelUps, 3);

  // These points fit (n + 3) squared: 1 gives 16 and 10 gives 169.
  const std::pair<int, int> curve[] = {{1, 16}, {2, 25}, {3, 36}, {4, 49}, {10, 169}};
  for (auto [n, xp] : curve) EXPECT_EQ(PlayerRunData::ExperienceForLevel(n), xp);
}

TEST_F(RunCurrency, TowerLevelsCountInTheirCells) {
  local->AddHomeLevel(2);
  local->AddMinerLevel(5);
  // The cell is column + 4 * row, where the row is the weapon's place in WeaponsList: 1 + 4 * 3 =
  // 13.
  local->AddWeaponLevel(1, GameData::WeaponsList[3]);
  local->AddWeaponLevel(2, 12345);  // not a tower weapon: row 0
  const uint64_t errors = engine::log::counters().error.load();
  // Home slot 6 and weapon column 4 lie outside their ranges; each call logs one error. The error
  // counter is shared, so the test compares it with an earlier reading.
  local->AddHomeLevel(6);
  local->AddWeaponLevel(4, GameData::WeaponsList[0]);
  EXPECT_EQ(engine::log::counters().error.load(), errors + 2);
  EXPECT_EQ(local->HomeLevels[2], 1);
  EXPECT_EQ(local->MinerLevels[5], 1);
  EXPECT_EQ(local->WeaponLevels[1 + 4 * 3], 1);
  EXPECT_EQ(local->WeaponLevels[2], 1);
  // The game data reads the local run's levels.
  EXPECT_EQ(db->GetHomeLevel(2, 2), 1);
}

}  // namespace
}  // namespace rundata
