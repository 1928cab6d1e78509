#pragma once
// One reward cell of the reward display: the equipment cell's tier background, icon and name. It
// shows a currency (gold, diamonds), the card of a reward by its number, or an owned equipment
// piece, and calls its click callback with itself.
#include <functional>
#include <memory>
#include <string>

#include "data/EquipData.h"
#include "data/PassLevelData.h"
#include "data/RewardKind.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "meta/UIEquipItemBase.h"

namespace engine {
class Transform;
}

class UIShowItemBase : public UIEquipItemBase {
 public:
  using Click = std::function<void(UIShowItemBase&)>;

  // A hidden cell under the parent: background, icon and name.
  static UIShowItemBase& Create(engine::Transform& parent, std::string name);

  RewardKind ItemType = RewardKind::None;
  int Value = 0;
  std::shared_ptr<EquipData> Equip;  // set by ItemSetData only
  Click OnClick;

  // A reward by kind and value: gold and diamonds as currencies, any other kind as the card with
  // the number `value` (nothing more is shown when no card has it).
  void SetData(RewardKind kind, int value, Click onClick);
  // An owned piece: its card's icon, name and tier.
  void ItemSetData(std::shared_ptr<EquipData> piece, Click onClick);
  // The equipment cell's form: the callback hears the cell as an equipment cell.
  void ItemSetData(std::shared_ptr<EquipData> piece, UIEquipItemBase::Click onClick) override;
  // A piece shown as the reward of its card.
  void InitData(const std::shared_ptr<EquipData>& piece) override;
  GoodsEntry GetGoods() const { return GoodsEntry{ItemType, Value, nullptr}; }
  void Clicked() override {
    if (OnClick) OnClick(*this);
    else UIEquipItemBase::Clicked();
  }

 private:
  void ShowTier(int tier);
};
