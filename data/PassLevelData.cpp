/*
 * Reads the pass level rewards from their JSON document, filters them and pays out a level's
 * rewards. LoadFromAsset parses the document and then calls DropBadRows, so a loaded row has at
 * least one reward, each with a kind and a positive value. Granting goes through ItemData::grant,
 * which has to be installed beforehand.
 */
#include "data/PassLevelData.h"

#include <algorithm>

#include "data/DataReader.h"
#include "engine/core/Log.h"

void ItemData::Read(DataReader& r) {
  r.Field("ItemCardType", ItemCardType);
  r.Field("Value", Value);
}

void PassLevelItemData::Read(DataReader& r) {
  r.Field("BigLevel", BigLevel);
  r.Field("Level", Level);
  r.Field("Datas", Datas);
}

std::vector<GoodsEntry> PassLevelItemData::GrantAll() const {
  std::vector<GoodsEntry> out;
  if (!ItemData::grant) {
    engine::log::Error("Pass level {} rewards cannot be granted: no reward handler is installed", Level);
    return out;
  }
  out.reserve(Datas.size());
  for (const ItemData& d : Datas) out.push_back(ItemData::grant(d));
  return out;
}

void PassLevelData::Read(DataReader& r) { r.Field("LevelData", LevelData); }

engine::Result<PassLevelData> PassLevelData::LoadFromAsset(const nlohmann::json& json) {
  engine::Result<PassLevelData> read = ReadDataDocument<PassLevelData>(json, Path() + ".json");
  // The filter runs only on a successful read; a failed result is passed on unchanged.
  if (read) read.value().DropBadRows();
  return read;
}

void PassLevelData::DropBadRows() {
  size_t index = 0;
  std::erase_if(LevelData, [&index](const PassLevelItemData& row) {
    const bool bad = row.BigLevel < 0 || row.Level < 0 || row.Datas.empty() ||
                     std::ranges::any_of(row.Datas, [](const ItemData& d) { return d.ItemCardType == RewardKind::None || d.Value <= 0; });
    if (bad)
      engine::log::Error("{}.json: reward {} (difficulty {}, level {}) needs a progress and rewards of a kind and a "
                         "positive value; it is left out",
                         Path(), index, row.BigLevel, row.Level);
    // Counts kept and dropped rows alike, so the logged number is the row's position in the
    // document: with rows 0 and 2 bad, the log names 0 and 2. It is captured by reference because
    // the algorithm may copy the predicate.
    ++index;
    return bad;
  });
}
