#pragma once
// The rules of an owned equipment piece (EquipData): rolling its stat lines, building its effect
// objects, the bonus its upgrade level adds to a line, putting its lines on a player's run and
// taking them off again, and the text that describes them. The record lives in the data layer;
// these rules need the live effects and the run data, so they live here and the game installs
// them into the record's and the run data's hooks.
#include <string>

#include "data/EquipData.h"

class Effect;
class EquipCard;
class PlayerRunData;
class WeaponCard;

class EquipRules {
 public:
  static constexpr const char* kGainOpen = "<color=#FFB800>  (";
  static constexpr const char* kGainClose = ")</color>";

  // The piece's card: the weapon card with its number, else the equipment card; null when none.
  static const EquipCard* Card(const EquipData& piece);
  // The card when it is a weapon card, else null.
  static const WeaponCard* WeaponCardOf(const EquipData& piece);

  // Rolls the stat lines of a new piece and builds its effects. A piece that already has lines
  // keeps them (they are what the profile saved); only its effects are rebuilt.
  static void CreateEffect(EquipData& piece);
  // One plain effect per stat line, in order, replacing whatever was built before.
  static void InitEffect(EquipData& piece);
  // What `levels` upgrade levels add to the line `line`, to one decimal (ties to the even digit).
  static float GetLevelUpProp(const EquipData& piece, const Effect& line, int levels);
  // The piece's lines and their level bonus on and off the run; the bonus counts in whole steps.
  static void EquipThis(EquipData& piece, PlayerRunData& run);
  static void DiscardThis(EquipData& piece, PlayerRunData& run);
  // One text line per stat line, each followed by "\r\n", with the gain up to `upLevel` when that
  // is above the piece's level.
  static std::string GetStatsText(const EquipData& piece, int upLevel);

  // `value` brought to one decimal place, ties to the even digit.
  static double RoundToTenth(double value);
};
