#include "data/PassLevelData.h"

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
  return ReadDataDocument<PassLevelData>(json, Path() + ".json");
}
