/*
 * Builds a weapon cell in code and draws it from a WeaponCard. Create makes a hidden cell;
 * ItemSetData shows it, stores the card and the callbacks, and hands over to InitData, which
 * redraws everything that depends on the card. A click on the cell toggles a small menu whose
 * buttons open the upgrade page or ask the owner, through onDeploy, to deploy or withdraw the
 * weapon. The cell changes no deployment itself, so it has to be given its data again to show the
 * result.
 */
#include "meta/UIEquipItem.h"

#include <algorithm>
#include <optional>
#include <string>

#include "data/ItemService.h"
#include "data/WeaponCard.h"
#include "data/SaveManager.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ButtonClickSound.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"
#include "framework/UISFX.h"
#include "meta/MetaWidgets.h"
#include "meta/UIEquipLvUpInfo.h"
#include "meta/WeaponUpgrade.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

// The click handler is a template argument, so one helper serves the three menu buttons. The image
// takes the pointer while its label lets it through, which makes the whole box clickable.
template <auto Action>
void ButtonAt(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max, Color color,
              const char* term, UIEquipItem& cell) {
  engine::UIImage& image = UIEquipItem::Box(parent, name, min, max, color, true);
  image.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<Action>(&cell);
  image.gameObject().AddComponent<ButtonClickSound>();
  UIEquipItem::Label(image.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 18.f).SetText(GameUtils::Localize(term));
}

// Multiplies channel by channel, alpha included, so a white tint leaves the colour as it was.
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Finds a button by its object name. The names have to match those given in Create; after a rename
// on one side the result is null and InitData silently skips the button.
engine::Button* ButtonOf(const engine::GameObject* menu, const char* name) {
  if (!menu) return nullptr;
  engine::Transform* t = menu->transform().Find(name);
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

engine::Text& UIEquipItem::Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                 float size, engine::TextAnchor anchor) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(Color::White());
  text.SetAlignment(anchor);
  text.SetRaycastTarget(false);
  return text;
}

// The raycast flag decides whether the image takes the pointer. The menu and its buttons pass
// true; plain decoration should not, or it would catch clicks meant for the cell.
engine::UIImage& UIEquipItem::Box(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                                  Color color, bool raycast) {
  engine::UIImage& image = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::UIImage>();
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

UIEquipItem& UIEquipItem::Create(engine::Transform& parent, const char* name) {
  engine::RectTransform& rt = engine::RectTransform::Create(name, &parent);
  rt.SetSizeDelta({kWidth, kHeight});
  engine::GameObject& object = rt.gameObject();
  engine::UIImage& back = object.AddComponent<engine::UIImage>();
  back.SetColor(kRarityColours[0]);
  UIEquipItem& cell = object.AddComponent<UIEquipItem>();
  cell.m_BackImage = &back;
  object.AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<&UIEquipItem::OnClickItem>(&cell);
  engine::Transform& root = rt.transform();
  cell.CellIcon = &Box(root, "CellIcon", {0.08f, 0.36f}, {0.92f, 0.86f}, {0.f, 0.f, 0.f, 0.25f});
  cell.Icon = &Box(cell.CellIcon->transform(), "Icon", {0.1f, 0.05f}, {0.9f, 0.95f}, Color::White());
  cell.ItemName = &metaui::ShrinkToFit(Label(root, "ItemName", {0.f, 0.86f}, {1.f, 1.f}, 16.f));
  cell.LevelText = &Label(root, "LevelText", {0.04f, 0.74f}, {0.6f, 0.86f}, 16.f, engine::TextAnchor::MiddleLeft);

  // StateNormal and StateLocked fill the same bottom strip, and InitData shows one of them at a
  // time.
  engine::RectTransform& normal = ui::Area(root, "StateNormal", {0.f, 0.f}, {1.f, 0.36f});
  cell.StateNormal = &normal.gameObject();
  engine::UIImage& bar = Box(normal.transform(), "PieceProgress", {0.06f, 0.1f}, {0.94f, 0.45f}, {0.1f, 0.1f, 0.12f, 1.f});
  cell.PieceProgress = &bar.gameObject();
  cell.ImgSliderFill = &Box(bar.transform(), "Fill", {0.f, 0.f}, {1.f, 1.f}, kEnough);
  cell.TxtPieceCount = &Label(bar.transform(), "TxtPieceCount", {0.f, 0.f}, {1.f, 1.f}, 16.f);
  cell.ImgPiece = &Box(normal.transform(), "ImgPiece", {0.06f, 0.5f}, {0.22f, 0.95f}, {0.62f, 0.3f, 0.86f, 1.f}).gameObject();
  cell.AnimLevelUp = &Box(normal.transform(), "AnimLevelUp", {0.78f, 0.5f}, {0.94f, 0.95f}, kEnough).gameObject();

  engine::RectTransform& locked = ui::Area(root, "StateLocked", {0.f, 0.f}, {1.f, 0.36f});
  cell.StateLocked = &locked.gameObject();
  Box(locked.transform(), "Band", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f, 0.f, 0.55f});
  cell.TxtUnlockTips = &Label(locked.transform(), "TxtUnlockTips", {0.02f, 0.f}, {0.98f, 1.f}, 14.f);

  // Takes the pointer itself, so a press between the menu's buttons does not fall through to what
  // lies beneath.
  engine::UIImage& select = Box(root, "SelectItem", {0.f, 0.f}, {1.f, 0.7f}, {0.08f, 0.1f, 0.14f, 0.92f}, true);
  cell.SelectItem = &select.gameObject();
  engine::Transform& menu = select.transform();
  ButtonAt<&UIEquipItem::OnClickInfo>(menu, "Button1", {0.08f, 0.55f}, {0.92f, 0.92f}, {0.25f, 0.45f, 0.75f, 1.f},
                                      "Txt_EquipBag_Info", cell);
  // Button2 and Button3 share one rectangle; InitData keeps one active, depending on whether the
  // card is deployed.
  ButtonAt<&UIEquipItem::OnClickTakeOn>(menu, "Button2", {0.08f, 0.08f}, {0.92f, 0.45f}, {0.15f, 0.68f, 0.38f, 1.f},
                                        "Txt_EquipBag_Deploy", cell);
  ButtonAt<&UIEquipItem::OnClickTakeOff>(menu, "Button3", {0.08f, 0.08f}, {0.92f, 0.45f}, {0.7f, 0.32f, 0.25f, 1.f},
                                         "Txt_EquipBag_Withdraw", cell);
  cell.SelectItem->SetActive(false);
  // The cell stays hidden until ItemSetData gives it a card.
  object.SetActive(false);
  return cell;
}

