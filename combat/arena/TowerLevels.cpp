/*
 * Turns a property's level into a row of the home or miner table. Home and Miner give a usable
 * reference for every level, through Clamped, while HomeAt and MinerAt return null for a level
 * outside the table. ClampSavedLevels works on the saved levels instead and lowers those past the
 * end.
 */
#include "combat/arena/TowerLevels.h"

#include <vector>

#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"

namespace {

template <typename T>
const T* At(const std::vector<T>& table, int level) {
  return level >= 0 && static_cast<size_t>(level) < table.size() ? &table[static_cast<size_t>(level)] : nullptr;
}

// The entry at `level`, the last one past the end, the defaults for an empty table.
template <typename T>
const T& Clamped(const std::vector<T>& table, int level, const char* what) {
  // Static because a reference to it is returned and has to outlive the call.
  static const T defaults{};
  if (table.empty()) {
    LOG_WARN_LIMITED("{} table is empty; its defaults are used", what);
    return defaults;
  }
  if (level < 0) return table.front();
  if (static_cast<size_t>(level) >= table.size()) {
    LOG_WARN_LIMITED("{} level {} is past its table of {}; the last entry is used", what, level, table.size());
    return table.back();
  }
  return table[static_cast<size_t>(level)];
}

const GameData* Db() { return GameData::Instance(); }

int Clamp(std::vector<int32_t>& levels, size_t tableSize, const char* what) {
  // Without a table there is no top level, so the saved levels are left as they are.
  if (tableSize == 0) return 0;
  const int top = static_cast<int>(tableSize) - 1;
  int clamped = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    // With three rows the top level is 2, so a saved 5 becomes 2 and is counted; a saved 2 stays.
    if (levels[i] > top) {
      engine::log::Warn("saved {} level {} of row {} is past its table; it is {} now", what, levels[i], i, top);
      levels[i] = top;
      ++clamped;
    }
  }
  return clamped;
}

}  // namespace

int TowerLevels::HomeLevel(HomeProperty p, int source) {
  const GameData* db = Db();
  return db ? db->GetHomeLevel(static_cast<int>(p), source) : 0;
}

int TowerLevels::MinerLevel(MinerProperty p, int source) {
  const GameData* db = Db();
  return db ? db->GetMinerLevel(static_cast<int>(p), source) : 0;
}

const HomeConfig& TowerLevels::Home(HomeProperty p) {
  // A named object of the same const type keeps the conditional below a reference; a temporary
  // would make it copy the table, and the returned row would dangle.
  static const std::vector<HomeConfig> none;
  const GameData* db = Db();
  return Clamped(db ? db->HomeConfigs : none, HomeLevel(p), "home");
}

const MinerConfig& TowerLevels::Miner(MinerProperty p) {
  static const std::vector<MinerConfig> none;
  const GameData* db = Db();
  return Clamped(db ? db->MinerConfigs : none, MinerLevel(p), "miner");
}

const HomeConfig* TowerLevels::HomeAt(int level) {
  const GameData* db = Db();
  return db ? At(db->HomeConfigs, level) : nullptr;
}

const MinerConfig* TowerLevels::MinerAt(int level) {
  const GameData* db = Db();
  return db ? At(db->MinerConfigs, level) : nullptr;
}

int TowerLevels::ClampSavedLevels() {
  const GameData* db = Db();
  SaveManager* saves = SaveManager::Instance();
  if (!db || !saves) return 0;
  const int clamped = Clamp(saves->state.HomeLevels, db->HomeConfigs.size(), "home") +
                      Clamp(saves->state.MinerLevels, db->MinerConfigs.size(), "miner");
  // Both lists are clamped first, so the profile is written once at most.
  if (clamped > 0) saves->Save();
  return clamped;
}
