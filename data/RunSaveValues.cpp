/*
 * Looks for values in a saved run that a run cannot have and describes the first one found; an
 * empty text means none was found. OfTheGame gathers the limits from the game database and the
 * static configuration, and FindImpossible compares the save with them. The checks run in a fixed
 * order, each only while the text is still empty, so later ones can rely on what earlier ones
 * established.
 */
#include "data/RunSaveValues.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/LevelCurve.h"

namespace {

std::string Negative(int32_t value, const char* member) {
  return value < 0 ? fmt::format("{} = {} is below 0", member, value) : std::string();
}

// The first of `values` below 0, as a message.
std::string FirstNegative(const std::vector<int32_t>& values, const char* member) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0) return fmt::format("{}[{}] = {} is below 0", member, i, values[i]);
  }
  return {};
}

// A float amount: finite, not negative and within the int range (it is shown and paid in whole
// numbers).
std::string BadAmount(float value, const char* member) {
  // This has to come first: NaN compares false in both tests below and would pass them.
  if (!std::isfinite(value)) return fmt::format("{} = {} is not a number a run can hold", member, value);
  if (value < 0.f) return fmt::format("{} = {} is below 0", member, value);
  // The bound is 2^31, one past the largest int32_t. A float holds it exactly, whereas 2147483647
  // would round up to it, hence `>=`.
  if (value >= 2147483648.f) return fmt::format("{} = {} is beyond what a run can hold", member, value);
  return {};
}

}  // namespace

RunSaveValues::Limits RunSaveValues::OfTheGame(const GameData* data) {
  Limits limits;
  if (data) {
    // A null card still adds an entry, because the list is indexed by DifficultyID and skipping
    // one would shift those after it. Its 0 waves make a normal run on that difficulty fail at any
    // wave.
    for (const DifficultyCard* difficulty : data->AllDifficulty)
      limits.difficultyWaves.push_back(difficulty ? difficulty->WaveCount() : 0);
  }
  limits.revives = ClientStaticConfig::Instance().RebirthCountOrZero();
  return limits;
}

std::string RunSaveValues::FindImpossible(const GameSave& s, const Limits& limits) {
  std::string damage = Negative(s.GameWave, "GameWave");
  // A normal run ends with its difficulty's last wave; an endless one goes on.
  const bool known = s.DifficultyID >= 0 && static_cast<size_t>(s.DifficultyID) < limits.difficultyWaves.size();
  // An endless run, or a difficulty outside the list, is held to kEndlessWaveLimit instead.
  // Without a database the list is empty, so that limit applies to every run.
  const bool bounded = !s.IsEndLessRun && known;
  const int32_t waves = bounded ? limits.difficultyWaves[static_cast<size_t>(s.DifficultyID)] : kEndlessWaveLimit;
  // With 20 waves, GameWave 0 to 19 passes and 20 is reported.
  if (damage.empty() && s.GameWave >= waves) {
    damage = fmt::format("GameWave = {} is beyond the {} waves {}", s.GameWave, waves,
                         bounded ? "of its difficulty" : "a run is held to");
  }
  const std::pair<int32_t, const char*> counters[] = {
      {s.NumberofWaves, "NumberofWaves"},
      {s.RebirthNumber, "RebirthNumber"},
      {s.RebirthADCount, "RebirthADCount"},
      {s.ShopBuyAssetCount, "ShopBuyAssetCount"},
      {s.ShopBuyAssetADCount, "ShopBuyAssetADCount"},
      {s.ShareReviveCount, "ShareReviveCount"},
      {s.BonusGold, "BonusGold"},
      {s.Gold, "Gold"},
      {s.DiamondNumber, "DiamondNumber"},
      {s.FreeRefreshTime, "FreeRefreshTime"},
      {s.CurrentLevel, "CurrentLevel"},
  };
  for (const auto& [value, member] : counters) {
    if (damage.empty()) damage = Negative(value, member);
  }
  const std::pair<float, const char*> amounts[] = {
      {s.GameGold, "GameGold"}, {s.Wood, "Wood"}, {s.CurrentXp, "CurrentXp"}, {s.GameCombatTime, "GameCombatTime"}};
  for (const auto& [value, member] : amounts) {
    if (damage.empty()) damage = BadAmount(value, member);
  }
  if (damage.empty() && s.CurrentLevel > LevelCurve::kMaxLevel) {
    damage = fmt::format("CurrentLevel = {} is beyond the level curve (at most {})", s.CurrentLevel, LevelCurve::kMaxLevel);
  }
  if (damage.empty()) {
    // CurrentLevel is known to lie between 0 and kMaxLevel here, since a value outside would have
    // set the text already; the curve is therefore asked for at most kMaxLevel + 1.
    const int32_t next = LevelCurve::ExperienceFor(s.CurrentLevel + 1);
    // Experience must stay below the next level's demand: if that is 100, then 99.5 passes and 100
    // is reported.
    if (s.CurrentXp >= static_cast<float>(next)) {
      damage = fmt::format("CurrentXp = {} reaches the {} that level {} asks for", s.CurrentXp, next, s.CurrentLevel + 1);
    }
  }
  // Skipped when no revive limit is set; a count equal to the limit passes.
  if (damage.empty() && limits.revives && s.RebirthNumber > *limits.revives) {
    damage = fmt::format("RebirthNumber = {} is more than the {} revives of a run", s.RebirthNumber, *limits.revives);
  }
  // Only the sign of the entries is checked in these three lists, not their length, so an empty
  // list passes.
  if (damage.empty()) damage = FirstNegative(s.HomeLevels, "HomeLevels");
  if (damage.empty()) damage = FirstNegative(s.WeaponLevels, "WeaponLevels");
  if (damage.empty()) damage = FirstNegative(s.MinerLevels, "MinerLevels");
  return damage;
}
