#pragma once
// The rich text of a card's effects as the description panels show it: every effect of the card,
// then the effects its upgrade levels add up to a target level that the card's own effects do not
// already list, each described for the local player's run. An effect whose upgrade bonus grows
// between the card's current level and the target is followed by the gain in orange; for an owned
// equipment piece its level bonus gain follows in the same way.
#include <string>

class CardBase;
struct EquipData;

class CardEffectsText {
 public:
  // level -1: the card's own upgrade level; equipId -1: no equipment piece. The piece of a
  // positive id is `piece` when given, else the profile's piece with that id.
  static std::string Of(const CardBase& card, int level, int equipId, const EquipData* piece = nullptr);

  static constexpr const char* kLineBreak = "\r\n";
  static constexpr const char* kGainOpen = "<color=#FFB800>  (+";
  static constexpr const char* kGainClose = ")</color>";
};
