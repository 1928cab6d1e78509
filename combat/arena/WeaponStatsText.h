#pragma once
// The rich-text block that describes a weapon in the shop, backpack and equipment panels: damage
// with its scaling stats, critical hit, cooldown, knockback, range, bounces, piercing, life steal
// and the additional cooldown. Each live value is compared with the card's own asset: green when
// better, red when worse, white when equal, with the asset's value in grey after a changed one;
// a preview of the next upgrade level follows in orange.
//
// The builder, the upgrade preview and the stats it describes live here, not in the stats record.
// Numbers are written as the platform writes floats (seven significant digits).
#include <string>
#include <string_view>

#include "combat/arena/WeaponStats.h"

class PlayerRunData;
class WeaponCard;
struct WeaponUpgradeData;

class WeaponStatsText {
 public:
  // WeaponCard.GetStatsText: the card's live stats for the local player (no weapon), described.
  static std::string ForCard(const WeaponCard& card, int level, int equipId);

  // The whole block of `live`, compared with `base`.
  std::string BuildStatsText(const WeaponStats& live, const PlayerRunData* runData, const WeaponStats& base,
                             int weaponId, int level, int equipId);

  // The upgrade entry of the next level, or null (no such weapon or entry, or the level is
  // already reached).
  static const WeaponUpgradeData* GetNextUpgradeData(int weaponId, int level);

  // --- parts (live stats `s_` against `base`), public for the panels that show one line ---
  const std::string& PickCompareColor(float a, float b) const;
  std::string FormatDamage(const WeaponStats& base, int count) const;
  std::string GetDamageText(const WeaponStats& base) const;
  std::string GetCritDamageText(const WeaponStats& base) const;
  std::string GetCritChanceText(const WeaponStats& base) const;
  std::string GetCooldownText(const PlayerRunData* runData, const WeaponStats& base, float factor) const;
  std::string GetKnockbackLine(const WeaponStats& base) const;
  std::string GetRangeLine(const WeaponStats& base) const;
  std::string GetBounceLine(const WeaponStats& base) const;
  std::string GetPiercingLine(const WeaponStats& base) const;
  std::string GetLifeStealLine(const WeaponStats& base) const;
  std::string GetAdditionalCooldownLine(const PlayerRunData* runData, const WeaponStats& base) const;

  // Binds the parts to these live stats and this preview (BuildStatsText does it).
  void Describe(const WeaponStats& live, const WeaponUpgradeData* upgrade) {
    s_ = &live;
    UpgradeData = upgrade;
  }
  const WeaponUpgradeData* UpgradeData = nullptr;

 private:
  std::string ReductionLine(int count, float reduction, int baseCount, float baseReduction,
                            std::string_view labelKey) const;

  const WeaponStats* s_ = nullptr;
  std::string builder_;
};

// Numbers as the platform writes them in texts.
namespace weapon_text {
// A float with up to seven significant digits ("3", "1.5", "0.05").
std::string Float(float value);
// A double result of a rounding, with up to fifteen significant digits ("0.017").
std::string Double(double value);
// A whole percentage of a fraction ("p0": 0.05 -> "5%"), halves away from zero.
std::string Percent(float fraction);
// Rounded to `digits` decimals, halves to even, in double precision.
double RoundDecimals(double value, int digits);
// `format` with "{0}", "{1}", ... replaced by the arguments.
std::string Format(std::string_view format, std::string_view a0, std::string_view a1 = {});
}  // namespace weapon_text
