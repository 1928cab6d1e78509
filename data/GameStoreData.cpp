#include "data/GameStoreData.h"

#include "data/DataReader.h"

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
  return ReadDataDocument<GameStoreData>(json, Path() + ".json");
}
