#pragma once
// The kinds of loot drops. The numbers are stored; None (-1) has no name in data.
#include <array>
#include <string_view>

#include "data/EnumNames.h"

enum class PickupType { None = -1, Gold = 0, Food = 1, Box = 2, LegendaryBox = 3, Diamond = 4, Equip = 5, Wood = 6 };
template <>
struct EnumNames<PickupType> {
  static constexpr std::array<std::string_view, 7> kNames = {"Gold", "Food", "Box", "LegendaryBox",
                                                             "Diamond", "Equip", "Wood"};
};
