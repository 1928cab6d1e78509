/*
 * Fills a reward cell from a currency, a card number or an owned piece. SetData draws all of
 * these, and InitData uses it for a piece and then restores what SetData cleared. A click goes to
 * this class's own callback when one is set, otherwise to the equipment cell's; each ItemSetData
 * overload leaves just one of the two in use.
 */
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
  UIShowItemBase& cell = NewCell<UIShowItemBase>(parent, std::move(name));
  cell.gameObject().SetActive(false);
  return cell;
}

void UIShowItemBase::ShowTier(int tier) {
  // Tiers count from 0 here and in NameColor, while TierColor counts from 1. A card of level 3
  // arrives as tier 2, so the background uses 3 and the name colour 2.
  if (m_BackImage) m_BackImage->SetColor(RewardCell::TierColor(tier + 1));
  if (ItemName) ItemName->SetColor(NameColor(tier));
}

void UIShowItemBase::SetData(RewardKind kind, int value, Click onClick) {
  ItemType = kind;
  Value = value;
  // A cell may be reused, so the previous piece is forgotten; otherwise a click on a currency
  // could still lead to it.
  Equip = nullptr;
  piece_ = nullptr;
  gameObject().SetActive(true);
  if (Icon) Icon->gameObject().SetActive(true);
  OnClick = std::move(onClick);
  // For these two kinds the value is an amount; for all others it is a card number.
  if (kind == RewardKind::Golds || kind == RewardKind::Diamond) {
    const bool gold = kind == RewardKind::Golds;
    if (ItemName)
      ItemName->SetText(GameUtils::Localize(gold ? "Txt_UI_Golds" : "Txt_Pass_Diamond") + " X" + std::to_string(value));
    if (Icon) {
      Icon->SetSprite(RewardCell::IconOf(kind));
      Icon->SetColor(Color::White());
    }
    ShowTier(gold ? 0 : 1);
    return;
  }
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(value) : nullptr;
  // The kind, value and click callback are already set at this point, but the icon, name and tier
  // colours stay as they were.
  if (!card) {
    engine::log::Warn("reward cell: no card has the number {} ({}); the cell shows nothing new", value, EnumName(kind));
    return;
  }
  if (Icon) {
    Icon->SetSprite(RewardCell::IconOf(kind, card->ItemName, value));
    Icon->SetColor(Color::White());
  }
  if (ItemName) {
    // A card whose level has no numeral shows its name alone, without a trailing space.
    const std::string numeral(UITexts::TierNumeral(card->Level()));
    ItemName->SetText(numeral.empty() ? GameUtils::Localize(card->ItemName)
                                      : GameUtils::Localize(card->ItemName) + " " + numeral);
  }
  ShowTier(card->Level() - 1);
}

void UIShowItemBase::ItemSetData(std::shared_ptr<EquipData> piece, Click onClick) {
  // The base class gets no callback, because the click is to go through OnClick with this cell's
  // own type.
  UIEquipItemBase::ItemSetData(piece, nullptr);
  OnClick = std::move(onClick);
  Equip = std::move(piece);
}

void UIShowItemBase::ItemSetData(std::shared_ptr<EquipData> piece, UIEquipItemBase::Click onClick) {
  UIEquipItemBase::ItemSetData(piece, std::move(onClick));
  // Clearing OnClick makes Clicked() fall back to the base class, which holds the callback given
  // here.
  OnClick = nullptr;
  Equip = std::move(piece);
}

void UIShowItemBase::InitData(const std::shared_ptr<EquipData>& piece) {
  if (!piece) return;
  // The argument is a reference and may refer to piece_ itself, which SetData resets. The copy
  // keeps the piece alive through that call.
  const std::shared_ptr<EquipData> held = piece;  // SetData forgets the cell's piece
  const std::shared_ptr<EquipData> equip = Equip;
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(held->CardNumber) : nullptr;
  // A piece without a known card is passed as Equip, and SetData then logs the missing number.
  // OnClick is copied into the parameter, so the cell keeps its callback.
  SetData(card && card->AsWeapon() ? RewardKind::Weapon : RewardKind::Equip, held->CardNumber, OnClick);
  // Put back after SetData, which cleared both fields.
  piece_ = held;
  Equip = equip;
}