void UIEquipItem::ItemSetData(WeaponCard* card, DeployCallback deploy, ClickCallback click) {
  gameObject().SetActive(true);
  if (Icon) Icon->gameObject().SetActive(true);
  // Stored even when null. InitData then returns at once, so the cell keeps its earlier look while
  // OnClickInfo has no weapon to open.
  data = card;
  onDeploy = std::move(deploy);
  onClick = std::move(click);
  InitData(card);
}

void UIEquipItem::InitData(WeaponCard* card) {
  if (!card) return;
  data = card;
  if (Icon) Icon->SetSprite(engine::SpriteLibrary::Get(card->IconPath));
  if (ItemName) ItemName->SetText(GameUtils::Localize(card->ItemName));
  // Limited to the colours 0 to 3, so a rarity of 5 uses colour 3 instead of reading past them.
  // The sprite lookup below still gets the unclamped value.
  const int rarity = std::clamp(card->Rarity, 0, 3);
  if (m_BackImage) {
    if (const ItemService* items = ItemService::Instance()) {
      // Without its art the back stays a plain rarity colour.
      const std::string& sprite = items->GetTierSprite(true, card->Rarity);
      m_BackImage->SetSprite(sprite.empty() ? nullptr : engine::SpriteLibrary::Find(sprite));
    }
  }
  if (SelectItem) {
    const bool deployed = card->IsEquiped();
    if (engine::Button* b = deployButton()) b->gameObject().SetActive(!deployed);
    if (engine::Button* b = withdrawButton()) b->gameObject().SetActive(deployed);
  }
  const bool locked = card->IsLock();
  if (StateNormal) StateNormal->SetActive(!locked);
  if (StateLocked) StateLocked->SetActive(locked);
  const Color tint = locked ? kLockedTint : Color::White();
  // The rarity colour is multiplied by the tint, so a locked cell still shows its rarity.
  if (m_BackImage) m_BackImage->SetColor(Times(kRarityColours[rarity], tint));
  if (Icon) Icon->SetColor(tint);
  if (locked && TxtUnlockTips)
    TxtUnlockTips->SetText(GameUtils::Localize("Txt_BackpackGameUI_FinishTip", card->UnLockCondition));
  const int level = card->LevelUp();
  if (LevelText) LevelText->SetText("Lv." + std::to_string(level));

  const std::optional<int32_t> need = WeaponUpgrade::NextFragments(*card);
  // No value means there is no further level: the bar is filled with 100 of 100, and both the
  // piece icon and the upgrade mark are hidden.
  if (!need) {
    if (TxtPieceCount) TxtPieceCount->SetText("Max");
    SetPiece(100.f, 100.f);
    if (ImgPiece) ImgPiece->SetActive(false);
    if (AnimLevelUp) AnimLevelUp->SetActive(false);
    return;
  }
  // Fragments are counted under the card's ItemName. Holding 30 of 50 gives "30/50", a bar at 0.6
  // and the kShort colour; 60 of 50 still reads "60/50", but the bar stops at full and turns
  // kEnough.
  const int32_t have = SaveManager::Instance()->GetWeaponDebrisCountByName(card->ItemName);
  if (TxtPieceCount) TxtPieceCount->SetText(std::to_string(have) + "/" + std::to_string(*need));
  SetPiece(static_cast<float>(*need), static_cast<float>(have));
  const bool enough = have >= *need;
  if (ImgSliderFill) ImgSliderFill->SetColor(enough ? kEnough : kShort);
  // The piece icon and the upgrade mark exclude each other: the mark appears once the fragments
  // suffice.
  if (ImgPiece) ImgPiece->SetActive(!enough);
  if (AnimLevelUp) AnimLevelUp->SetActive(enough);
}

