/*
 * Reads the table of rollable stat lines and refuses it unless each row has one value and one gain
 * per tier and no stat comes twice. RowOf relies on that uniqueness: the first match is the only
 * one.
 */
#include "data/EquipStatLines.h"

#include <fmt/format.h>

#include "data/DataReader.h"

void EquipStatLine::Read(DataReader& r) {
  std::string key;
  r.Field("Key", key);
  r.Field("Values", Values);
  r.Field("LevelUpValues", LevelUpValues);
  if (r.failed()) return;
  if (key.empty()) return r.FailAt("Key", "missing (every line names its stat)");
  Key = StatKey(key);
  // Values is read at tier - 1, so a row with three or five entries is refused, not padded or cut.
  if (Values.size() != kTiers) return r.FailAt("Values", fmt::format("needs {} entries, one per tier, found {}", kTiers, Values.size()));
  if (LevelUpValues.size() != kTiers)
    return r.FailAt("LevelUpValues", fmt::format("needs {} entries, one per tier, found {}", kTiers, LevelUpValues.size()));
}

void EquipStatLines::Read(DataReader& r) {
  r.Field("Lines", Lines);
  if (r.failed()) return;
  // A ring rolls two different lines.
  if (Lines.size() < 2) return r.FailAt("Lines", fmt::format("needs at least 2 lines, found {}", Lines.size()));
  for (size_t i = 0; i < Lines.size(); ++i) {
    // Each row is compared with the earlier ones only, so j is the first use in the message.
    for (size_t j = 0; j < i; ++j) {
      if (Lines[j].Key == Lines[i].Key)
        return r.FailAt("Lines", fmt::format("'{}' is listed twice (entries {} and {})", Lines[i].Key.str(), j, i));
    }
  }
}

int EquipStatLines::RowOf(StatKey key) const {
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].Key == key) return static_cast<int>(i);
  }
  return -1;
}

engine::Result<EquipStatLines> EquipStatLines::LoadFromAsset(const nlohmann::json& json) {
  return ReadDataDocument<EquipStatLines>(json, Path() + ".json");
}
