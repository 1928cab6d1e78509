/*
 * Turns card types, stat names and fixed messages into text in the player's language. It works in
 * two steps: a table or constant gives the text key, and Translate looks that key up in the main
 * Localization. Tier numerals and colour formats skip the second step, as they are the same in
 * every language. AllTextKeys gathers the keys of the first step in one list.
 */
#include "data/UITexts.h"

#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace {

// Indexed by the numeric value of CardType, so the rows must stay in the enum's order; the comment
// beside each row names its value. One row too many does not compile, but one too few does, and
// leaves an empty key at the end. Several types may share a key, as Prop, UnAvailable and Defense
// do.
constexpr std::array<std::string_view, UITexts::kCardTypeCount> kCardTypeKeys = {
    "Txt_GameUI_Character",     // Character
    "Txt_GameUI_Difficulty",    // Difficulty
    "Txt_GameUI_Upgrade",       // LevelUp
    "Txt_GameUI_Item",          // Prop
    "Txt_Type_Unique",          // Unique
    "Txt_Type_Limited",         // Astrict
    "Txt_Type_Primitive",       // Primitive
    "Txt_Type_Precise",         // Precise
    "Txt_Type_Heavy",           // Heavy
    "Txt_Type_Ethereal",        // Ethereal
    "Txt_Type_Gun",             // Gun
    "Txt_Type_Support",         // Support
    "Txt_Type_Unarmed",         // Unarmed
    "Txt_Type_Blunt",           // Blunt
    "Txt_Stats_Name_Elemental", // Elemental
    "Txt_GameUI_Tool",          // Tool
    "Txt_Type_Blade",           // Blade
    "Txt_Type_Explosive",       // Explosive
    "Txt_Type_Medical",         // Medical
    "Txt_Type_Medieval",        // Medieval
    "Txt_GameUI_Item",          // UnAvailable
    "Txt_GameUI_Item",          // Defense
};

// Tier t sits at index t + 1, which makes room for tier -1. Tiers -1, 0 and 1 show nothing; tier 2
// is index 3, the first numeral.
constexpr std::array<std::string_view, 8> kTierNumerals = {"", "", "", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"};  // from -1

constexpr std::string_view kWaveCompleted = "Txt_GameUI_WaveCompleted";
constexpr std::string_view kRunWon = "Txt_GameUI_Tip_RunWon";
constexpr std::string_view kRunLost = "Txt_GameUI_RunLost";
constexpr std::string_view kReroll = "Txt_GameUI_Reroll";
constexpr std::string_view kRecycle = "Txt_GameUI_Recycle";
constexpr std::string_view kRebirthNumber = "Txt_Rebirth_Number";
constexpr std::string_view kWarehouseGold = "Txt_Warehouse_GoldTip";
constexpr std::string_view kWarehouseWeapon = "Txt_Warehouse_WeaponTip";
constexpr std::string_view kWarehouseBuy = "Txt_Warehouse_BuyTip";
constexpr std::string_view kWarehouseLock = "Txt_Warehouse_LockTip";
constexpr std::string_view kWarehouseReward = "Txt_Warehouse_RewardTip";

}  // namespace

std::string_view UITexts::CardTypeTextKey(CardType type) {
  // A negative value would turn into a huge size_t, so the one comparison below covers both ends
  // of the table.
  const auto i = static_cast<size_t>(type);
  if (i >= kCardTypeKeys.size()) {
    engine::log::Error("UITexts: card type {} has no text key", static_cast<int>(type));
    return {};
  }
  return kCardTypeKeys[i];
}

const std::vector<std::pair<std::string, std::string>>& UITexts::StatTextKeys() {
  // Built on the first call and never changed afterwards, so pointers and views into its strings
  // stay valid while the program runs. FindStatTextKey and AllTextKeys hand out such pointers and
  // views.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"stat_max_hp", "Txt_Stats_Name_MaxHP"},
      {"stat_hp_regeneration", "Txt_Stats_Name_HPRegeneration"},
      {"stat_lifesteal", "Txt_Stats_Name_LifeSteal"},
      {"stat_percent_damage", "Txt_Stats_Name_Damage"},
      {"stat_melee_damage", "Txt_Stats_Name_MeleeDamage"},
      {"stat_ranged_damage", "Txt_Stats_Name_RangedDamage"},
      {"stat_elemental_damage", "Txt_Stats_Name_ElementalDamage"},
      {"stat_attack_speed", "Txt_Stats_Name_AttackSpeed"},
      {"stat_crit_chance", "Txt_Stats_Name_CritChance"},
      {"stat_engineering", "Txt_Stats_Name_Engineering"},
      {"stat_range", "Txt_Stats_Name_Range"},
      {"stat_armor", "Txt_Stats_Name_Armor"},
      {"stat_dodge", "Txt_Stats_Name_Dodge"},
      {"stat_speed", "Txt_Stats_Name_Speed"},
      {"stat_luck", "Txt_Stats_Name_Luck"},
      {"stat_harvesting", "Txt_Stats_Name_Harvesting"},
      {"stat_def", "Txt_Stats_Name_Def"},
      {"stat_heal", "Txt_Stats_Name_Heal"},
      {"stat_silver", "Txt_Stats_Name_Silver"},
      {"enemy_speed", "Txt_Stats_Name_EnemySpeed"},
      {"map_size", "Txt_Effect_MapSize"},
      {"number_of_enemies", "Txt_GameUI_Enemies"},
      {"xp_gain", "Txt_GameUI_XPGain"},
      {"items_price", "Txt_GameUI_ItemsPrice"},
      {"materials", "Txt_GameUI_Materials"},
      {"starting_item", "Txt_Effect_StartingItem"},
      {"gold_drops", "Txt_Effect_GoldDrops"},
      {"stat_damage", "Txt_GameUI_Damage"},
      {"pickup_range", "Txt_Effect_PickupRange"},
      {"enemy_gold_drops", "Txt_GameUI_Tip_MaterialsDropped"},
      {"knockback", "Txt_Stats_Name_Knockback"},
      {"explosion_size", "Txt_Stats_Name_ExplosionSize"},
      {"explosion_damage", "Txt_Stats_Name_ExplosionDamage"},
      {"weapon_stick", "Txt_Weapon_Name_Stick"},
      {"weapons_price", "Txt_GameUI_WeaponPrice"},
      {"structure", "Txt_GameUI_Structure"},
      {"enemy_health", "Txt_Effect_EnemyHealth"},
      {"enemy_damage", "Txt_Effect_EnemyDamage"},
      {"wood_to_gold", "Txt_Effect_WoodToGold"},
      {"add_wood", "Txt_Effect_AddWood"},
      {"add_wave_gold", "Txt_Effect_AddWaveGold"},
  };
  return table;
}

