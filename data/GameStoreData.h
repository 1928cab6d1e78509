#pragma once
// Store ratios and the rows of the season pass ("Singletons/GameStoreData").
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnumNames.h"
#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;

enum class PassRewardKind { None, ValueKey, Weapon, Character, Prop, Diamond };
template <>
struct EnumNames<PassRewardKind> {
  static constexpr std::array<std::string_view, 6> kNames = {"None", "ValueKey", "Weapon",
                                                             "Character", "Prop", "Diamond"};
};

// One reward of a pass row.
struct PassItemData {
  std::string IconPath;   // without the ".png" ending
  std::string NameOrKey;  // text key of the name; for ValueKey also the profile value it raises
  std::string Info;
  bool IsLimit = false;
  PassRewardKind ItemCardType = PassRewardKind::None;
  int Value = 0;  // amount, card number, or character index
  void Read(DataReader& r);
};

// One row of the pass: item k is the reward of level k + 1.
struct PassData {
  bool IsFree = false;
  std::vector<PassItemData> PassItemDatas;
  void Read(DataReader& r);
};

class GameStoreData : public SignletonsDataBase<GameStoreData> {
 public:
  int LowToMiddleCurrencyRatio = 0;
  int MiddleToHighCurrencyRatio = 0;
  float PassMaxEX = 0.f;
  std::vector<::PassData> PassData;
  void Read(DataReader& r);
  // Every pass row has the first row's number of rewards: a row of another length is left out
  // (logged).
  void DropUnevenRows();
  static engine::Result<GameStoreData> LoadFromAsset(const nlohmann::json& json);
};
