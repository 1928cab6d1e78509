/*
 * Builds the equipment cell in code and paints it from an owned piece. Create goes through
 * NewCell, which makes the root, adds the component and lets BuildFrame add the parts that derived
 * cells share. ItemSetData then stores the piece and the callback, and InitData looks up the
 * piece's card and sets icon, name and tier colour. Start paints the stored piece once more. Cells
 * are meant to be refilled, so the fill methods also undo what an earlier empty fill switched off.
 */
#include "meta/UIEquipItemBase.h"

#include <algorithm>
#include <utility>

#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/UITexts.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/UISFX.h"
#include "meta/MenuLayout.h"
#include "meta/MetaWidgets.h"
#include "run/RewardCell.h"
#include "run/UIArea.h"

using menu_layout::Label;

void UIEquipItemBase::BuildFrame(UIEquipItemBase& cell, engine::GameObject& root) {
  engine::UIImage* back = root.GetComponent<engine::UIImage>();
  if (!back) back = &root.AddComponent<engine::UIImage>();
  cell.m_BackImage = back;
  // The handler reaches the cell through a Ref and checks it, so a click that arrives after the
  // cell is gone does nothing.
  root.AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Lambda(
      &cell, &cell, [weak = engine::Ref<UIEquipItemBase>(&cell)] {
        if (UIEquipItemBase* c = weak.get()) c->Clicked();
      }, &cell);
  engine::RectTransform& icon = ui::Area(root.transform(), "Icon", {0.15f, 0.3f}, {0.85f, 0.9f});
  cell.Icon = &icon.gameObject().AddComponent<engine::UIImage>();
  // The root's image stays the target for taps, because the button sits on the root.
  cell.Icon->SetRaycastTarget(false);
  cell.ItemName = &metaui::ShrinkToFit(Label(root.transform(), "ItemName", {0.f, 0.f}, {1.f, 0.28f}, 18.f));
}

engine::GameObject& UIEquipItemBase::NewRoot(engine::Transform& parent, std::string name) {
  engine::RectTransform& root = engine::RectTransform::Create(std::move(name), &parent);
  // Both anchors are the same point, so the size delta below is the cell's full size, 110 x 130,
  // whatever the parent measures.
  root.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  root.SetSizeDelta({110.f, 130.f});
  root.gameObject().AddComponent<engine::UIImage>();
  return root.gameObject();
}

// Adds the level text, upgrade mark and selection frame to the shared frame. A derived cell made
// through NewCell alone lacks these three, which is why their setters check for null. The cell
// ends hidden, and ItemSetData or SetNullData shows it.
UIEquipItemBase& UIEquipItemBase::Create(engine::Transform& parent, std::string name) {
  UIEquipItemBase& cell = NewCell<UIEquipItemBase>(parent, std::move(name));
  engine::RectTransform& root = *cell.gameObject().GetComponent<engine::RectTransform>();
  cell.LevelUpText = &Label(root.transform(), "LevelUpText", {0.05f, 0.72f}, {0.95f, 0.98f}, 18.f,
                               engine::TextAnchor::UpperLeft);
  engine::RectTransform& mark = ui::Area(root.transform(), "AnimLevelUp", {0.72f, 0.72f}, {0.98f, 0.98f});
  mark.gameObject().AddComponent<engine::UIImage>().SetColor({0.3f, 0.95f, 0.35f, 1.f});
  mark.gameObject().GetComponent<engine::UIImage>()->SetRaycastTarget(false);
  cell.AnimLevelUp = &mark.gameObject();
  mark.gameObject().SetActive(false);
  // The selection frame: a bright band under the cell's name.
  engine::RectTransform& frame = ui::Area(root.transform(), "SelectItem", {0.f, 0.f}, {1.f, 0.06f});
  frame.gameObject().AddComponent<engine::UIImage>().SetColor({1.f, 0.85f, 0.2f, 1.f});
  frame.gameObject().GetComponent<engine::UIImage>()->SetRaycastTarget(false);
  cell.SelectItem = &frame.gameObject();
  frame.gameObject().SetActive(false);
  root.gameObject().SetActive(false);
  return cell;
}

void UIEquipItemBase::Awake() {
  if (!m_BackImage) m_BackImage = gameObject().GetComponent<engine::UIImage>();
}

// With no piece stored yet InitData returns at once, so an unfilled cell keeps its look.
void UIEquipItemBase::Start() { InitData(piece_); }

void UIEquipItemBase::Clicked() {
  if (onClick_) onClick_(*this);
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

void UIEquipItemBase::ItemSetData(std::shared_ptr<EquipData> piece, Click onClick) {
  gameObject().SetActive(true);
  // An earlier SetNullData may have switched the icon's object off, so a reused cell has to turn
  // it on again.
  if (Icon) Icon->gameObject().SetActive(true);
  piece_ = std::move(piece);
  onClick_ = std::move(onClick);
  if (!piece_) {
    // This also drops the callback stored just above, so an empty cell plays the click sound but
    // reports nothing.
    SetNullData();
    return;
  }
  InitData(piece_);
  SetLevelUp();
}

void UIEquipItemBase::InitData(const std::shared_ptr<EquipData>& piece) {
  if (!piece) return;
  const GameData* data = GameData::Instance();
  const EquipCard* card = data ? data->GetCardByNumber(piece->CardNumber) : nullptr;
  if (!card) {
    engine::log::Warn("equipment cell {}: piece {} names no card ({})", gameObject().name(), piece->Id, piece->CardNumber);
    return;
  }
  // Tiers count from 1, while the name colour and SetBackImage take an index from 0. Tier 3
  // therefore passes 2 to both.
  const int tier = card->Level();
  // The equipment card's own icon on its tier's background.
  if (Icon) {
    Icon->SetSprite(RewardCell::IconOf(RewardKind::Equip, {}, card->CardNumber));
    Icon->SetColor(engine::Color::White());
  }
  if (ItemName) {
    // Without a numeral the name stands alone, so no trailing space is left behind it.
    const std::string numeral(UITexts::TierNumeral(tier));
    ItemName->SetText(numeral.empty() ? GameUtils::Localize(card->ItemName)
                                      : GameUtils::Localize(card->ItemName) + " " + numeral);
    ItemName->SetColor(data->GetLevelColor(tier - 1, 1.f));
  }
  SetBackImage(tier - 1);
  SetLevelUp();
}

void UIEquipItemBase::SetNullData() {
  gameObject().SetActive(true);
  onClick_ = nullptr;
  if (Icon) Icon->gameObject().SetActive(false);
  if (LevelUpText) LevelUpText->SetText("");
  if (ItemName) ItemName->SetText("");
  SetBackImage(0);
}

// Uses the stored piece_, not InitData's argument, so the level can be rewritten alone after it
// changes.
void UIEquipItemBase::SetLevelUp() {
  if (LevelUpText && piece_) LevelUpText->SetText("Lv" + std::to_string(piece_->Level));
}

void UIEquipItemBase::SetSelect(bool on) {
  if (SelectItem) SelectItem->SetActive(on);
}

void UIEquipItemBase::SetAnimLevelUp(bool on) {
  if (AnimLevelUp) AnimLevelUp->SetActive(on);
}

void UIEquipItemBase::SetBackImage(int index) {
  // The clamp keeps the index in 0 to 3, and adding 1 gives the tier: -1 shows tier 1, 2 shows
  // tier 3, and 7 shows tier 4.
  if (m_BackImage) m_BackImage->SetColor(RewardCell::TierColor(std::clamp(index, 0, 3) + 1));
}
