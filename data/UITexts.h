#pragma once
// The game's fixed display vocabulary: the text key of each card type and of each stat, the tier
// numerals, the rich-text colour formats (one "{0}" for the text to colour), and a few translated
// run-result and warehouse texts. Built on first use, never changed afterwards.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CardEnums.h"

// Equality and hash of card types by their number, for dictionaries keyed by CardType.
struct CardTypeComparer {
  bool operator()(CardType a, CardType b) const { return static_cast<int>(a) == static_cast<int>(b); }
  size_t operator()(CardType t) const { return static_cast<size_t>(static_cast<int>(t)); }
};

class UITexts {
 public:
  static constexpr size_t kCardTypeCount = 22;

  static constexpr std::array<std::string_view, 4> TierColorFormats = {
      "<color=white>{0}</color>", "<color=#0080FF>{0}</color>", "<color=#DD00FF>{0}</color>",
      "<color=#FF000A>{0}</color>"};
  static constexpr std::string_view HighlightColorFormat = "<color=#FBB20A>{0}</color>";
  static constexpr std::string_view GreyColorFormat = "<color=#555555>{0}</color>";
  static constexpr std::string_view BetterColorFormat = "<color=#00ff00>{0}</color>";
  static constexpr std::string_view WorseColorFormat = "<color=red>{0}</color>";
  // The colour of a value equal to the one it is compared with.
  static constexpr std::string_view EqualColorFormat = "<color=white>{0}</color>";

  // Text key of a card type (every value has one).
  static std::string_view CardTypeTextKey(CardType type);
  // The 41 stat rows, in order.
  static const std::vector<std::pair<std::string, std::string>>& StatTextKeys();
  // Text key of a stat key; null when the table has no row for it.
  static const std::string* FindStatTextKey(std::string_view statKey);
  // "" for -1, 0 and 1; "Ⅱ" to "Ⅵ" for 2 to 6. Outside -1..6: a caller error, logged, "".
  static std::string_view TierNumeral(int tier);
  // The colour format of a tier 0..3 (a caller error outside, logged; tier 0's format).
  static std::string_view TierColorFormat(int tier);
  // `format` with its "{0}" replaced by `text`.
  static std::string Colour(std::string_view format, std::string_view text);

  // The translation of a text key; empty when the current language has none.
  static std::string Translate(std::string_view key);
  // A stat's display name: the translation of its text key when the table has one, else the
  // translation of the stat key itself.
  static std::string StatDisplayName(std::string_view statKey);
  static std::string CardTypeDisplayName(CardType type);

  static std::string GetWaveCompletedText();
  static std::string GetRunWonText();
  static std::string GetRunLostText();
  // "<reroll> - {0}" and "<recycle>(+{0})": the "{0}" is left for the caller's price.
  static std::string GetRerollFormat();
  static std::string GetRecycleFormat();
  static std::string GetRebirthNumberText();
  static std::string GetWarehouseGoldTip();
  static std::string GetWarehouseWeaponTip();
  static std::string GetWarehouseBuyTip();
  static std::string GetWarehouseLockTip();
  static std::string GetWarehouseRewardTip();

  // Every text key the tables and getters name (for checking the language sources).
  static std::vector<std::string_view> AllTextKeys();
};
