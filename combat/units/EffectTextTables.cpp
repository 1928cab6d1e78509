/*
 * Points three effect hooks at UITexts lookups, each copying its result into a string of its own.
 */
#include "combat/units/EffectTextTables.h"

#include <optional>
#include <string>
#include <string_view>

#include "combat/units/Effect.h"
#include "data/UITexts.h"

void EffectTextTables::Install() {
  Effect::Hooks& hooks = Effect::hooks();
  hooks.statTextKey = [](std::string_view key) -> std::optional<std::string> {
    const std::string* text = UITexts::FindStatTextKey(key);
    // A key without an entry gives nullopt, which keeps it apart from a key whose text is empty.
    return text ? std::optional<std::string>(*text) : std::nullopt;
  };
  hooks.cardTypeTextKey = [](CardType type) { return std::string(UITexts::CardTypeTextKey(type)); };
  hooks.tierNumeral = [](int tier) { return std::string(UITexts::TierNumeral(tier)); };
}
