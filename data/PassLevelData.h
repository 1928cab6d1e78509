#pragma once
// The rewards of the pass levels ("Singletons/PassLevelData").
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "data/RewardKind.h"
#include "engine/services/Result.h"
#include "framework/SignletonsDataBase.h"

class DataReader;
struct EquipData;

// One reward: an amount for currencies, a card number for equipment.
struct ItemData {
  RewardKind ItemCardType = RewardKind::None;
  int Value = 0;
  void Read(DataReader& r);

  // Grants one reward and tells what was given; the meta-game installs it.
  static inline std::function<struct GoodsEntry(const ItemData&)> grant;
};

// What one granted reward gave.
struct GoodsEntry {
  RewardKind Kind = RewardKind::None;
  int Value = 0;
  std::shared_ptr<EquipData> Equip;
};

struct PassLevelItemData {
  int BigLevel = 0;
  int Level = 0;
  std::vector<ItemData> Datas;
  void Read(DataReader& r);

  // Grants every reward in order; an entry per reward granted (none while no grant is installed).
  std::vector<GoodsEntry> GrantAll() const;
};

class PassLevelData : public SignletonsDataBase<PassLevelData> {
 public:
  std::vector<PassLevelItemData> LevelData;
  void Read(DataReader& r);
  static engine::Result<PassLevelData> LoadFromAsset(const nlohmann::json& json);
  // Leaves out, each with a log line, a reward with a negative difficulty or level, without
  // rewards, or with a reward of no kind or a value of 0 or less.
  void DropBadRows();
};
