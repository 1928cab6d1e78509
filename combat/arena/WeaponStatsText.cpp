/*
 * Builds a weapon's stats text by comparing live stats with base stats and adding a preview of an
 * upgrade. Describe binds the live stats and the upgrade entry; the part methods read both from
 * the object, so it must run before them, and the bound stats must stay alive while they are used.
 * BuildStatsText binds, then joins the parts in display order. A line that does not apply comes
 * back empty and leaves no gap. Colours and preview marks are strings held in the live stats, with
 * Format putting the values into them.
 */
#include "combat/arena/WeaponStatsText.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "combat/arena/WeaponStatsCalculator.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "data/UpgradeData.h"
#include "data/WeaponCard.h"
#include "engine/core/Math.h"
#include "framework/GameUtils.h"

namespace weapon_text {

std::string Float(float value) {
  char buf[32];
  // Seven digits hide the noise of widening a float: 0.1f is about 0.100000001 as a double and
  // still prints as 0.1.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

std::string Double(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

std::string Percent(float fraction) {
  const double v = std::round(static_cast<double>(fraction) * 100.0);
  // Rounding a tiny negative fraction gives negative zero, which would print as "-0%"; this turns
  // it into plain zero.
  return Double(v == 0.0 ? 0.0 : v) + "%";
}

double RoundDecimals(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  // nearbyint follows the current rounding mode, which is to even by default. For 1/60 and 3
  // digits, 16.67 becomes 17 and the result is 0.017.
  return std::nearbyint(value * scale) / scale;
}

std::string Format(std::string_view format, std::string_view a0, std::string_view a1) {
  std::string out;
  out.reserve(format.size() + a0.size() + a1.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // Only {0} and {1} are replaced; other braces are copied as they are. Inserted arguments are
    // not scanned again, so braces inside them stay literal.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
      out += format[i + 1] == '0' ? a0 : a1;
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace weapon_text

namespace {

using weapon_text::Float;
using weapon_text::Format;

std::string Int(int v) { return std::to_string(v); }

// Every rich-text tag ("<...>" with at least one character inside) taken out.
std::string WithoutTags(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 2 < text.size()) {
      // The search starts two characters on, so the tag has something inside; a '<' with no later
      // '>' is kept as text.
      const size_t close = text.find('>', i + 2);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Label(const WeaponStats& s, std::string_view key) { return Format(s.col, GameUtils::Localize(key)); }

std::vector<WeaponScalingStat> ScalingOf(const WeaponUpgradeData& d) {
  std::vector<WeaponScalingStat> out;
  for (const ScalingStat& s : d.ScalingStats) out.push_back({StatKey(s.StatName), s.StatScale});
  return out;
}

}  // namespace

std::string WeaponStatsText::ForCard(const WeaponCard& card, int level, int equipId) {
  PlayerRunData* mine = PlayerRunData::Mine();
  const auto asset = WeaponStatsAssetOf(card.Stats, card.IsRangedWeapon() ? WeaponStats::Kind::Ranged : WeaponStats::Kind::Melee);
  // The text object keeps a plain pointer to these stats, so `live` has to last until
  // BuildStatsText returns.
  const std::unique_ptr<WeaponStats> live = WeaponStatsCalculator::CalculateCardStats(mine, card, false, nullptr);
  WeaponStatsText text;
  return text.BuildStatsText(*live, mine, *asset, card.CardNumber, level, equipId);
}

const WeaponUpgradeData* WeaponStatsText::GetNextUpgradeData(int weaponId, int level) {
  if (weaponId < 0 || level < 0) return nullptr;
  const GameData* db = GameData::Instance();
  if (!db) return nullptr;
  for (const WeaponCard* card : db->AllWeapon) {
    if (!card || card->CardNumber != weaponId) continue;
    // The first card with the number decides the result. Levels count from 1 while entries count
    // from 0: a card at level 1 asked for level 2 gets entry 1, and asked for level 1 gets null.
    if (card->UpgradeDatas.empty() || card->LevelUp() >= level) return nullptr;
    if (level < 1 || static_cast<size_t>(level) > card->UpgradeDatas.size()) return nullptr;  // past the entries
    // An entry of another type also gives null, so callers see no preview.
    return dynamic_cast<const WeaponUpgradeData*>(card->UpgradeDatas[static_cast<size_t>(level - 1)].get());
  }
  return nullptr;
}

std::string WeaponStatsText::BuildStatsText(const WeaponStats& live, const PlayerRunData* runData,
                                            const WeaponStats& base, int weaponId, int level, int) {
  // Must come first: every part below dereferences the bound stats, and the upgrade preview is
  // read from the same binding.
  Describe(live, GetNextUpgradeData(weaponId, level));
  const WeaponStats& s = live;
  builder_.clear();
  builder_ += Label(s, "Txt_GameUI_Damage") + " : " + GetDamageText(base) + "\r\n";
  builder_ += Label(s, "Txt_GameUI_Critical") + " : " + GetCritDamageText(base) + GetCritChanceText(base) + "\r\n";
  builder_ += Label(s, "Txt_GameUI_Cooldown") + " : " + GetCooldownText(runData, base, 1.f);
  if (UpgradeData && UpgradeData->CoolDown != 0) {
    // The upgrade's cooldown is in sixtieths of a second. No plus sign is added, so a change of
    // -15 reads "-0.25s".
    const double seconds = weapon_text::RoundDecimals(static_cast<double>(static_cast<float>(UpgradeData->CoolDown) / 60.f), 3);
    builder_ += s.before + weapon_text::Double(seconds) + "s" + s.after;
  }
  builder_ += "\r\n";
  builder_ += GetKnockbackLine(base);
  builder_ += GetRangeLine(base);
  builder_ += GetBounceLine(base);
  builder_ += GetPiercingLine(base);
  builder_ += GetLifeStealLine(base);
  builder_ += GetAdditionalCooldownLine(runData, base);
  return builder_;
}

// Returns a format string for the value, where a higher `a` counts as better. Callers negate both
// numbers when lower is better. The reference points into the bound stats.
const std::string& WeaponStatsText::PickCompareColor(float a, float b) const {
  if (a > b) return s_->col_pos;
  if (a != b) return s_->col_neg;
  return s_->col_neutral;
}

// Builds the damage in steps, and their order shows in the text. Leaving out styles, live damage
// 12, an upgrade of 2, base damage 10 and n of 3 give "12+2X3| 10X3", followed by the scaling
// stats in brackets. An n of 0 or 1 shows no multiplier.
std::string WeaponStatsText::FormatDamage(const WeaponStats& base, int n) const {
  const WeaponStats& s = *s_;
  std::string t = Format(PickCompareColor(static_cast<float>(s.damage), static_cast<float>(base.damage)), Int(s.damage));
  if (UpgradeData && UpgradeData->Damage != 0) t += s.before + "+" + Int(UpgradeData->Damage) + s.after;
  if (n > 1) t = Format("{0}X{1}", t, Int(n));
  if (s.damage != base.damage) {
    const std::string b = n > 1 ? Format("{0}X{1}", Int(base.damage), Int(n)) : Int(base.damage);
    t = Format("{0}| {1}", t, Format(s.init, b));
  }
  const std::string scaling = WeaponStatsCalculator::GetScalingStatsText(s.ScalingStats);
  if (UpgradeData && !UpgradeData->ScalingStats.empty()) {
    // The upgrade's scaling text loses its own tags, so only `before` and `after` style the
    // preview.
    const std::string u = WithoutTags(WeaponStatsCalculator::GetScalingStatsText(ScalingOf(*UpgradeData)));
    return t + " (" + scaling + s.before + "+" + u + s.after + ")";
  }
  return t + " (" + scaling + ")";
}

std::string WeaponStatsText::GetDamageText(const WeaponStats& base) const {
  // The kind is checked before the cast because NbProjectiles exists only on the ranged type;
  // melee passes 0 to leave out the multiplier.
  if (s_->IsRanged()) return FormatDamage(base, static_cast<const RangedWeaponStats*>(s_)->NbProjectiles);
  if (s_->IsMelee()) return FormatDamage(base, 0);
  return {};
}

std::string WeaponStatsText::GetCritDamageText(const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  const std::string v = Format(PickCompareColor(s.critDamage, base.critDamage), Float(s.critDamage));
  if (UpgradeData && UpgradeData->CritDamage != 0.f)
    return "X" + v + s.before + "+" + Float(UpgradeData->CritDamage) + s.after;
  return "X" + v;
}

std::string WeaponStatsText::GetCritChanceText(const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  const std::string v =
      Format(PickCompareColor(s.critChance, base.critChance), Int(GameUtils::ConvertToInt(s.critChance * 100.f)));
  if (UpgradeData && UpgradeData->CritChance != 0.f)
    return " (" + v + "%" + s.before + "+" + Float(UpgradeData->CritChance * 100.f) + "%" + s.after + ") ";
  return " (" + v + "%) ";
}

std::string WeaponStatsText::GetCooldownText(const PlayerRunData* runData, const WeaponStats& base, float f) const {
  const WeaponStats& s = *s_;
  float t1 = 0.f, t2 = 0.f;
  if (s.IsRanged()) {
    RangedAttackSpeed timing;
    timing.Prepare(runData, s, true);
    t1 = timing.ActionDuration;
    // The same timing object is prepared again for the base, so the live duration has to be read
    // before this.
    timing.Prepare(runData, base, true);
    t2 = timing.ActionDuration;
  } else if (s.IsMelee()) {
    MeleeAttackTiming timing;
    timing.Prepare(runData, s, true);
    t1 = timing.GetTotalTime();
    timing.Prepare(runData, base, true);
    t2 = timing.GetTotalTime();
  } else {
    return {};
  }
  const float t = (t1 + static_cast<float>(s.coolDown) / 60.f) * f;
  const float tb = (t2 + static_cast<float>(base.coolDown) / 60.f) * f;
  // Both times are negated because shorter is better. The colour compares unrounded times, so two
  // that print alike can still differ in colour.
  return Format(PickCompareColor(-t, -tb), weapon_text::Double(weapon_text::RoundDecimals(t, 2))) + "s";
}

std::string WeaponStatsText::GetKnockbackLine(const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  // Only the live value decides whether the line appears; a base knockback that has dropped to 0
  // is not shown.
  if (s.knockback < 1) return {};
  return Label(s, "Txt_Stats_Name_Knockback") + " : " +
         Format(PickCompareColor(static_cast<float>(s.knockback), static_cast<float>(base.knockback)), Int(s.knockback)) +
         "\r\n";
}

std::string WeaponStatsText::GetRangeLine(const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  std::string v = Format(PickCompareColor(static_cast<float>(s.maxRange), static_cast<float>(base.maxRange)), Int(s.maxRange));
  if (UpgradeData && UpgradeData->MaxRange != 0) v += s.before + "+" + Int(UpgradeData->MaxRange) + s.after;
  if (s.maxRange != base.maxRange) v += " | " + Format(s.init, Int(base.maxRange));
  return Label(s, "Txt_Stats_Name_Range") + " : " + v + "\r\n";
}

std::string WeaponStatsText::ReductionLine(int count, float reduction, int baseCount, float baseReduction,
                                           std::string_view labelKey) const {
  if (count < 1) return {};
  const std::string n = Format(PickCompareColor(static_cast<float>(count), static_cast<float>(baseCount)), Int(count));
  // A smaller damage loss is better, hence the negated comparison. A reduction of 0.5 is written
  // as 50 after the minus sign.
  const std::string r = Format(PickCompareColor(-reduction, -baseReduction), Float(reduction * 100.f));
  return Label(*s_, labelKey) + " : " + n + " (-" + r + GameUtils::Localize("Txt_Stats_Name_Damage") + ")\r\n";
}

std::string WeaponStatsText::GetBounceLine(const WeaponStats& base) const {
  if (!s_->IsRanged()) return {};
  const auto& s = static_cast<const RangedWeaponStats&>(*s_);
  // A base that is not ranged has no bounces, so it is compared as 0 and the cast is not made.
  const auto* b = base.IsRanged() ? static_cast<const RangedWeaponStats*>(&base) : nullptr;
  return ReductionLine(s.Bounce, s.BounceDmgReduction, b ? b->Bounce : 0, b ? b->BounceDmgReduction : 0.f,
                       "Txt_Stats_Name_Bounces");
}

std::string WeaponStatsText::GetPiercingLine(const WeaponStats& base) const {
  if (!s_->IsRanged()) return {};
  const auto& s = static_cast<const RangedWeaponStats&>(*s_);
  const auto* b = base.IsRanged() ? static_cast<const RangedWeaponStats*>(&base) : nullptr;
  return ReductionLine(s.Piercing, s.PiercingDmgReduction, b ? b->Piercing : 0, b ? b->PiercingDmgReduction : 0.f,
                       "Txt_Stats_Name_Piercing");
}

std::string WeaponStatsText::GetLifeStealLine(const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  const bool upgrade = UpgradeData && UpgradeData->LifeSteal != 0.f;
  // A weapon without life steal still gets the line when the upgrade brings some: 0 and 0.05 show
  // as "0%" and "+5%".
  if (s.lifeSteal <= 0.f && !upgrade) return {};
  std::string v = Format(PickCompareColor(s.lifeSteal, base.lifeSteal), weapon_text::Percent(s.lifeSteal));
  if (upgrade) v += s.before + "+" + weapon_text::Percent(UpgradeData->LifeSteal) + s.after;
  return Label(s, "Txt_GameUI_LifeSteal") + " : " + v + "\r\n";
}

std::string WeaponStatsText::GetAdditionalCooldownLine(const PlayerRunData* runData, const WeaponStats& base) const {
  const WeaponStats& s = *s_;
  // A value of -1 means there is no extra cooldown. Otherwise the multiplier scales the whole
  // attack time, so 0.9 s with a multiplier of 3 reads "2.7s".
  if (s.AdditionalCooldownEveryXShots == -1) return {};
  return GameUtils::Localize("Txt_Effect_AdditionalCooldwonText",
                             GetCooldownText(runData, base, s.AdditionalCooldownMultiplier),
                             s.AdditionalCooldownEveryXShots) +
         "\r\n";
}
