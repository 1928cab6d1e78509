/*
 * Builds the table of default run stats and answers, for a key, which key is its gain key and
 * which slot it has in the bonus and linked tables. The constant arrays feed Instance, which
 * assembles them once; the first call to Resolve then spreads that data over static vectors
 * indexed by key. Keys met later are added one at a time. These vectors grow on demand, so a
 * KeyInfo reference is good only until a new key is resolved.
 */
#include "combat/units/RunStatCatalog.h"

#include <algorithm>
#include <string>

namespace {

// The order matters, because the two constants below are lengths of prefixes of this array.
// stat_heal, stat_silver and stat_get_silver thus get no generated gain key, and stat_def gets one
// but stays out of both tables. A key inserted near the front shifts all of these borders.
constexpr std::string_view kPrimary[] = {
    "stat_max_hp", "stat_armor", "stat_crit_chance", "stat_luck", "stat_attack_speed",
    "stat_elemental_damage", "stat_hp_regeneration", "stat_lifesteal", "stat_melee_damage",
    "stat_percent_damage", "stat_dodge", "stat_engineering", "stat_range", "stat_ranged_damage",
    "stat_speed", "stat_harvesting", "stat_def", "stat_heal", "stat_silver", "stat_get_silver"};
constexpr size_t kPrimaryWithGain = 17;  // "stat_max_hp" ... "stat_def"
constexpr size_t kPrimaryInTables = 16;  // "stat_max_hp" ... "stat_harvesting"

struct IntKey {
  std::string_view key;
  int value;
};
// Limits start high instead of at 0 so that they do not bind at first, such as hp_cap and
// max_ranged_weapons. The gain keys of explosion, piercing and bounce damage are listed by hand,
// since generated ones cover only the primary stats.
constexpr IntKey kScalars[] = {
    {"weapon_slot", 6}, {"xp_gain", 0}, {"items_price", 0}, {"number_of_enemies", 0},
    {"no_melee_weapons", 0}, {"no_ranged_weapons", 0}, {"consumable_heal", 0},
    {"burning_cooldown_reduction", 0}, {"burning_spread", 0}, {"piercing", 0}, {"piercing_damage", 0},
    {"hp_start_wave", 100}, {"hp_start_next_wave", 100}, {"no_min_range", 0}, {"pacifist", 0},
    {"pickup_range", 0}, {"chance_double_gold", 0}, {"bounce", 0}, {"bounce_damage", 0},
    {"heal_when_pickup_gold", 0}, {"enemy_health", 0}, {"enemy_damage", 0}, {"enemy_speed", 0},
    {"gain_pct_gold_start_wave", 0}, {"item_box_gold", 0}, {"knockback", 0}, {"torture", 0},
    {"recycling_gains", 0}, {"one_shot_trees", 0}, {"hp_cap", 999999}, {"lose_hp_per_second", 0},
    {"cant_stop_moving", 0}, {"map_size", 0}, {"max_ranged_weapons", 999}, {"max_melee_weapons", 999},
    {"gambler", 0}, {"dodge_cap", 60}, {"group_structures", 0}, {"double_hp_regen", 0},
    {"can_attack_while_moving", 1}, {"trees", 0}, {"trees_start_wave", 0}, {"min_weapon_tier", 0},
    {"max_weapon_tier", 99}, {"hp_shop", 0}, {"gold_drops", 100}, {"harvesting_growth", 5},
    {"free_rerolls", 0}, {"instant_gold_attracting", 0}, {"leave_burning", 0}, {"inflation", 0},
    {"boss_strength", 0}, {"double_boss", 0}, {"diff_gold_drops", 0}, {"explosion_size", 0},
    {"explosion_damage", 0}, {"gain_explosion_damage", 0}, {"gain_piercing_damage", 0},
    {"gain_bounce_damage", 0}, {"neutral_gold_drops", 0}, {"enemy_gold_drops", 0},
    {"wandering_bots", 0}, {"hit_protection", 0}, {"weapons_price", 0},
    {"minimum_weapons_in_shop", 0}, {"destroy_weapons", 0}, {"damage_against_bosses", 0},
    {"extra_enemies_next_wave", 0}, {"giant_crit_damage", 0},
    {"double_hp_regen_below_half_health", 0}, {"heal_on_crit_kill", 0}, {"wood_to_gold", 0},
    {"add_wood", 0}, {"add_wave_gold", 0}, {"refresh_shop_price", 0}, {"refresh_shop_num", 0},
    {"reward_money", 0}};

struct ObjectKey {
  std::string_view key;
  RunStatKind kind;
  RunListType list;
};
using K = RunStatKind;
using L = RunListType;
// The list type must agree with the type readers ask for: stats_next_wave, for example, is read as
// EffectList<Effect> by the run save. Kinds other than EffectList carry None.
constexpr ObjectKey kObjects[] = {
    {"gold_on_crit_kill", K::EffectList, L::StatEffect},
    {"remove_speed", K::IntPair, L::None},
    {"explode_on_hit", K::EffectList, L::ItemExplodingEffect},
    {"explode_on_death", K::EffectList, L::ItemExplodingEffect},
    {"stat_links", K::EffectList, L::GainStatForEveryStatEffect},
    {"burn_chance", K::Burning, L::None},
    {"temp_stats_on_hit", K::EffectList, L::StatEffect},
    {"dmg_when_pickup_gold_from_luck", K::EffectList, L::ChanceStatDamageEffect},
    {"dmg_when_death_from_luck", K::EffectList, L::ChanceStatDamageEffect},
    {"projectiles_on_death", K::EffectList, L::ProjectileEffect},
    {"weapon_class_bonus", K::EffectList, L::ClassBonusEffect},
    {"alien_eyes", K::EffectList, L::ProjectileEffect},
    {"stats_end_of_wave", K::EffectList, L::StatEffect},
    {"convert_stats_end_of_wave", K::EffectList, L::ConvertStatEffect},
    {"unique_weapon_effects", K::EffectList, L::StatEffect},
    {"additional_weapon_effects", K::EffectList, L::StatEffect},
    {"starting_item", K::CardList, L::None},
    {"temp_stats_while_not_moving", K::EffectList, L::StatEffect},
    {"temp_stats_while_moving", K::EffectList, L::StatEffect},
    {"structures", K::EffectList, L::StructureEffect},
    {"temp_stats_stacking", K::EffectList, L::StatEffect},
    {"convert_stats_half_wave", K::EffectList, L::ConvertStatEffect},
    {"consumable_stats_while_max", K::EffectList, L::StatEffect},
    {"explode_on_consumable", K::EffectList, L::ItemExplodingEffect},
    {"dmg_when_heal", K::EffectList, L::ChanceStatDamageEffect},
    {"heal_on_dodge", K::EffectList, L::ChanceStatDamageEffect},
    {"dmg_on_dodge", K::EffectList, L::ChanceStatDamageEffect},
    {"structures_cooldown_reduction", K::EffectList, L::Effect},
    {"upgrade_random_weapon", K::EffectList, L::Effect},
    {"stats_next_wave", K::EffectList, L::Effect},
    {"levelup_effect", K::EffectList, L::LevelUpEffect},
    {"weapon_effect", K::EffectList, L::WeaponEffect}};

// These follow the 16 primary keys, so explosion_size has slot 16 in both tables, while xp_gain
// has slot 18 in the bonus table and none in the linked one.
constexpr std::string_view kBonusExtra[] = {"explosion_size", "explosion_damage", "xp_gain",
                                            "enemy_health",   "enemy_damage",     "enemy_speed"};
constexpr std::string_view kLinkedExtra[] = {"explosion_size", "explosion_damage"};

}  // namespace

