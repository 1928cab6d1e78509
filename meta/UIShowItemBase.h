#pragma once
// One reward cell of the reward display: a tier background, an icon and a name. It shows a
// currency (gold, diamonds), the card of a reward by its number, or an owned equipment piece, and
// calls its click callback with itself.
#include <functional>
#include <memory>
#include <string>

#include "data/EquipData.h"
#include "data/PassLevelData.h"
#include "data/RewardKind.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
class Transform;
}

class UIShowItemBase : public engine::Component {
 public:
  using Click = std::function<void(UIShowItemBase&)>;

  // A hidden cell under the parent: background, icon and name.
  static UIShowItemBase& Create(engine::Transform& parent, std::string name);

  RewardKind ItemType = RewardKind::None;
  int Value = 0;
  std::shared_ptr<EquipData> Equip;  // set by ItemSetData only
  engine::Ref<engine::UIImage> Back;
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::Text> ItemName;
  Click OnClick;

  // A reward by kind and value: gold and diamonds as currencies, any other kind as the card with
  // the number `value` (nothing more is shown when no card has it).
  void SetData(RewardKind kind, int value, Click onClick);
  // An owned piece: its card's icon, name and tier.
  void ItemSetData(std::shared_ptr<EquipData> piece, Click onClick);
  GoodsEntry GetGoods() const { return GoodsEntry{ItemType, Value, nullptr}; }
  void Clicked() {
    if (OnClick) OnClick(*this);
  }

 private:
  void ShowTier(int tier);
};