void UIEquipItem::SetPiece(float max, float value) {
  PieceMax = max;
  // max must not be negative, because std::clamp needs its lower bound to be no greater than its
  // upper one.
  PieceValue = std::clamp(value, 0.f, max);
  if (!ImgSliderFill) return;
  // The bar is drawn by moving the fill's right anchor: 30 of 50 puts it at 0.6 of the width. A
  // max of 0 gives a full bar and avoids the division.
  if (engine::RectTransform* fill = engine::RectTransform::Find(ImgSliderFill->transform()))
    fill->SetAnchors({0.f, 0.f}, {max > 0.f ? PieceValue / max : 1.f, 1.f});
}

void UIEquipItem::CloseSelectState() {
  if (SelectItem) SelectItem->SetActive(false);
}

bool UIEquipItem::SelectShown() const { return SelectItem && SelectItem->activeSelf(); }

void UIEquipItem::OnClickItem() {
  if (NoPointer) return;
  // Read before onClick, since the owner's callback may close the menus of its cells, this one
  // included. Read afterwards, a second click would find the menu closed and open it again instead
  // of leaving it shut.
  const bool wasShown = SelectShown();
  if (onClick) onClick();
  if (SelectItem) SelectItem->SetActive(!wasShown);
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

void UIEquipItem::OnClickTakeOn() {
  // The menu closes before the callback, so the owner may redraw or reuse the cell without a
  // leftover menu.
  CloseSelectState();
  if (onDeploy) onDeploy(*this, true);
}

void UIEquipItem::OnClickTakeOff() {
  CloseSelectState();
  if (onDeploy) onDeploy(*this, false);
}

void UIEquipItem::OnClickInfo() {
  CloseSelectState();
  // The card is copied out of the field, so the page opens on the weapon that was clicked even if
  // the cell is given another one meanwhile.
  WeaponCard* weapon = data;
  UIManagers* menus = UIManagers::Instance();
  if (!weapon || !menus) return;
  // The cell may be destroyed while the page is open; the Ref lets the upgrade callback notice
  // that and skip the redraw.
  engine::Ref<UIEquipItem> self(this);
  menus->AddOverlayMenu<UIEquipLvUpInfo>(MenuId::UIEquipLvUpInfo, [self, weapon](UIEquipLvUpInfo* page) {
    if (!page) return;
    page->SetData(weapon, [self] {
      if (UIEquipItem* cell = self.get()) cell->OnClickLevelUp();
    });
  });
}

// Redraws from the card the cell holds now, which picks up the new level and fragment count; with
// no card nothing happens.
void UIEquipItem::OnClickLevelUp() { InitData(data); }

// Looked up on each call, not cached, and null when the menu or the button is missing, so callers
// test the result.
engine::Button* UIEquipItem::deployButton() const { return ButtonOf(SelectItem.get(), "Button2"); }
engine::Button* UIEquipItem::withdrawButton() const { return ButtonOf(SelectItem.get(), "Button3"); }
engine::Button* UIEquipItem::infoButton() const { return ButtonOf(SelectItem.get(), "Button1"); }
