/*
 * Pairs each enumeration with an EnumNames specialisation that holds the text of its values. The
 * names stand in the order of the enumerators, so a value's number is also the index of its name,
 * and both lists must change together.
 */
#pragma once
// The enumerations of cards and their definition records, numbered from 0 in the order given.
#include <array>
#include <string_view>

#include "data/EnumNames.h"

// Kind and class tags of a card. Primitive and later are the weapon classes of set bonuses.
enum class CardType {
  // A tag put in before Primitive, now number 6, shifts the numbers of all that follow.
  Character, Difficulty, LevelUp, Prop, Unique, Astrict, Primitive, Precise, Heavy, Ethereal, Gun,
  Support, Unarmed, Blunt, Elemental, Tool, Blade, Explosive, Medical, Medieval, UnAvailable, Defense
};
template <>
struct EnumNames<CardType> {
  // The count is written by hand: if it is too small the list does not compile, and if it is too
  // large the spare names are empty.
  static constexpr std::array<std::string_view, 22> kNames = {
      "Character", "Difficulty", "LevelUp", "Prop", "Unique", "Astrict", "Primitive", "Precise",
      "Heavy", "Ethereal", "Gun", "Support", "Unarmed", "Blunt", "Elemental", "Tool", "Blade",
      "Explosive", "Medical", "Medieval", "UnAvailable", "Defense"};
};

// Show is 0 and is also the state a new card starts in.
enum class CardState { Show, Equip, Discard };
template <>
struct EnumNames<CardState> {
  static constexpr std::array<std::string_view, 3> kNames = {"Show", "Equip", "Discard"};
};

// SHOOT is ranged; the other two are melee.
enum class AttackType { SHOOT, THRUST, SWEEP };
template <>
struct EnumNames<AttackType> {
  static constexpr std::array<std::string_view, 3> kNames = {"SHOOT", "THRUST", "SWEEP"};
};

// Explosive is also a CardType, but the numbers differ: 11 here and 17 there. Convert by name, not
// by number.
enum class WeaponType {
  Glove, Dagger, Sword, Hammer, Spear, Darts, Boomerang, Axe, Shield, Money, Heal, Explosive, Pistol,
  FrozenGun, Crossbow, MachineGun, FlameThrower, Rocket
};
template <>
struct EnumNames<WeaponType> {
  static constexpr std::array<std::string_view, 18> kNames = {
      "Glove", "Dagger", "Sword", "Hammer", "Spear", "Darts", "Boomerang", "Axe", "Shield",
      "Money", "Heal", "Explosive", "Pistol", "FrozenGun", "Crossbow", "MachineGun",
      "FlameThrower", "Rocket"};
};

enum class WeaponAttackType { Melee, Range, Defense };
template <>
struct EnumNames<WeaponAttackType> {
  static constexpr std::array<std::string_view, 3> kNames = {"Melee", "Range", "Defense"};
};

// Weapon is 0, so a zero-initialised EquipType reads as a weapon.
enum class EquipType { Weapon, Head, Body, Legs, Ring, Arm };
template <>
struct EnumNames<EquipType> {
  static constexpr std::array<std::string_view, 6> kNames = {"Weapon", "Head", "Body",
                                                             "Legs",   "Ring", "Arm"};
};

// A weapon's shape in the backpack grid.
enum class ItemShape {
  // BagLayout stores a shape at its number less one, so None must stay 0: TShaped, number 7, lies
  // at index 6. A new shape also needs BagLayout::kShapeCount raised.
  None, One, TwoV, TwoH, ThreeV, ThreeH, LShaped, TShaped, TwoTwo, LShapedR, LShapedS, GunShaped,
  LGunShaped, LShapedRS
};
template <>
struct EnumNames<ItemShape> {
  // One more than BagLayout::kShapeCount, because None has a name but no cells.
  static constexpr std::array<std::string_view, 14> kNames = {
      "None",    "One",      "TwoV",     "TwoH",      "ThreeV",     "ThreeH",   "LShaped",
      "TShaped", "TwoTwo",   "LShapedR", "LShapedS",  "GunShaped",  "LGunShaped", "LShapedRS"};
};

enum class UnitType { PLAYER, ENEMY, NEUTRAL, STRUCTURE, BOSS };
template <>
struct EnumNames<UnitType> {
  static constexpr std::array<std::string_view, 5> kNames = {"PLAYER", "ENEMY", "NEUTRAL",
                                                             "STRUCTURE", "BOSS"};
};