const RunStatCatalog::Data& RunStatCatalog::Instance() {
  // A function-local static is built on first use, so it is ready even when another static
  // initialiser asks for it.
  static const Data data = [] {
    Data d;
    d.defaults.reserve(kKeyCount);
    // The four groups add up to kKeyCount: 20 primary, 17 gain, 77 scalar and 32 object keys. A
    // key added to any array must be matched by that constant.
    for (std::string_view k : kPrimary) d.defaults.push_back({StatKey(k), K::Int, k == "stat_max_hp" ? 10 : 0});
    for (size_t i = 0; i < kPrimaryWithGain; ++i) {
      d.defaults.push_back({StatKey("gain_" + std::string(kPrimary[i])), K::Int, 0});
    }
    for (const IntKey& k : kScalars) d.defaults.push_back({StatKey(k.key), K::Int, k.value});
    for (const ObjectKey& k : kObjects) d.defaults.push_back({StatKey(k.key), k.kind, 0, k.list});

    for (size_t i = 0; i < kPrimaryInTables; ++i) {
      d.bonusKeys.emplace_back(kPrimary[i]);
      d.linkedKeys.emplace_back(kPrimary[i]);
    }
    for (std::string_view k : kBonusExtra) d.bonusKeys.emplace_back(k);
    for (std::string_view k : kLinkedExtra) d.linkedKeys.emplace_back(k);
    return d;
  }();
  return data;
}

