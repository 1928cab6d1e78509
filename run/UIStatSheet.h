#pragma once
// The stat sheet: the local player's sixteen main stats, one row each (label and value). A value
// is shown cut toward zero, green above zero, red below, white at zero; maximum health and dodge
// also show their cap ("150|100") when the value is above it. Hidden until shown; every showing
// reads the values afresh. The labels are set once, when the sheet is built.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine
class PlayerRunData;

class UIStatSheet : public engine::Component {
 public:
  enum Row : int {
    MaxHealth, LifeRegeneration, LifeSteal, Damage, MeleeDamage, RangedDamage, PropertyDamage, AttackSpeed,
    Crit, EngineeringScience, Range, Armor, Dodge, Speed, Lucky, Harvest, kRowCount
  };
  struct RowInfo {
    std::string_view statKey;
    Row row;
    std::string_view labelFormat;  // "{0}" takes the localised name
    std::string_view nameKey;
  };
  static const std::array<RowInfo, kRowCount>& RowOfStat();

  // What a row shows for a value (already cut toward zero) and a cap (read for the capped rows).
  struct Shown {
    std::string value;
    engine::Color color;
  };
  static Shown Format(int row, int value, int cap);
  static engine::Color ColorOfValue(int value);
  // The row's label: its format filled with the localised name.
  static std::string Label(int row);

  // Builds the sheet's rows under the parent, values "0", labels set, hidden.
  static UIStatSheet& Create(engine::Transform& parent);

  void ShowPage(bool show);
  // Every row from the local player's run data (rows stay as they are without one).
  void UpdateStats();
  // One row from a stat's total, cut toward zero; the caps are read of `data` (none without it).
  // Rows outside 0 ... 15 are ignored.
  void SetStatRow(int row, float stat, const PlayerRunData* data);

  bool IsShown() const { return shown_; }
  engine::Text* LabelText(int row) const { return InRange(row) ? labels_[static_cast<size_t>(row)].get() : nullptr; }
  engine::Text* ValueText(int row) const { return InRange(row) ? values_[static_cast<size_t>(row)].get() : nullptr; }

 private:
  static bool InRange(int row) { return row >= 0 && row < kRowCount; }
  engine::Ref<engine::CanvasGroup> group_;
  std::array<engine::Ref<engine::Text>, kRowCount> labels_{};
  std::array<engine::Ref<engine::Text>, kRowCount> values_{};
  bool shown_ = false;
};
