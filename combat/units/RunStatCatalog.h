#pragma once
// The run's stat keys: the 146 keys a fresh stat dictionary holds, in their order and with their
// defaults, which key is the gain key of which, and which keys the wave-bonus and linked tables
// keep. Built once per process; every lookup here is an array index by the key's dense index.
//
// Keys that a save or content adds later are ordinary StatKeys: they have no default, their gain
// key ("gain_" + key) is found the first time it is asked for and then kept.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/StatKey.h"

// What a key of the fresh dictionary holds.
enum class RunStatKind : uint8_t {
  Int,         // a scalar stat
  EffectList,  // a list of applied effects (EffectList<T>, see RunListType)
  IntPair,     // "remove_speed": std::array<int, 2>
  Burning,     // "burn_chance": a BurningData record
  CardList,    // "starting_item": std::vector<CardBase*>
};

// The element class of an effect-list key.
enum class RunListType : uint8_t {
  None, Effect, StatEffect, ItemExplodingEffect, GainStatForEveryStatEffect, ChanceStatDamageEffect,
  ProjectileEffect, ClassBonusEffect, ConvertStatEffect, StructureEffect, LevelUpEffect, WeaponEffect
};

struct RunStatDefault {
  StatKey key;
  RunStatKind kind = RunStatKind::Int;
  int value = 0;  // Int keys
  RunListType list = RunListType::None;
};

class RunStatCatalog {
 public:
  static constexpr size_t kKeyCount = 146;
  static constexpr size_t kBonusKeyCount = 22;
  static constexpr size_t kLinkedKeyCount = 18;
  static constexpr int kNoSlot = -1;

  // The 146 keys of a fresh dictionary, in order.
  static std::span<const RunStatDefault> Defaults();
  // The fixed keys of the wave-bonus and linked tables, in order.
  static std::span<const StatKey> BonusKeys();
  static std::span<const StatKey> LinkedKeys();

  // What a read of one key needs: its gain key ("gain_" + key; always there for a valid key,
  // whether the dictionary holds it is the caller's question) and its positions in the bonus and
  // linked tables (kNoSlot when not kept there). Found the first time a key is asked for, then an
  // array read.
  struct KeyInfo {
    uint32_t gain = StatKey::kNone;  // the gain key's index (StatKey::index())
    int8_t bonusSlot = kNoSlot;
    int8_t linkedSlot = kNoSlot;
  };
  static const KeyInfo& InfoOf(StatKey key) {
    const uint32_t i = key.index();
    if (i < infos_.size() && infos_[i].gain != StatKey::kNone) return infos_[i];
    return Resolve(key);
  }
  static StatKey GainKeyOf(StatKey key) {
    const uint32_t i = InfoOf(key).gain;
    return i == StatKey::kNone ? StatKey() : gainKeys_[i];
  }
  static int BonusSlotOf(StatKey key) { return InfoOf(key).bonusSlot; }
  static int LinkedSlotOf(StatKey key) { return InfoOf(key).linkedSlot; }

  // The StatKey of an interned name (interning the name as a stat key on first use), by an array
  // read after the first time.
  static StatKey KeyOf(engine::Name name) {
    const uint32_t id = name.id();
    if (id < keysByName_.size() && keysByName_[id].valid()) return keysByName_[id];
    return InternName(name);
  }
  static StatKey KeyOf(StatKey key) { return key; }
  static StatKey KeyOf(std::string_view text) { return StatKey(text); }

 private:
  struct Data {
    std::vector<RunStatDefault> defaults;
    std::vector<StatKey> bonusKeys, linkedKeys;
  };
  static const Data& Instance();
  // The first read of a key: fills the table of every default key on the first call of all, then
  // adds the key when it is still unknown.
  static const KeyInfo& Resolve(StatKey key);
  static StatKey InternName(engine::Name name);
  // Interns "gain_" + key and keeps it for GainKeyOf; its index.
  static uint32_t InternGain(StatKey key);

  // Read inline by every stat read; empty vectors need no start-up code, so they are ready before
  // any static key is made.
  static inline std::vector<KeyInfo> infos_;             // by key index
  static inline std::vector<StatKey> keysByName_;        // by engine::Name id
  static inline std::vector<StatKey> gainKeys_;          // by the gain key's index
};

// Keys the run code reads by name.
namespace RunStats {
inline const StatKey MaxHp{"stat_max_hp"};
inline const StatKey Armor{"stat_armor"};
inline const StatKey CritChance{"stat_crit_chance"};
inline const StatKey Luck{"stat_luck"};
inline const StatKey AttackSpeed{"stat_attack_speed"};
inline const StatKey ElementalDamage{"stat_elemental_damage"};
inline const StatKey HpRegeneration{"stat_hp_regeneration"};
inline const StatKey Lifesteal{"stat_lifesteal"};
inline const StatKey MeleeDamage{"stat_melee_damage"};
inline const StatKey PercentDamage{"stat_percent_damage"};
inline const StatKey Dodge{"stat_dodge"};
inline const StatKey Engineering{"stat_engineering"};
inline const StatKey Range{"stat_range"};
inline const StatKey RangedDamage{"stat_ranged_damage"};
inline const StatKey Speed{"stat_speed"};
inline const StatKey Harvesting{"stat_harvesting"};
inline const StatKey Def{"stat_def"};
inline const StatKey Heal{"stat_heal"};
inline const StatKey Silver{"stat_silver"};
inline const StatKey GetSilver{"stat_get_silver"};
inline const StatKey GainMaxHp{"gain_stat_max_hp"};
inline const StatKey GainHarvesting{"gain_stat_harvesting"};
inline const StatKey WeaponSlot{"weapon_slot"};
inline const StatKey XpGain{"xp_gain"};
inline const StatKey NoMeleeWeapons{"no_melee_weapons"};
inline const StatKey NoRangedWeapons{"no_ranged_weapons"};
inline const StatKey ConsumableHeal{"consumable_heal"};
inline const StatKey HpCap{"hp_cap"};
inline const StatKey MaxRangedWeapons{"max_ranged_weapons"};
inline const StatKey MaxMeleeWeapons{"max_melee_weapons"};
inline const StatKey MinWeaponTier{"min_weapon_tier"};
inline const StatKey MaxWeaponTier{"max_weapon_tier"};
inline const StatKey HpShop{"hp_shop"};
inline const StatKey RemoveSpeed{"remove_speed"};
inline const StatKey BurnChance{"burn_chance"};
inline const StatKey StatLinks{"stat_links"};
inline const StatKey UniqueWeaponEffects{"unique_weapon_effects"};
inline const StatKey AdditionalWeaponEffects{"additional_weapon_effects"};
inline const StatKey StartingItem{"starting_item"};
inline const StatKey Structures{"structures"};
inline const StatKey ConsumableStatsWhileMax{"consumable_stats_while_max"};
inline const StatKey ExplodeOnConsumable{"explode_on_consumable"};
inline const StatKey StatsNextWave{"stats_next_wave"};
inline const StatKey LevelUpEffect{"levelup_effect"};
inline const StatKey WeaponEffect{"weapon_effect"};
// Sources of stat links that are not stats.
inline const StatKey Structure{"structure"};
inline const StatKey LivingEnemy{"living_enemy"};
inline const StatKey NearMeleeWeaponStat{"near_meleeweapon_stat"};
inline const StatKey NearRangeWeaponStat{"near_rangeweapon_stat"};
}  // namespace RunStats
