/*
 * Turns a text key and its arguments into the finished effect line. Format localizes the key, asks
 * two static tables which argument positions take a plus or a percent sign, and falls back to the
 * effect's own lists where a table has none. It then localizes, decorates and colours each
 * argument and puts it in place of its numbered placeholder. The tables are shared by all calls
 * and do not change once built.
 */
#include "combat/units/EffectTextFormatter.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "combat/units/Effect.h"
#include "engine/services/Localization.h"

namespace {

using IndexTable = std::unordered_map<std::string_view, std::vector<int>>;

void AddAll(IndexTable& table, std::initializer_list<std::string_view> keys, std::vector<int> indices) {
  // Each key gets its own copy of the indices. Assignment replaces, so a key given in two calls
  // would keep only the later list.
  for (std::string_view k : keys) table[k] = indices;
}

// Built once, on first use.
const IndexTable& OperatorTable() {
  // A function-local static is initialised once even with several threads calling. Its keys are
  // views of string literals, which live as long as the program.
  static const IndexTable table = [] {
    IndexTable t;
    AddAll(t, {"Txt_Effect_GainStatForEveryStatEffect", "Txt_Effect_GainStatForEveryStatEffect_LivingEnemy"}, {0, 4});
    // The numbers are zero-based argument positions, matching the placeholders: here {0} and {3}
    // can take a plus.
    AddAll(t, {"Txt_Effect_EveryKilledEnemies"}, {0, 3});
    AddAll(t, {"Txt_Effect_MaxNotMove", "Txt_Effect_MaxMoving"}, {0, 2});
    AddAll(t, {
    "stat_max_hp", "stat_damage", "stat_armor", "stat_crit_chance", "stat_luck", "stat_attack_speed",
    "stat_elemental_damage", "stat_hp_regeneration", "stat_lifesteal", "stat_melee_damage",
    "stat_percent_damage", "stat_dodge", "stat_engineering", "stat_range", "stat_ranged_damage",
    "stat_speed", "stat_harvesting", "xp_gain", "items_price", "number_of_enemies", "map_size",
    "enemy_speed", "effect_stack_stat", "effect_piercing_damage", "effect_weapon_specific_bonus",
    "Txt_Effect_PickUpLuck", "effect_deal_dmg_when_death", "effect_weapon_class_bonus",
    "effect_weapon_bonus", "effect_weapon_stack", "effect_unique_weapon_bonus",
    "effect_consumable_heal", "effect_pickup_range", "effect_on_hit", "effect_chance_double_gold",
    "effect_heal_when_pickup_gold", "effect_item_box_gold", "effect_stat_while_not_moving",
    "knockback", "effect_gain_stat_end_of_wave", "effect_gain_stat_every_killed_enemies",
    "effect_gold_drops", "effect_neutral_gold_drops", "enemy_gold_drops",
    "effect_gain_pct_gold_start_wave", "effect_free_shop_reroll", "effect_instant_gold_attracting",
    "explosion_size", "explosion_damage", "chal_stat_desc", "Txt_Effect_ClassBonus",
    "Txt_Effect_UniqueWeapon", "Txt_Effect_StartWaveGold", "Txt_Effect_StartWaveGold_EndLess",
    "pickup_range", "Txt_Effect_InstantAttracting", "Txt_Effect_NotMove", "Txt_Effect_StatOnHit",
    "Txt_Effect_WeaponStack", "Txt_Effect_ConsumableHeal", "Txt_Effect_BoxGold", "Txt_Effect_FreeShop",
    "Txt_Effect_BurningCooldownReduction", "Txt_Effect_ChanceDoubleGold", "Txt_Effect_PiercingDamage",
    "Txt_Effect_Bounce", "Txt_Effect_ExplodeDeath", "Txt_Effect_RecyclingGains",
    "Txt_Effect_HPStartWave", "Txt_Effect_BurnChance", "Txt_Effect_Torture", "Txt_Effect_RemoveSpeed",
    "Txt_Effect_StatsStacking", "Txt_Effect_Stat", "Txt_Effect_HPCap", "weapons_price",
    "Txt_Effect_Moving", "Txt_Effect_ConsumableStatsWhileMax",
    "Txt_Effect_ConsumableStatsWhileMax_Wave", "Txt_Effect_DamageAgainstBosses", "enemy_health",
    "enemy_damage", "Txt_Effect_UpgradeRandomWeapon", "Txt_Effect_StatsNextWave",
    "Txt_Effect_StatsNextWavePercent", "Txt_Effect_HealOnCritKill", "stat_def", "stat_heal",
    "stat_silver"}, {0});
    return t;
  }();
  return table;
}

const IndexTable& PercentTable() {
  // A key may be in both tables and then gets both signs: xp_gain lists position 0 in each, so 8
  // is shown as +8%.
  static const IndexTable table = [] {
    IndexTable t;
    AddAll(t, {"Txt_Effect_IncreaseStat", "Txt_Effect_ReduceStat", "info_pos_stat_harvesting", "Txt_Effect_StatDamage"}, {1});
    // Only position 3 takes a percent sign here, while the operator table lists 0 and 3, so
    // arguments 1 and 5 at those places read +1 and +5%.
    AddAll(t, {"Txt_Effect_EveryKilledEnemies"}, {3});
    AddAll(t, {"effect_remove_speed", "Txt_Effect_RemoveSpeed", "Txt_Effect_GiantCritDamage"}, {0, 1});
    AddAll(t, {"Txt_Effect_MaxMoving"}, {0, 2});
    AddAll(t, {
    "xp_gain", "items_price", "number_of_enemies", "effect_burn_chance", "effect_start_wave_less_hp",
    "effect_deal_dmg_when_pickup_gold", "effect_deal_dmg_when_death", "effect_piercing_damage",
    "info_pos_stat_crit_chance", "info_neg_stat_crit_chance", "info_pos_stat_lifesteal",
    "info_neg_stat_lifesteal", "info_pos_stat_percent_damage", "info_neg_stat_percent_damage",
    "info_pos_stat_dodge", "info_neg_stat_dodge", "info_pos_stat_speed", "info_neg_stat_speed",
    "info_pos_stat_attack_speed", "info_neg_stat_attack_speed", "info_pos_stat_luck",
    "info_neg_stat_luck", "info_pos_stat_armor", "info_neg_stat_armor", "damage_scaling",
    "effect_pickup_range", "effect_chance_double_gold", "effect_gain_pct_gold_start_wave",
    "Txt_Effect_PickUpLuck", "effect_enemy_speed", "effect_recycling_gains", "map_size", "enemy_speed",
    "effect_dodge_cap", "effect_gold_on_crit_kill", "effect_explode_custom",
    "effect_convert_stat_end_of_wave", "effect_gold_drops", "effect_neutral_gold_drops",
    "enemy_gold_drops", "effect_harvesting_growth", "effect_instant_gold_attracting",
    "effect_explode_on_death", "effect_burning_cooldown_reduction", "effect_explode_melee",
    "gold_drops", "Txt_Effect_HarvestingGrowth", "Txt_Effect_DodgeCap", "Txt_Effect_StartWaveGold",
    "Txt_Effect_StartWaveGold_EndLess", "pickup_range", "Txt_Effect_ConvertEndWave",
    "Txt_Effect_CritKill", "Txt_Effect_ExplodeChance", "Txt_Effect_ExplodeMelee",
    "Txt_Effect_InstantAttracting", "Txt_Effect_PickupHeal", "Txt_Effect_DmgDeathLuck",
    "Txt_Effect_BurningCooldownReduction", "Txt_Effect_ChanceDoubleGold", "Txt_Effect_PiercingDamage",
    "Txt_Effect_ExplodeDeath", "Txt_Effect_RecyclingGains", "Txt_Effect_HPStartWave",
    "Txt_Effect_BurnChance", "weapons_price", "Txt_Effect_MaxNotMove",
    "Txt_Effect_ConvertStatsHalfWave", "Txt_Effect_ExplodeOnConsumable",
    "Txt_Effect_DamageAgainstBosses", "Txt_Effect_DmgWhenHeal", "Txt_Effect_HealOnDodge",
    "Txt_Effect_DmgOnDodge", "Txt_Effect_StructuresCooldownReduction",
    "Txt_Effect_StatsNextWavePercent", "Txt_Effect_HealOnCritKill"}, {0});
    return t;
  }();
  return table;
}

std::span<const int> Lookup(const IndexTable& table, std::string_view key) {
  const auto it = table.find(key);
  // The span points into the static table, so it stays valid after the call. An unknown key gives
  // an empty span, which Format takes as the cue to use the effect's list.
  return it == table.end() ? std::span<const int>() : std::span<const int>(it->second);
}

bool Contains(std::span<const int> list, int index) { return std::find(list.begin(), list.end(), index) != list.end(); }

bool IsNonNegativeInteger(std::string_view text) {
  int parsed = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // Text that already starts with a plus is refused, so it cannot get a second one.
  if (first != last && *first == '+') return false;
  const auto [end, ec] = std::from_chars(first, last, parsed);
  // The whole text has to be consumed: 12 passes, while 1.5 stops at the dot, -3 is negative, and
  // empty text or a number too large for int reports an error.
  return ec == std::errc() && end == last && parsed >= 0;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so the loop would not end.
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // expanded again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::span<const int> EffectTextFormatter::OperatorIndices(std::string_view textKey) {
  return Lookup(OperatorTable(), textKey);
}
std::span<const int> EffectTextFormatter::PercentIndices(std::string_view textKey) {
  return Lookup(PercentTable(), textKey);
}

std::string EffectTextFormatter::LocalizedText(std::string_view key) {
  std::string term(key);
  // The hook may map a stat key to another term; without a hook or a mapping the key itself is
  // looked up.
  if (const auto& statTextKey = Effect::hooks().statTextKey) {
    if (std::optional<std::string> mapped = statTextKey(key)) term = std::move(*mapped);
  }
  const std::string* text = engine::Localization::Main().Find(term);
  // A missing term gives an empty string, which Format relies on to recognise arguments that are
  // plain values.
  return text ? *text : std::string();
}

std::string EffectTextFormatter::Format(const Effect& effect, std::string_view textKey,
                                        std::span<const std::string> args, std::span<const EffectSign> signs) {
  if (textKey == kEmptyKey) return {};
  std::string text = LocalizedText(textKey);

  std::span<const int> plus = OperatorIndices(textKey);
  std::span<const int> percent = PercentIndices(textKey);
  // A text that is only a stat's name has no place for its value, so one is put in front: Armor
  // with argument 5 becomes {0} Armor and ends as +5 Armor, before colouring. This comes before
  // the fallback below, so only keys in the operator table get the added placeholder.
  if (!plus.empty() && text.find("{0}") == std::string::npos) text.insert(0, "{0} ");
  if (plus.empty() && !effect.NeedingOperator.empty()) plus = effect.NeedingOperator;
  if (percent.empty() && !effect.NeedingPercent.empty()) percent = effect.NeedingPercent;
  // Without arguments the text is returned with its placeholders still in it.
  if (args.empty()) return text;

  for (size_t c = 0; c < args.size(); ++c) {
    std::string_view open, close;
    // Arguments beyond the end of signs, and signs that are neither positive nor negative, stay
    // without colour tags.
    if (c < signs.size()) {
      if (signs[c] == EffectSign::POSITIVE) open = kPositiveOpen, close = kClose;
      else if (signs[c] == EffectSign::NEGATIVE) open = kNegativeOpen, close = kClose;
    }
    // An argument can be a text key or a value. A key is replaced by its localized text, while a
    // value such as 12 is not found and is used as it stands.
    std::string arg = LocalizedText(args[c]);
    if (arg.empty()) arg = args[c];
    const int index = static_cast<int>(c);
    // The plus has to be decided before the percent sign is added, because 8% no longer parses as
    // an integer. Negative numbers keep their own minus, so -3 becomes -3%.
    if (Contains(plus, index) && IsNonNegativeInteger(arg)) arg.insert(arg.begin(), '+');
    if (Contains(percent, index)) arg += '%';
    std::string replacement;
    replacement.reserve(open.size() + arg.size() + close.size());
    // The colour tags enclose the plus and percent signs too, so the whole value is coloured.
    replacement.append(open).append(arg).append(close);
    std::string placeholder(1, '{');
    placeholder.append(std::to_string(c)).push_back('}');
    // Every occurrence is filled, so a text may use one argument several times. Arguments go in by
    // rising index, so a {1} brought in by argument 0 is filled in the next round.
    ReplaceAll(text, placeholder, replacement);
  }
  return text;
}
