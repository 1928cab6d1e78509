/*
 * Builds and refreshes a strip of weapon cells. Create lays the cells out and stores them in Items
 * in slot order, so an index into Items is also the slot number and the index into the run's
 * weapons. UpdateWeaponList then puts each cell in one of three states, handing the slots the
 * player lacks to DisableSlot. Cells are reused between refreshes, so each state has to undo what
 * another may have left on the icon: its activity, colour and touch flag.
 */
#include "run/UIWeaponList.h"

#include <string>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"
#include "data/ItemService.h"
#include "data/UIItemBase.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "run/UIArea.h"

UIWeaponList& UIWeaponList::Create(engine::Transform& parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
  engine::RectTransform& strip = ui::Area(parent, "UIWeaponList", anchorMin, anchorMax);
  UIWeaponList& list = strip.gameObject().AddComponent<UIWeaponList>();
  // With six cells a step is about 0.1667 of the strip and the gap about 0.0167, split between
  // both sides: cell 0 spans 0.0083 to 0.1583 and cell 1 starts at 0.175.
  constexpr float kStep = 1.f / kCells, kGap = 0.1f * kStep;
  for (int i = 0; i < kCells; ++i) {
    const float x0 = kStep * static_cast<float>(i) + kGap / 2.f;
    const std::string name = "Item" + std::to_string(i);
    engine::RectTransform& rt = ui::Area(strip.transform(), name.c_str(), {x0, 0.f}, {x0 + kStep - kGap, 1.f});
    // Only the icon takes touches: a crossed-out cell turns it off.
    rt.gameObject().AddComponent<engine::UIImage>().SetRaycastTarget(false);
    UIItemBase& cell = rt.gameObject().AddComponent<UIItemBase>();
    engine::UIImage& icon = ui::Area(rt.transform(), "Icon", {0.1f, 0.1f}, {0.9f, 0.9f}).gameObject().AddComponent<engine::UIImage>();
    cell.Icon = &icon;
    engine::Text& level = ui::Area(rt.transform(), "Level", {0.f, 0.f}, {1.f, 0.35f}).gameObject().AddComponent<engine::Text>();
    level.SetFontSize(16.f);
    level.SetColor(engine::Color::White());
    level.SetAlignment(engine::TextAnchor::LowerLeft);
    level.SetRaycastTarget(false);
    cell.LevelUpText = &level;
    list.Items.push_back(&cell);
  }
  return list;
}

void UIWeaponList::UpdateWeaponList() {
  const PlayerRunData* run = PlayerRunData::Mine();
  if (!run) {
    engine::log::Warn("weapon strip: no local run data; the strip is left as it is");
    return;
  }
  // With 4 slots and 2 weapons, cells 0 and 1 show weapons, 2 and 3 are free, and 4 and 5 are
  // crossed out.
  const int slots = GameUtils::GetValue(run->Stats, RunStats::WeaponSlot);
  if (slots < 1) return;
  for (size_t i = 0; i < Items.size(); ++i) {
    UIItemBase* cell = Items[i];
    if (!cell) continue;
    // Undoes the tint and the touch block of an earlier DisableSlot; without this a slot gained
    // later would stay red and dead to touches.
    if (cell->Icon) {
      cell->Icon->SetRaycastTarget(true);
      cell->Icon->SetColor(engine::Color::White());
    }
    // Weapons are tested before the slot count, so a weapon held beyond that count is still shown,
    // not crossed out.
    if (i < run->Weapons.size()) {
      WeaponCard* weapon = run->Weapons[i];
      if (cell->Icon) cell->Icon->gameObject().SetActive(true);
      // The list is found from the cell (its cells live under it): a callback that holds nothing
      // is set again on every refresh without a heap call.
      cell->ItemSetData(weapon, [](UIItemBase& item) {
        UIWeaponList* list = item.gameObject().GetComponentInParent<UIWeaponList>();
        if (list && list->onWeapon) list->onWeapon(item.propertyBase());
      });
      cell->InitData(weapon);
    } else if (static_cast<int>(i) < slots) {
      // Clears the card and callback of a weapon shown here before; hiding the icon also makes
      // TakesTouches answer false.
      cell->ItemSetData(nullptr, nullptr);
      if (cell->Icon) cell->Icon->gameObject().SetActive(false);
      if (cell->LevelUpText) cell->LevelUpText->SetText("");
      cell->SetBackImage(0);
    } else {
      DisableSlot(static_cast<int>(i));
    }
  }
}

void UIWeaponList::DisableSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(Items.size()) || !Items[static_cast<size_t>(slot)]) {
    engine::log::Error("weapon strip: there is no cell {} to cross out", slot);
    return;
  }
  UIItemBase& cell = *Items[static_cast<size_t>(slot)];
  cell.ItemSetData(nullptr, nullptr);
  if (engine::UIImage* icon = cell.Icon) {
    // The cell may have been free at the last refresh, which left its icon inactive.
    icon->gameObject().SetActive(true);
    const ItemService* items = ItemService::Instance();
    // Without the cross art the cell is drawn in the crossed-out colour.
    icon->SetSprite(items && !items->ForkSprite.empty() ? engine::SpriteLibrary::Find(items->ForkSprite) : nullptr);
    icon->SetColor(kCrossed);
    icon->SetRaycastTarget(false);
  }
  if (cell.LevelUpText) cell.LevelUpText->SetText("");
  cell.SetBackImage(0);
}

// Reads the icon's live state, so a cell under an inactive parent answers false too.
bool UIWeaponList::TakesTouches(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(Items.size()) || !Items[static_cast<size_t>(slot)]) return false;
  const engine::UIImage* icon = Items[static_cast<size_t>(slot)]->Icon;
  return icon && icon->gameObject().activeInHierarchy() && icon->raycastTarget();
}
