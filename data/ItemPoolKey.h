#pragma once
// Keys of the item pools of one tier. Rolls take ITEMS, WEAPONS or UPGRADES as their type; the
// starting-item effect names the pool its card comes from.
#include <array>
#include <string_view>

#include "data/EnumNames.h"

enum class ItemPoolKey {
  ALL_ITEMS, ITEMS, WEAPONS, CONSUMABLES, UPGRADES, MIN_WAVE, BASE_CHANCE, WAVE_BONUS_CHANCE, MAX_CHANCE
};
template <>
struct EnumNames<ItemPoolKey> {
  static constexpr std::array<std::string_view, 9> kNames = {
      "ALL_ITEMS", "ITEMS", "WEAPONS", "CONSUMABLES", "UPGRADES",
      "MIN_WAVE", "BASE_CHANCE", "WAVE_BONUS_CHANCE", "MAX_CHANCE"};
};