// The name must match exactly, including case. Null means the stat has no row, which is not logged
// because StatDisplayName has a use for such names.
const std::string* UITexts::FindStatTextKey(std::string_view statKey) {
  for (const auto& [stat, key] : StatTextKeys())
    if (stat == statKey) return &key;
  return nullptr;
}

std::string_view UITexts::TierNumeral(int tier) {
  if (tier < -1 || tier > 6) {
    engine::log::Error("UITexts: no numeral for tier {}", tier);
    return {};
  }
  return kTierNumerals[static_cast<size_t>(tier + 1)];
}

std::string_view UITexts::TierColorFormat(int tier) {
  // Unlike TierNumeral, a tier out of range still gets a usable result, the first format, so the
  // text around it is not lost. Negative tiers need their own test because the size is compared as
  // an int.
  if (tier < 0 || tier >= static_cast<int>(TierColorFormats.size())) {
    engine::log::Error("UITexts: no colour for tier {}", tier);
    return TierColorFormats[0];
  }
  return TierColorFormats[static_cast<size_t>(tier)];
}

std::string UITexts::Colour(std::string_view format, std::string_view text) {
  std::string out(format);
  // Only the first {0} is replaced, and 3 is its length: "[{0}]" with "Lv" gives "[Lv]". Other
  // braces stay as they are, and a format without {0} comes back unchanged, without the text.
  if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, text);
  return out;
}

// A key that is not found gives an empty string and no log line here. The text is returned as a
// copy, so callers may keep or change it.
std::string UITexts::Translate(std::string_view key) {
  const std::string* text = engine::Localization::Main().Find(key);
  return text ? *text : std::string();
}

std::string UITexts::StatDisplayName(std::string_view statKey) {
  const std::string* key = FindStatTextKey(statKey);
  // A stat without a row is looked up under its own name, so a caller may also pass a text key
  // directly. "stat_armor" becomes "Txt_Stats_Name_Armor"; a name not in the table goes to
  // Translate as it stands.
  return Translate(key ? std::string_view(*key) : statKey);
}

std::string UITexts::CardTypeDisplayName(CardType type) { return Translate(CardTypeTextKey(type)); }

// These getters keep nothing between calls; the text is looked up afresh each time.
std::string UITexts::GetWaveCompletedText() { return Translate(kWaveCompleted); }
std::string UITexts::GetRunWonText() { return Translate(kRunWon); }
std::string UITexts::GetRunLostText() { return Translate(kRunLost); }
// The {0} is left in for the caller to fill in. It is added after translation, so the translated
// text should not bring its own; a missing translation still leaves " - {0}".
std::string UITexts::GetRerollFormat() { return Translate(kReroll) + " - {0}"; }
std::string UITexts::GetRecycleFormat() { return Translate(kRecycle) + "(+{0})"; }
std::string UITexts::GetRebirthNumberText() { return Translate(kRebirthNumber); }
std::string UITexts::GetWarehouseGoldTip() { return Translate(kWarehouseGold); }
std::string UITexts::GetWarehouseWeaponTip() { return Translate(kWarehouseWeapon); }
std::string UITexts::GetWarehouseBuyTip() { return Translate(kWarehouseBuy); }
std::string UITexts::GetWarehouseLockTip() { return Translate(kWarehouseLock); }
std::string UITexts::GetWarehouseRewardTip() { return Translate(kWarehouseReward); }

// Keys used by several card types appear several times, so the list is not a set. A new message
// constant has to be added to the list below by hand, while new table rows are picked up by
// themselves.
std::vector<std::string_view> UITexts::AllTextKeys() {
  std::vector<std::string_view> keys(kCardTypeKeys.begin(), kCardTypeKeys.end());
  // The reference matters: keys holds views, and a copied pair would be gone after its turn of the
  // loop, leaving the view pointing at nothing.
  for (const auto& [stat, key] : StatTextKeys()) keys.push_back(key);
  for (std::string_view k : {kWaveCompleted, kRunWon, kRunLost, kReroll, kRecycle, kRebirthNumber, kWarehouseGold,
                             kWarehouseWeapon, kWarehouseBuy, kWarehouseLock, kWarehouseReward})
    keys.push_back(k);
  return keys;
}
