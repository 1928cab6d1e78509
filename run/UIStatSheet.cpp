/*
 * Builds a sheet with one label and one value per player stat and fills it from the local player's
 * run data. One table ties each row to its stat key and label; Create lays the rows out from it,
 * and UpdateStats walks it again to read the stats. SetStatRow turns a stat into text and colour
 * through Format and writes both texts. The sheet is shown and hidden through its canvas group,
 * and showing it refreshes the values.
 */
#include "run/UIStatSheet.h"

#include <fmt/format.h>

#include <string>

#include "combat/units/PlayerRunData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"

namespace {

using engine::Color;

constexpr float kFontSize = 20.f;
const engine::Name kHpCap("hp_cap");
const engine::Name kDodgeCap("dodge_cap");

engine::Text& AddText(engine::GameObject& object, engine::TextAnchor anchor) {
  engine::Text& text = object.AddComponent<engine::Text>();
  text.SetFontSize(kFontSize);
  text.SetColor(Color::White());
  text.SetAlignment(anchor);
  // The texts take no pointer hits, so they can't block what lies behind them.
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

// Each entry holds stat key, row, label format and name key. Label indexes this array by row
// number, so the entry at position i must be the one for row i; a new stat has to go in at its
// row's place.
const std::array<UIStatSheet::RowInfo, UIStatSheet::kRowCount>& UIStatSheet::RowOfStat() {
  static const std::array<RowInfo, kRowCount> rows = {{
      {"stat_max_hp", MaxHealth, "[9]   {0}", "Txt_Stats_Name_MaxHP"},
      {"stat_hp_regeneration", LifeRegeneration, "[14]   {0}", "Txt_Stats_Name_HPRegeneration"},
      {"stat_lifesteal", LifeSteal, "[2]   {0}", "Txt_Stats_Name_LifeSteal"},
      {"stat_percent_damage", Damage, "[4]   {0}", "Txt_Stats_Name_Damage"},
      {"stat_melee_damage", MeleeDamage, "[11]   {0}", "Txt_Stats_Name_MeleeDamage"},
      {"stat_ranged_damage", RangedDamage, "[13]   {0}", "Txt_Stats_Name_RangedDamage"},
      {"stat_elemental_damage", PropertyDamage, "[6]   {0}", "Txt_Stats_Name_ElementalDamage"},
      {"stat_attack_speed", AttackSpeed, "[1]   {0}", "Txt_Stats_Name_AttackSpeed"},
      {"stat_crit_chance", Crit, "[3]   {0}", "Txt_Stats_Name_CritChance"},
      {"stat_engineering", EngineeringScience, "[7]   {0}", "Txt_Stats_Name_Engineering"},
      {"stat_range", Range, "[12]   {0}", "Txt_Stats_Name_Range"},
      {"stat_armor", Armor, "[0]   {0}", "Txt_Stats_Name_Armor"},
      {"stat_dodge", Dodge, "[5]   {0}", "Txt_Stats_Name_Dodge"},
      {"stat_speed", Speed, "[15]   {0}", "Txt_Stats_Name_Speed"},
      {"stat_luck", Lucky, "[10]   {0}", "Txt_Stats_Name_Luck"},
      {"stat_harvesting", Harvest, "[8]   {0}", "Txt_Stats_Name_Harvesting"},
  }};
  return rows;
}

Color UIStatSheet::ColorOfValue(int value) {
  // Works on the truncated number, so a stat of 0.4 arrives as 0 and is white.
  if (value == 0) return Color::White();
  return value < 0 ? Color::Red() : Color::Green();
}

UIStatSheet::Shown UIStatSheet::Format(int row, int value, int cap) {
  const bool capped = row == MaxHealth || row == Dodge;
  std::string text = std::to_string(value);
  // The cap is added when the value exceeds it: 120 with a cap of 100 reads "120|100", while 60
  // with a cap of 60 reads "60". The colour follows the uncapped value.
  if (capped && cap < value) text += fmt::format("|{}", cap);
  return {std::move(text), ColorOfValue(value)};
}

std::string UIStatSheet::Label(int row) {
  if (!InRange(row)) return {};
  const RowInfo& info = RowOfStat()[static_cast<size_t>(row)];
  std::string out(info.labelFormat);
  const std::string name = GameUtils::Localize(info.nameKey);
  // Replaces the three characters of "{0}" and leaves the bracketed number in the text, so the
  // name "Dodge" gives "[5]   Dodge". Each format must contain "{0}", because replace throws when
  // find comes back empty-handed.
  out.replace(out.find("{0}"), 3, name);
  return out;
}

UIStatSheet& UIStatSheet::Create(engine::Transform& parent) {
  engine::RectTransform& root = engine::RectTransform::Create("StatSheet", &parent);
  root.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  root.SetSizeDelta({0.f, 0.f});
  UIStatSheet& sheet = root.gameObject().AddComponent<UIStatSheet>();
  sheet.group_ = &root.gameObject().AddComponent<engine::CanvasGroup>();
  for (const RowInfo& info : RowOfStat()) {
    // Anchors run from 1 at the top to 0 at the bottom, so each row gets an equal strip: with 16
    // rows, row 0 spans 1 to 0.9375 and row 3 spans 0.8125 to 0.75. The strips scale with the
    // parent.
    const float top = 1.f - static_cast<float>(info.row) / static_cast<float>(kRowCount);
    const float bottom = 1.f - static_cast<float>(info.row + 1) / static_cast<float>(kRowCount);
    engine::RectTransform& row = engine::RectTransform::Create(std::string(info.statKey), &root.transform());
    row.SetAnchors({0.f, bottom}, {1.f, top});
    row.SetSizeDelta({0.f, 0.f});
    engine::Text& label = AddText(row.gameObject(), engine::TextAnchor::MiddleLeft);
    label.SetText(Label(info.row));
    engine::RectTransform& valueArea = engine::RectTransform::Create("Value", &row.transform());
    // The value takes the right 35% of the row. The label's area is the whole row, so a long name
    // can run into the value.
    valueArea.SetAnchors({0.65f, 0.f}, {1.f, 1.f});
    valueArea.SetSizeDelta({0.f, 0.f});
    engine::Text& value = AddText(valueArea.gameObject(), engine::TextAnchor::MiddleRight);
    value.SetText("0");
    // Stored by row number, which is how SetStatRow finds them again.
    sheet.labels_[static_cast<size_t>(info.row)] = &label;
    sheet.values_[static_cast<size_t>(info.row)] = &value;
  }
  // The sheet starts hidden with "0" in every row; no stats are read until it is shown or
  // UpdateStats is called.
  sheet.ShowPage(false);
  return sheet;
}

void UIStatSheet::ShowPage(bool show) {
  shown_ = show;
  if (group_) {
    // Hiding works through alpha and input, and the object stays active. Both input flags go off
    // too, so the invisible sheet takes no clicks.
    group_->SetAlpha(show ? 1.f : 0.f);
    group_->SetBlocksRaycasts(show);
    group_->SetInteractable(show);
  }
  // Stats that change while the sheet is open don't appear by themselves; UpdateStats has to be
  // called again.
  if (show) UpdateStats();
}

void UIStatSheet::UpdateStats() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!mine) {
    engine::log::Warn("stat sheet: no local player run data; the rows keep their values");
    return;
  }
  for (const RowInfo& info : RowOfStat()) {
    // The run data goes along because SetStatRow reads the caps from it.
    SetStatRow(info.row, mine->GetStat(info.statKey), mine);
  }
}

void UIStatSheet::SetStatRow(int row, float stat, const PlayerRunData* data) {
  if (!InRange(row)) return;
  // Cuts towards zero: 7.9 shows as 7, and -0.5 becomes 0 and so is white, not red.
  const int value = engine::math::TruncToInt(stat);
  // Starting with the value itself means "no cap to show", which holds for uncapped rows and for
  // null data.
  int cap = value;
  if (data && (row == MaxHealth || row == Dodge)) cap = data->GetValue(row == MaxHealth ? kHpCap : kDodgeCap);
  const Shown shown = Format(row, value, cap);
  // The label takes the value's colour, so the whole row turns red, green or white together.
  if (engine::Text* label = labels_[static_cast<size_t>(row)].get()) label->SetColor(shown.color);
  if (engine::Text* text = values_[static_cast<size_t>(row)].get()) {
    text->SetColor(shown.color);
    text->SetText(shown.value);
  }
}
