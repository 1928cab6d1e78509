/*
 * Defines the reward kinds and gives each its text name.
 */
#pragma once
// The kind of a meta-game reward.
#include <array>
#include <string_view>

#include "data/EnumNames.h"

// The names below follow this order, from None at 0 to WeaponDebris at 6, so a new kind needs its
// name at the same position.
enum class RewardKind { None, Golds, Diamond, Strength, Weapon, Equip, WeaponDebris };
template <>
struct EnumNames<RewardKind> {
  static constexpr std::array<std::string_view, 7> kNames = {"None",   "Golds", "Diamond",     "Strength",
                                                             "Weapon", "Equip", "WeaponDebris"};
};
