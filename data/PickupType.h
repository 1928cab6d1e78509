#pragma once
// The kinds of loot drops.
#include <array>
#include <string_view>

#include "data/EnumNames.h"

enum class PickupType { Gold, Food, Box, LegendaryBox, Diamond, Equip, Wood };
template <>
struct EnumNames<PickupType> {
  static constexpr std::array<std::string_view, 7> kNames = {"Gold", "Food", "Box", "LegendaryBox",
                                                             "Diamond", "Equip", "Wood"};
};
