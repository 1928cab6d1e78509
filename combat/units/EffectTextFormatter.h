#pragma once
// Turns an effect's text key and arguments into its finished description: the localised
// template, "+" and "%" at the argument indices the operator and percent tables give for the
// key (or the effect's own lists when the table has no entry), and colour tags by sign.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/EffectDef.h"

class Effect;

class EffectTextFormatter {
 public:
  static constexpr std::string_view kEmptyKey = "[EMPTY]";
  static constexpr std::string_view kPositiveOpen = "<color=#28D121>";
  static constexpr std::string_view kNegativeOpen = "<color=red>";
  static constexpr std::string_view kClose = "</color>";

  static std::string Format(const Effect& effect, std::string_view textKey, std::span<const std::string> args,
                            std::span<const EffectSign> signs);

  // The argument indices that get "+" / "%" for a text key (empty when the key has no entry).
  static std::span<const int> OperatorIndices(std::string_view textKey);
  static std::span<const int> PercentIndices(std::string_view textKey);
  // The localised text of a key through the stat text table (the key itself is looked up when the
  // table has no entry); empty when there is no translation.
  static std::string LocalizedText(std::string_view key);
};
