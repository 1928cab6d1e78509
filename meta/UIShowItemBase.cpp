#include "meta/UIShowItemBase.h"

#include <algorithm>
#include <utility>

#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/UITexts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

Color NameColor(int tier) {
  const GameData* data = GameData::Instance();
  return data ? data->GetLevelColor(tier, 1.f) : Color::White();
}

}  // namespace

UIShowItemBase& UIShowItemBase::Create(engine::Transform& parent, std::string name) {
  engine::RectTransform& root = engine::RectTransform::Create(std::move(name), &parent);
  root.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  root.SetSizeDelta({110.f, 130.f});
  UIShowItemBase& cell = root.gameObject().AddComponent<UIShowItemBase>();
  cell.Back = &root.gameObject().AddComponent<engine::UIImage>();
  root.gameObject().AddComponent<engine::Button>().onClick() +=
      engine::Event<>::DelegateType::Bind<&UIShowItemBase::Clicked>(&cell);
  engine::RectTransform& icon = ui::Area(root.transform(), "Icon", {0.15f, 0.3f}, {0.85f, 0.9f});
  cell.Icon = &icon.gameObject().AddComponent<engine::UIImage>();
  cell.Icon->SetRaycastTarget(false);
  engine::RectTransform& label = ui::Area(root.transform(), "ItemName", {0.f, 0.f}, {1.f, 0.28f});
  cell.ItemName = &label.gameObject().AddComponent<engine::Text>();
  cell.ItemName->SetFontSize(18.f);
  cell.ItemName->SetAlignment(engine::TextAnchor::MiddleCenter);
  cell.ItemName->SetRaycastTarget(false);
  root.gameObject().SetActive(false);
  return cell;
}

void UIShowItemBase::ShowTier(int tier) {
  if (Back) Back->SetColor(RewardCell::TierColor(tier + 1));
  if (ItemName) ItemName->SetColor(NameColor(tier));
}

void UIShowItemBase::SetData(RewardKind kind, int value, Click onClick) {
  ItemType = kind;
  Value = value;
  Equip = nullptr;
  gameObject().SetActive(true);
  if (Icon) Icon->gameObject().SetActive(true);
  OnClick = std::move(onClick);
  if (kind == RewardKind::Golds || kind == RewardKind::Diamond) {
    const bool gold = kind == RewardKind::Golds;
    if (ItemName)
      ItemName->SetText(GameUtils::Localize(gold ? "Txt_UI_Golds" : "Txt_Pass_Diamond") + " X" + std::to_string(value));
    if (Icon) Icon->SetColor(gold ? Color{1.f, 0.82f, 0.2f, 1.f} : Color{0.4f, 0.85f, 1.f, 1.f});
    ShowTier(gold ? 0 : 1);
    return;
  }
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(value) : nullptr;
  if (!card) {
    engine::log::Warn("reward cell: no card has the number {} ({}); the cell shows nothing new", value, EnumName(kind));
    return;
  }
  if (Icon) Icon->SetColor(Color{0.85f, 0.85f, 0.85f, 1.f});
  if (ItemName) {
    const std::string numeral(UITexts::TierNumeral(card->Level()));
    ItemName->SetText(numeral.empty() ? GameUtils::Localize(card->ItemName)
                                      : GameUtils::Localize(card->ItemName) + " " + numeral);
  }
  ShowTier(card->Level() - 1);
}

void UIShowItemBase::ItemSetData(std::shared_ptr<EquipData> piece, Click onClick) {
  const int number = piece ? piece->CardNumber : 0;
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(number) : nullptr;
  SetData(card && card->AsWeapon() ? RewardKind::Weapon : RewardKind::Equip, number, std::move(onClick));
  Equip = std::move(piece);
}
