#pragma once
// One debris offer of the lobby store: the weapon's tier, icon and name, "x<amount>", the price
// with its currency, a discount badge below full price, and the buy button or the sold mark.
// Pressing buy asks the store's rules (ShopModel::BuyOffer) and, once the offer is granted, marks
// it sold and hands the rewards to the bought callback; a refusal shows its toast.
#include <functional>
#include <vector>

#include "data/RewardEntry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "meta/ShopModel.h"

class UIStoreItem : public engine::Component {
 public:
  using Bought = std::function<void(const StoreGoods&, const std::vector<RewardEntry>&)>;

  // A hidden slot under `parent` filling the area between the anchor corners.
  static UIStoreItem& Create(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max);

  engine::Ref<engine::UIImage> ImgIconBg;
  engine::Ref<engine::UIImage> ImgIcon;
  engine::Ref<engine::Text> TxtName;
  engine::Ref<engine::Text> TxtNum;
  engine::Ref<engine::UIImage> ImgCurrencyIcon;
  engine::Ref<engine::Text> TxtCost;
  engine::Ref<engine::GameObject> Discount;
  engine::Ref<engine::Text> TxtDiscount;
  engine::Ref<engine::GameObject> BuyBtn;
  engine::Ref<engine::Text> TxtSelled;

  StoreGoods itemData;
  int Slot = 0;
  Bought OnBought;

  void SetData(int slot, const StoreGoods& goods, Bought bought);
  void OnClickBuy();

 private:
  void ShowSold(bool sold);
};
