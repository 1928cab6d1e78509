/*
 * Builds and fills the rows that describe a weapon: its target, cooldown, and two rows whose
 * meaning depends on the weapon's class. FillRows is the entry point: it finds the rows under an
 * area by name, creates them on first use, and calls Init on each. Init asks ClassOf for the
 * class, which is worked out from the weapon's effects, and then sets the label, number and icon
 * to suit.
 */
#include "run/UIWeaponInfoItem.h"

#include <fmt/format.h>

#include <string>

#include "data/ItemService.h"
#include "data/WeaponCard.h"
#include "engine/render/SpriteAtlas.h"
#include "framework/GameUtils.h"
#include "run/UIArea.h"

namespace {

// A missing key or a value that is not a number gives the fallback. Fractions are cut toward zero,
// so 12.9 becomes 12.
int IntStat(const WeaponCard& weapon, const char* key, int fallback) {
  const auto it = weapon.Stats.find(key);
  return it != weapon.Stats.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

double NumberStat(const WeaponCard& weapon, const char* key, double fallback) {
  const auto it = weapon.Stats.find(key);
  return it != weapon.Stats.end() && it->is_number() ? it->get<double>() : fallback;
}

engine::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 min, engine::Vec2 max,
                    engine::TextAnchor anchor) {
  engine::Text& text = ui::Area(parent, name, min, max).gameObject().AddComponent<engine::Text>();
  text.SetFontSize(22.f);
  text.SetColor(engine::Color::White());
  text.SetAlignment(anchor);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

UIWeaponInfoItem& UIWeaponInfoItem::Create(engine::Transform& parent, const char* name, engine::Vec2 anchorMin,
                                           engine::Vec2 anchorMax) {
  engine::RectTransform& rt = ui::Area(parent, name, anchorMin, anchorMax);
  UIWeaponInfoItem& row = rt.gameObject().AddComponent<UIWeaponInfoItem>();
  row.Icon = &ui::Area(rt.transform(), "Icon", {0.f, 0.1f}, {0.14f, 0.9f}).gameObject().AddComponent<engine::UIImage>();
  row.Icon->SetRaycastTarget(false);
  row.TxtName = &Label(rt.transform(), "TxtName", {0.17f, 0.f}, {0.62f, 1.f}, engine::TextAnchor::MiddleLeft);
  row.TxtNum = &Label(rt.transform(), "TxtNum", {0.62f, 0.f}, {1.f, 1.f}, engine::TextAnchor::MiddleRight);
  return row;
}

std::array<UIWeaponInfoItem*, UIWeaponInfoItem::kKinds> UIWeaponInfoItem::CreateRows(engine::Transform& area, float gap) {
  std::array<UIWeaponInfoItem*, kKinds> rows{};
  // The gaps lie only between rows, so there is one fewer than there are rows. With four rows and
  // a gap of 0.04, each is 0.22 high and their tops are at 1, 0.74, 0.48 and 0.22, so the last one
  // ends at 0.
  const float height = (1.f - gap * static_cast<float>(kKinds - 1)) / static_cast<float>(kKinds);
  for (int i = 0; i < kKinds; ++i) {
    const float top = 1.f - static_cast<float>(i) * (height + gap);
    // FillRows looks the rows up by this exact name, so the two must change together.
    const std::string name = "Property" + std::to_string(i);
    rows[static_cast<size_t>(i)] = &Create(area, name.c_str(), {0.f, top - height}, {1.f, top});
  }
  // Only the first two rows have a fixed label and icon colour. Init sets those of the later rows,
  // since they vary with the weapon's class.
  rows[0]->TxtName->SetText(GameUtils::Localize("Txt_UIWeaponInfo_Target"));
  rows[0]->Icon->SetColor({0.85f, 0.85f, 0.85f, 1.f});
  rows[1]->TxtName->SetText(GameUtils::Localize("Txt_UIWeaponInfo_CoolDown"));
  rows[1]->Icon->SetColor({0.55f, 0.8f, 0.95f, 1.f});
  return rows;
}

void UIWeaponInfoItem::FillRows(engine::Transform& area, const WeaponCard& weapon) {
  std::array<UIWeaponInfoItem*, kKinds> rows{};
  for (int i = 0; i < kKinds; ++i) {
    engine::Transform* row = area.Find("Property" + std::to_string(i));
    rows[static_cast<size_t>(i)] = row ? row->gameObject().GetComponent<UIWeaponInfoItem>() : nullptr;
  }
  // Row 0 stands for the whole set: once it is found, nothing is created, so filling the same area
  // again reuses its rows.
  if (!rows[0]) rows = CreateRows(area, 0.04f);
  for (int i = 0; i < kKinds; ++i)
    if (UIWeaponInfoItem* row = rows[static_cast<size_t>(i)]) row->Init(i, weapon);
}

// The order of the tests is the priority: a weapon with both heal 2 and defence 3 counts as a
// Healer. An effect total below 1 does not count.
UIWeaponInfoItem::WeaponClass UIWeaponInfoItem::ClassOf(const WeaponCard& weapon) {
  static const engine::Name kHeal("stat_heal"), kDef("stat_def"), kSilver("stat_silver");
  if (weapon.SumEffectValue(kHeal) >= 1) return WeaponClass::Healer;
  if (weapon.SumEffectValue(kDef) >= 1) return WeaponClass::Shield;
  if (weapon.SumEffectValue(kSilver) >= 1) return WeaponClass::MoneyMaker;
  return WeaponClass::Plain;
}

void UIWeaponInfoItem::SetIcon(int index) {
  // Recorded even when the row has no icon image.
  iconIndex = index;
  if (!Icon) return;
  const ItemService* items = ItemService::Instance();
  // With no item service, or an index outside its sprite list, the image keeps the sprite it had.
  if (items && index >= 0 && index < static_cast<int>(items->PropSprites.size()))
    Icon->SetSprite(engine::SpriteLibrary::Get(items->PropSprites[static_cast<size_t>(index)]));
  Icon->SetColor(kIconColours[index]);
}

void UIWeaponInfoItem::Init(int kind, const WeaponCard& card) {
  // A row may have been hidden for an earlier weapon by the MoneyMaker case below, so it is shown
  // again before anything else.
  gameObject().SetActive(true);
  // Only a pointer is kept, so the card must outlive any use of it through this row.
  weapon = &card;
  auto set = [this](const char* term, int number, int icon) {
    if (TxtName) TxtName->SetText(GameUtils::Localize(term));
    if (TxtNum) TxtNum->SetText(std::to_string(number));
    SetIcon(icon);
  };
  static const engine::Name kMaxHp("stat_max_hp"), kHeal("stat_heal"), kDef("stat_def"), kSilver("stat_silver");
  const WeaponClass type = ClassOf(card);
  switch (kind) {
    case 0:
      if (TxtNum)
        TxtNum->SetText(GameUtils::Localize(type == WeaponClass::Plain ? "Txt_UIWeaponInfo_Target1" : "Txt_UIWeaponInfo_Target2"));
      return;
    case 1:
      // The stat is divided by 60 to give seconds: 90 shows as "1.5s". A weapon without the stat
      // falls back to 60 and shows "1.0s".
      if (TxtNum) TxtNum->SetText(fmt::format("{:.1f}s", NumberStat(card, "coolDown", 60.0) / 60.0));
      return;
    case 2:
      switch (type) {
        case WeaponClass::Healer:
        case WeaponClass::Shield: return set("Txt_UIWeaponInfo_HP", card.SumEffectValue(kMaxHp), 1);
        case WeaponClass::MoneyMaker: return set("Txt_UIWeaponInfo_Money", card.SumEffectValue(kSilver), 5);
        case WeaponClass::Plain:
          // Base damage 12 with an upgrade total of 3 shows 15. A weapon without a damage stat
          // counts as 1 before upgrades.
          return set("Txt_UIWeaponInfo_Attack", IntStat(card, "damage", 1) + card.GetUpgradeTotal(), 0);
      }
      return;
    case 3:
      switch (type) {
        case WeaponClass::Healer: return set("Txt_UIWeaponInfo_Heal", card.SumEffectValue(kHeal), 2);
        case WeaponClass::Shield: return set("Txt_UIWeaponInfo_Def", card.SumEffectValue(kDef), 3);
        // A MoneyMaker has its single figure in the row above, so this row is hidden rather than
        // left with old text.
        case WeaponClass::MoneyMaker: gameObject().SetActive(false); return;
        case WeaponClass::Plain: return set("Txt_UIWeaponInfo_Range", IntStat(card, "maxRange", 0), 4);
      }
      return;
    default:
      return;
  }
}
