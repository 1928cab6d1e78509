/*
 * Builds one offer cell from panels and labels, fills it from a StoreGoods and sells it on a
 * press. Create wires the widgets once; SetData then supplies the slot, the goods and the
 * callback, and can run again to give the cell another offer. OnClickBuy works on the slot and the
 * copy of the goods that SetData stored. ShowSold ends both paths, since the buy button and the
 * sold mark take the same place.
 */
#include "meta/UIStoreItem.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "data/GameData.h"
#include "data/WeaponCard.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"
#include "framework/UISFX.h"
#include "meta/MetaWidgets.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr Color kGold{1.f, 0.82f, 0.2f, 1.f};
constexpr Color kBuy{0.15f, 0.62f, 0.36f, 1.f};

}  // namespace

UIStoreItem& UIStoreItem::Create(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max) {
  engine::GameObject& root = metaui::Panel(parent, name, min, max, RewardCell::TierColor(1));
  UIStoreItem& item = root.AddComponent<UIStoreItem>();
  engine::Transform& t = root.transform();
  item.ImgIconBg = root.GetComponent<engine::UIImage>();
  item.ImgIcon = metaui::Panel(t, "ImgIcon", {0.25f, 0.62f}, {0.65f, 0.9f}, {0.85f, 0.85f, 0.85f, 1.f}).GetComponent<engine::UIImage>();
  item.TxtName = &metaui::Label(t, "TxtName", {0.02f, 0.45f}, {0.98f, 0.61f}, 18.f);
  item.TxtNum = &metaui::Label(t, "TxtNum", {0.6f, 0.6f}, {0.98f, 0.76f}, 18.f);
  item.ImgCurrencyIcon = metaui::Panel(t, "ImgCurrencyIcon", {0.1f, 0.3f}, {0.26f, 0.42f}, kGold).GetComponent<engine::UIImage>();
  item.TxtCost = &metaui::Label(t, "TxtCost", {0.28f, 0.28f}, {0.9f, 0.44f}, 20.f);
  engine::GameObject& badge = metaui::Panel(t, "Discount", {0.f, 0.84f}, {0.42f, 1.f}, {0.86f, 0.22f, 0.2f, 1.f});
  item.Discount = &badge;
  item.TxtDiscount = &metaui::Label(badge.transform(), "TxtDiscount", {0.f, 0.f}, {1.f, 1.f}, 16.f);
  // The handler tests this Ref before calling, so a press does nothing once the Ref is empty.
  engine::Ref<UIStoreItem> weak(&item);
  item.BuyBtn = &metaui::Button(t, "BuyBtn", {0.1f, 0.04f}, {0.9f, 0.26f}, kBuy, GameUtils::Localize("Txt_MenuShop_Buy"), [weak] {
    if (weak) weak->OnClickBuy();
  });
  // Same corners as BuyBtn: the two would overlap if ShowSold did not keep exactly one of them
  // active.
  item.TxtSelled = &metaui::Label(t, "TxtSelled", {0.1f, 0.04f}, {0.9f, 0.26f}, 20.f, {0.7f, 0.7f, 0.7f, 1.f});
  item.TxtSelled->SetText(GameUtils::Localize("Txt_MenuShop_SoldOut"));
  root.SetActive(false);
  return item;
}

void UIStoreItem::SetData(int slot, const StoreGoods& goods, Bought bought) {
  Slot = slot;
  itemData = goods;
  OnBought = std::move(bought);
  // Goods without a name mean an empty slot. The fields above are replaced first, so a hidden cell
  // keeps no earlier offer or callback.
  gameObject().SetActive(!goods.Name.empty());
  if (goods.Name.empty()) return;
  const GameData* data = GameData::Instance();
  // Null without a database or for an unknown name; the goods' own name is then localised in place
  // of the weapon's.
  const WeaponCard* weapon = data ? data->GetWeaponByName(goods.Name) : nullptr;
  if (TxtName) TxtName->SetText(GameUtils::Localize(weapon ? weapon->ItemName : goods.Name));
  if (ImgIconBg) ImgIconBg->SetColor(RewardCell::TierColor(goods.Rarity));
  if (TxtNum) TxtNum->SetText(fmt::format("x{}", goods.Amount));
  if (ImgIcon) {
    ImgIcon->SetSprite(RewardCell::IconOf(RewardKind::WeaponDebris, weapon ? weapon->ItemName : std::string()));
    ImgIcon->SetColor(engine::Color::White());
  }
  if (ImgCurrencyIcon) {
    // Currency 1 shows the diamond, and any other value shows gold.
    ImgCurrencyIcon->SetSprite(RewardCell::IconOf(goods.Currency == 1 ? RewardKind::Diamond : RewardKind::Golds));
    ImgCurrencyIcon->SetColor(engine::Color::White());
  }
  // 10 stands for full price and hides the badge; 8 shows it as "8" plus the localised suffix.
  if (Discount) Discount->SetActive(goods.Discount < 10);
  if (TxtDiscount) TxtDiscount->SetText(std::to_string(goods.Discount) + GameUtils::Localize("Txt_BackpackGameUI_discount"));
  if (TxtCost) TxtCost->SetText(std::to_string(goods.Price));
  ShowSold(goods.Sold);
}

void UIStoreItem::ShowSold(bool sold) {
  if (BuyBtn) BuyBtn->SetActive(!sold);
  if (TxtSelled) TxtSelled->gameObject().SetActive(sold);
}

void UIStoreItem::OnClickBuy() {
  ShopResult result = ShopModel::BuyOffer(Slot, itemData);
  if (!result) {
    if (UIManagers* menus = UIManagers::Instance())
      menus->ShowToast(ToastKind::Tips4, GameUtils::Localize(ShopModel::RefusalText(result.refusal)), 3.f);
    // The store already counts this offer as sold, so the cell's copy was stale and is brought in
    // line.
    if (result.refusal == ShopRefusal::Sold) {
      itemData.Sold = true;
      ShowSold(true);
    }
    return;
  }
  // Set before the callback, which therefore receives goods already marked sold.
  itemData.Sold = true;
  ShowSold(true);
  if (OnBought) OnBought(itemData, result.rewards);
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}