std::span<const RunStatDefault> RunStatCatalog::Defaults() { return Instance().defaults; }
std::span<const StatKey> RunStatCatalog::BonusKeys() { return Instance().bonusKeys; }
std::span<const StatKey> RunStatCatalog::LinkedKeys() { return Instance().linkedKeys; }

// The slot is the index of the gain key itself, not of the key it belongs to, which is what
// GainKeyOf expects. Slots skipped by the resize hold default keys. Only the name is interned
// here; no stat is created.
uint32_t RunStatCatalog::InternGain(StatKey key) {
  const StatKey gain("gain_" + key.str());
  if (gain.index() >= gainKeys_.size()) gainKeys_.resize(gain.index() + 1);
  gainKeys_[gain.index()] = gain;
  return gain.index();
}

const RunStatCatalog::KeyInfo& RunStatCatalog::Resolve(StatKey key) {
  static const KeyInfo kNone;
  // The initialiser runs once, on the first call, whichever key was asked for; its value is never
  // used.
  static const bool filled = [] {
    const Data& d = Instance();
    // The reference may dangle after the next growth of infos_, so each use below takes a fresh
    // one.
    auto at = [](StatKey k) -> KeyInfo& {
      if (k.index() >= infos_.size()) infos_.resize(k.index() + 1);
      return infos_[k.index()];
    };
    // Slots fit in int8_t, as the longer table has 22 entries. A slot alone does not mark a key as
    // resolved; the gain index set in the last loop does.
    for (size_t i = 0; i < d.bonusKeys.size(); ++i) at(d.bonusKeys[i]).bonusSlot = static_cast<int8_t>(i);
    for (size_t i = 0; i < d.linkedKeys.size(); ++i) at(d.linkedKeys[i]).linkedSlot = static_cast<int8_t>(i);
    // Every default key up front, so that reads of them never take this path again.
    for (const RunStatDefault& def : d.defaults) at(def.key).gain = InternGain(def.key);
    return true;
  }();
  (void)filled;
  if (!key.valid()) return kNone;
  // Looked up again because the fill above may just have added this very key.
  if (key.index() < infos_.size() && infos_[key.index()].gain != StatKey::kNone) return infos_[key.index()];
  // InternGain touches only gainKeys_, so it cannot move infos_ between this line and the write.
  const uint32_t gain = InternGain(key);
  if (key.index() >= infos_.size()) infos_.resize(key.index() + 1);
  // Keys added after the tables were built are never table keys.
  infos_[key.index()].gain = gain;
  return infos_[key.index()];
}

// An invalid name gives an invalid key and stores nothing. Gaps left by the resize are invalid
// keys too, so KeyOf sends those names here when they are first asked for.
StatKey RunStatCatalog::InternName(engine::Name name) {
  if (!name.valid()) return {};
  const uint32_t id = name.id();
  if (id >= keysByName_.size()) keysByName_.resize(id + 1);
  keysByName_[id] = StatKey(name.str());
  return keysByName_[id];
}
