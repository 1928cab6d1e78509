// The fresh stat dictionary: its 146 keys in order with their kinds and defaults, the side
// tables' fixed keys, and how a stat's total is read.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunStatCatalog.h"

namespace {

// Pins the stat dictionary and its companion tables against a list written out by hand, so that an
// added, dropped, moved or retyped default fails here. The first test walks that list beside a
// freshly initialised dictionary, checking position by index and then contents by key. The second
// does the same for the keys that wave bonuses and stat links may target. The third checks how a
// stat finds its gain key and how that gain scales the total. Tests share no run data: where one
// is needed, it is built locally and filled by InitDefaultStats before anything is read.
enum class K { Int, List, Pair, Burn, Cards };
// One expected entry. The row's position in the table matters as much as its contents, because the
// test compares index i here with index i in the dictionary.
struct Golden {
  std::string_view key;
  K kind;
  // Compared for Int rows alone. The other kinds carry 0 as filler, and their contents are
  // checked, if at all, in their own switch case.
  int value;
};

// The dictionary a reset builds, entry by entry.
constexpr Golden kGolden[] = {
    {"stat_max_hp", K::Int, 10}, {"stat_armor", K::Int, 0}, {"stat_crit_chance", K::Int, 0},
    {"stat_luck", K::Int, 0}, {"stat_attack_speed", K::Int, 0}, {"stat_elemental_damage", K::Int, 0},
    {"stat_hp_regeneration", K::Int, 0}, {"stat_lifesteal", K::Int, 0}, {"stat_melee_damage", K::Int, 0},
    {"stat_percent_damage", K::Int, 0}, {"stat_dodge", K::Int, 0}, {"stat_engineering", K::Int, 0},
    {"stat_range", K::Int, 0}, {"stat_ranged_damage", K::Int, 0}, {"stat_speed", K::Int, 0},
    {"stat_harvesting", K::Int, 0}, {"stat_def", K::Int, 0}, {"stat_heal", K::Int, 0},
    {"stat_silver", K::Int, 0}, {"stat_get_silver", K::Int, 0},
    {"gain_stat_max_hp", K::Int, 0}, {"gain_stat_armor", K::Int, 0}, {"gain_stat_crit_chance", K::Int, 0},
    {"gain_stat_luck", K::Int, 0}, {"gain_stat_attack_speed", K::Int, 0},
    {"gain_stat_elemental_damage", K::Int, 0}, {"gain_stat_hp_regeneration", K::Int, 0},
    {"gain_stat_lifesteal", K::Int, 0}, {"gain_stat_melee_damage", K::Int, 0},
    {"gain_stat_percent_damage", K::Int, 0}, {"gain_stat_dodge", K::Int, 0},
    {"gain_stat_engineering", K::Int, 0}, {"gain_stat_range", K::Int, 0},
    {"gain_stat_ranged_damage", K::Int, 0}, {"gain_stat_speed", K::Int, 0},
    {"gain_stat_harvesting", K::Int, 0}, {"gain_stat_def", K::Int, 0},
    {"weapon_slot", K::Int, 6}, {"xp_gain", K::Int, 0}, {"items_price", K::Int, 0},
    {"number_of_enemies", K::Int, 0}, {"no_melee_weapons", K::Int, 0}, {"no_ranged_weapons", K::Int, 0},
    {"consumable_heal", K::Int, 0}, {"burning_cooldown_reduction", K::Int, 0}, {"burning_spread", K::Int, 0},
    {"piercing", K::Int, 0}, {"piercing_damage", K::Int, 0}, {"hp_start_wave", K::Int, 100},
    {"hp_start_next_wave", K::Int, 100}, {"no_min_range", K::Int, 0}, {"pacifist", K::Int, 0},
    {"pickup_range", K::Int, 0}, {"chance_double_gold", K::Int, 0}, {"bounce", K::Int, 0},
    {"bounce_damage", K::Int, 0}, {"heal_when_pickup_gold", K::Int, 0}, {"enemy_health", K::Int, 0},
    {"enemy_damage", K::Int, 0}, {"enemy_speed", K::Int, 0}, {"gain_pct_gold_start_wave", K::Int, 0},
    {"item_box_gold", K::Int, 0}, {"knockback", K::Int, 0}, {"torture", K::Int, 0},
    {"recycling_gains", K::Int, 0}, {"one_shot_trees", K::Int, 0}, {"hp_cap", K::Int, 999999},
    {"lose_hp_per_second", K::Int, 0}, {"cant_stop_moving", K::Int, 0}, {"map_size", K::Int, 0},
    {"max_ranged_weapons", K::Int, 999}, {"max_melee_weapons", K::Int, 999}, {"gambler", K::Int, 0},
    {"dodge_cap", K::Int, 60}, {"group_structures", K::Int, 0}, {"double_hp_regen", K::Int, 0},
    {"can_attack_while_moving", K::Int, 1}, {"trees", K::Int, 0}, {"trees_start_wave", K::Int, 0},
    {"min_weapon_tier", K::Int, 0}, {"max_weapon_tier", K::Int, 99}, {"hp_shop", K::Int, 0},
    {"gold_drops", K::Int, 100}, {"harvesting_growth", K::Int, 5}, {"free_rerolls", K::Int, 0},
    {"instant_gold_attracting", K::Int, 0}, {"leave_burning", K::Int, 0}, {"inflation", K::Int, 0},
    {"boss_strength", K::Int, 0}, {"double_boss", K::Int, 0}, {"diff_gold_drops", K::Int, 0},
    {"explosion_size", K::Int, 0}, {"explosion_damage", K::Int, 0}, {"gain_explosion_damage", K::Int, 0},
    {"gain_piercing_damage", K::Int, 0}, {"gain_bounce_damage", K::Int, 0},
    {"neutral_gold_drops", K::Int, 0}, {"enemy_gold_drops", K::Int, 0}, {"wandering_bots", K::Int, 0},
    {"hit_protection", K::Int, 0}, {"weapons_price", K::Int, 0}, {"minimum_weapons_in_shop", K::Int, 0},
    {"destroy_weapons", K::Int, 0}, {"damage_against_bosses", K::Int, 0},
    {"extra_enemies_next_wave", K::Int, 0}, {"giant_crit_damage", K::Int, 0},
    {"double_hp_regen_below_half_health", K::Int, 0}, {"heal_on_crit_kill", K::Int, 0},
    {"wood_to_gold", K::Int, 0}, {"add_wood", K::Int, 0}, {"add_wave_gold", K::Int, 0},
    {"refresh_shop_price", K::Int, 0}, {"refresh_shop_num", K::Int, 0}, {"reward_money", K::Int, 0},
    {"gold_on_crit_kill", K::List, 0}, {"remove_speed", K::Pair, 0}, {"explode_on_hit", K::List, 0},
    {"explode_on_death", K::List, 0}, {"stat_links", K::List, 0}, {"burn_chance", K::Burn, 0},
    {"temp_stats_on_hit", K::List, 0}, {"dmg_when_pickup_gold_from_luck", K::List, 0},
    {"dmg_when_death_from_luck", K::List, 0}, {"projectiles_on_death", K::List, 0},
    {"weapon_class_bonus", K::List, 0}, {"alien_eyes", K::List, 0}, {"stats_end_of_wave", K::List, 0},
    {"convert_stats_end_of_wave", K::List, 0}, {"unique_weapon_effects", K::List, 0},
    {"additional_weapon_effects", K::List, 0}, {"starting_item", K::Cards, 0},
    {"temp_stats_while_not_moving", K::List, 0}, {"temp_stats_while_moving", K::List, 0},
    {"structures", K::List, 0}, {"temp_stats_stacking", K::List, 0}, {"convert_stats_half_wave", K::List, 0},
    {"consumable_stats_while_max", K::List, 0}, {"explode_on_consumable", K::List, 0},
    {"dmg_when_heal", K::List, 0}, {"heal_on_dodge", K::List, 0}, {"dmg_on_dodge", K::List, 0},
    {"structures_cooldown_reduction", K::List, 0}, {"upgrade_random_weapon", K::List, 0},
    {"stats_next_wave", K::List, 0}, {"levelup_effect", K::List, 0}, {"weapon_effect", K::List, 0}};

// Equal sizes plus a matching key at each position leave no room for extra, missing or reordered
// entries. A new default therefore needs a row at the same position in the table and a new count
// in both size checks.
TEST(RunStatDefaults, FreshDictionaryHoldsExactlyTheGoldenKeysInOrder) {
  // Fails the build when a row is added or lost, before the dictionary is even constructed.
  static_assert(std::size(kGolden) == 146);
  PlayerRunData data(nullptr);
  data.InitDefaultStats();
  // Fatal on purpose: the loop below indexes the dictionary with the table's length, so the sizes
  // must agree first.
  ASSERT_EQ(data.Stats.size(), 146u);
  for (size_t i = 0; i < std::size(kGolden); ++i) {
    const Golden& g = kGolden[i];
    // All rows run through the same few checks, so the key has to be attached for a failure to
    // show which row it came from.
    SCOPED_TRACE(std::string(g.key));
    // Not fatal, and the lookups below go by key rather than by index. If two entries swap places,
    // this line reports both while their kinds and values are still checked.
    EXPECT_EQ(data.Stats.KeyAt(i).str(), g.key);
    const StatKey key(g.key);
    switch (g.kind) {
      case K::Int:
        // An ASSERT leaves the whole test, which prevents the dereference on the next line but
        // also leaves the later rows unchecked.
        ASSERT_NE(data.Stats.FindInt(key), nullptr);
        EXPECT_EQ(*data.Stats.FindInt(key), g.value);
        break;
      // Held by remove_speed alone; both halves must start at zero.
      case K::Pair: {
        const auto* pair = data.Stats.FindObject<std::array<int, 2>>(key);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ((*pair)[0], 0);
        EXPECT_EQ((*pair)[1], 0);
        break;
      }
      // Held by starting_item, which must exist as an empty vector: present with no cards, not
      // absent.
      case K::Cards: {
        const auto* cards = data.Stats.FindObject<std::vector<CardBase*>>(key);
        ASSERT_NE(cards, nullptr);
        EXPECT_TRUE(cards->empty());
        break;
      }
      // These confirm only that an object is stored under the key. Neither its element type nor
      // its emptiness is checked here.
      case K::List:
      case K::Burn:
        EXPECT_EQ(data.Stats.KindOf(key), StatDictionary::Kind::Object);
        break;
    }
  }
}

TEST(RunStatDefaults, SideTablesKeepTheirFixedKeys) {
  const std::vector<std::string_view> bonus = {
      "stat_max_hp", "stat_armor", "stat_crit_chance", "stat_luck", "stat_attack_speed",
      "stat_elemental_damage", "stat_hp_regeneration", "stat_lifesteal", "stat_melee_damage",
      "stat_percent_damage", "stat_dodge", "stat_engineering", "stat_range", "stat_ranged_damage",
      "stat_speed", "stat_harvesting", "explosion_size", "explosion_damage", "xp_gain",
      "enemy_health", "enemy_damage", "enemy_speed"};
  // Fatal so that the loop cannot index past the end of the shorter list.
  ASSERT_EQ(RunStatCatalog::BonusKeys().size(), bonus.size());
  for (size_t i = 0; i < bonus.size(); ++i) EXPECT_EQ(RunStatCatalog::BonusKeys()[i].str(), bonus[i]);
  // The 16 stat_ keys from stat_max_hp to stat_harvesting, then the two explosion keys, giving 16
  // + 2 = 18.
  ASSERT_EQ(RunStatCatalog::LinkedKeys().size(), 18u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(RunStatCatalog::LinkedKeys()[i].str(), bonus[i]);
  EXPECT_EQ(RunStatCatalog::LinkedKeys()[16].str(), "explosion_size");
  EXPECT_EQ(RunStatCatalog::LinkedKeys()[17].str(), "explosion_damage");
  // xp_gain can take a wave bonus, being in the list above, but cannot be the target of a link.
  EXPECT_EQ(RunStatCatalog::LinkedSlotOf(StatKey("xp_gain")), RunStatCatalog::kNoSlot);
  // stat_def is an ordinary dictionary entry, yet has no wave bonus slot: being in the dictionary
  // does not imply a place in the side tables.
  EXPECT_EQ(RunStatCatalog::BonusSlotOf(StatKey("stat_def")), RunStatCatalog::kNoSlot);
}

// The gain key is the stat's full key with "gain_" in front, so stat_armor pairs with
// gain_stat_armor. Having such a name does not mean the dictionary holds an entry for it.
TEST(RunStatDefaults, GainKeysPairWithTheirStats) {
  EXPECT_EQ(RunStatCatalog::GainKeyOf(StatKey("explosion_damage")).str(), "gain_explosion_damage");
  EXPECT_EQ(RunStatCatalog::GainKeyOf(StatKey("bounce_damage")).str(), "gain_bounce_damage");
  // A key that content adds later gets its gain key the same way.
  EXPECT_EQ(RunStatCatalog::GainKeyOf(StatKey("added_by_content")).str(), "gain_added_by_content");

  PlayerRunData data(nullptr);
  data.InitDefaultStats();
  // A stat without a gain entry must be left unscaled, hence a factor of 1 rather than 0.
  EXPECT_FLOAT_EQ(data.GainMultiplier(StatKey("stat_heal")), 1.f);  // no gain key in the dictionary
  // Gain is a percentage added to 100, so -50 gives a factor of 0.5.
  data.SetStat(StatKey("gain_explosion_damage"), -50);
  data.SetStat(StatKey("explosion_damage"), 7);
  // 7 × 0.5 = 3.5, with no bonus or link set. The odd stored value makes any rounding of the base
  // visible.
  EXPECT_FLOAT_EQ(data.GetStat(StatKey("explosion_damage")), 3.5f);
}

}  // namespace
