/*
 * Reads the store ratios and pass rows by field name, then drops each pass row whose reward count
 * differs from the first row's, so that a reward index valid in one row is valid in all.
 */
#include "data/GameStoreData.h"

#include "data/DataReader.h"
#include "engine/core/Log.h"

void PassItemData::Read(DataReader& r) {
  r.Field("IconPath", IconPath);
  r.Field("NameOrKey", NameOrKey);
  r.Field("Info", Info);
  r.Field("IsLimit", IsLimit);
  r.Field("ItemCardType", ItemCardType);
  r.Field("Value", Value);
}

void PassData::Read(DataReader& r) {
  r.Field("IsFree", IsFree);
  r.Field("PassItemDatas", PassItemDatas);
}

void GameStoreData::Read(DataReader& r) {
  r.Field("LowToMiddleCurrencyRatio", LowToMiddleCurrencyRatio);
  r.Field("MiddleToHighCurrencyRatio", MiddleToHighCurrencyRatio);
  r.Field("PassMaxEX", PassMaxEX);
  r.Field("PassData", PassData);
}

engine::Result<GameStoreData> GameStoreData::LoadFromAsset(const nlohmann::json& json) {
  engine::Result<GameStoreData> read = ReadDataDocument<GameStoreData>(json, Path() + ".json");
  if (read) read.value().DropUnevenRows();
  return read;
}

void GameStoreData::DropUnevenRows() {
  if (PassData.empty()) return;
  const size_t levels = PassData.front().PassItemDatas.size();
  // Going from the last row down to row 1, an erase moves only rows already checked, and the
  // logged index is still the row's place as read. Row 0 sets the length and stays.
  for (size_t i = PassData.size(); i-- > 1;) {
    if (PassData[i].PassItemDatas.size() == levels) continue;
    engine::log::Error("{}.json: pass row {} has {} rewards, the first row {}; the row is left out", Path(), i,
                       PassData[i].PassItemDatas.size(), levels);
    PassData.erase(PassData.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
