#pragma once
// The texts of the card description panel: the name with its tier numeral, the comma-joined type
// list and the rich-text body of a weapon, an item, a level-up card, a character or an equipment
// piece, and for weapons the set bonuses of their classes against the weapons the local player
// holds. The panel writes them; building them apart from the panel keeps them testable headless.
#include <functional>
#include <string>
#include <vector>

#include "data/CardEnums.h"

class CardBase;
class EquipCard;
class PlayerRunData;
struct EquipData;

struct ItemStatsTexts {
  std::string Name;
  std::string Types;
  std::string Body;
  std::string Level;  // "Lv" line of an equipment piece; empty otherwise
  int Tier = 0;       // the card's Level() (1 = lowest)
};

class ItemStatsText {
 public:
  static constexpr const char* kLineBreak = "\n";
  static constexpr const char* kGreyOpen = "<color=grey>";
  static constexpr const char* kRandomLineKey = "Txt_GetGoods_Random";

  // EquipData.GetStatsText: the described lines of an owned piece at its level. Unset, the
  // piece's stored lines are described as plain stat lines.
  using PieceText = std::function<std::string(const EquipData& piece, int level)>;

  // A weapon, item, level-up card or character; any other kind gives empty texts. Set bonuses
  // are listed only for a weapon and only when `sets` is true.
  static ItemStatsTexts ForCard(const CardBase& card, bool sets);
  // An owned equipment piece (`card` is the piece's card).
  static ItemStatsTexts ForPiece(const EquipData& piece, const EquipCard& card, const PieceText& pieceText);
  // An equipment card without a piece: its random lines in place of rolled ones.
  static ItemStatsTexts ForEquipCard(const EquipCard& card);

  // The localised name followed by a blank and the tier numeral ("Knife " at tier 1).
  static std::string NameWithNumeral(const CardBase& card);
  // The card's ItemType split at commas, each part localised, joined with ",".
  static std::string TypeList(const CardBase& card);
  // The set block of the weapon classes: for each class with a set, its name, then each bonus
  // with its weapon count; the one bonus in force for the weapons `run` holds (as the run applies
  // it) plain, the others grey.
  static std::string SetBonuses(const std::vector<CardType>& classes, const PlayerRunData* run);
  // The stored lines of a piece, each as a plain stat line.
  static std::string StoredLines(const EquipData& piece, const EquipCard& card);
};
