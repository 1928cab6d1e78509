/*
 * Builds the strings of the card panel from card data, without touching the panel itself. Name,
 * types and tier come from one shared helper, and the entry points then append body sections in
 * display order: weapon stats, card effects, then set bonuses, rolled lines or random-line
 * placeholders. A level or id of -1 is handed down where no owned piece stands behind the card.
 * Nothing is cached here, so texts that depend on the local player's run reflect it at the moment
 * of the call.
 */
#include "run/ItemStatsText.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "combat/arena/WeaponStatsText.h"
#include "combat/units/CardEffectsText.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectTextFormatter.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/ItemService.h"
#include "data/PropCard.h"
#include "data/UITexts.h"
#include "data/WeaponCard.h"
#include "framework/GameUtils.h"

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// matched again. `from` must not be empty: an empty search matches everywhere and the loop would
// not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

ItemStatsTexts Common(const CardBase& card, bool numeral) {
  ItemStatsTexts t;
  t.Name = numeral ? ItemStatsText::NameWithNumeral(card) : GameUtils::Localize(card.ItemName);
  t.Types = ItemStatsText::TypeList(card);
  t.Tier = card.Level();
  return t;
}

}  // namespace

std::string ItemStatsText::NameWithNumeral(const CardBase& card) {
  const int tier = card.Level();
  // TierNumeral is asked only for tiers -1 to 6; any other tier gives an empty numeral, which
  // leaves the name with its trailing blank.
  const std::string_view numeral = tier >= -1 && tier <= 6 ? UITexts::TierNumeral(tier) : std::string_view();
  return fmt::format("{} {}", GameUtils::Localize(card.ItemName), numeral);
}

std::string ItemStatsText::TypeList(const CardBase& card) {
  std::string out;
  if (card.ItemType.empty()) return out;
  std::string_view rest = card.ItemType;
  for (;;) {
    const size_t comma = rest.find(',');
    // Without a comma, substr(0, npos) takes the whole remainder, so the last part goes through
    // this same line before the loop breaks. "A,B" localises "A", then "B".
    out += GameUtils::Localize(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    out += ",";
    rest.remove_prefix(comma + 1);
  }
  return out;
}

std::string ItemStatsText::SetBonuses(const std::vector<CardType>& classes, const PlayerRunData* run) {
  std::string out = kLineBreak;
  const ItemService* items = ItemService::Instance();
  if (!items) return out;
  for (CardType type : classes) {
    const SuitCardEffect* set = items->GetSetEffect(type);
    if (!set) continue;
    // Counts held weapons rather than distinct ones, so two copies of a weapon count twice.
    // Without run data the count stays 0.
    int count = 0;
    if (run)
      for (const WeaponCard* weapon : run->Weapons)
        if (weapon && weapon->HasCardType(type)) ++count;
    const int active = set->ActiveBonusIndex(count);
    out += UITexts::Colour(UITexts::HighlightColorFormat, UITexts::CardTypeDisplayName(type));
    out += kLineBreak;
    for (size_t i = 0; i < set->SetBonuses.size(); ++i) {
      const bool on = static_cast<int>(i) == active;
      if (!on) out += kGreyOpen;
      // Bonuses are stored from index 0 but the first needs two weapons, so index 0 prints "(2)"
      // and index 2 prints "(4)".
      out += fmt::format("({}) ", i + 2);
      const std::vector<EffectDef>& effects = set->SetBonuses[i].Effects;
      for (size_t e = 0; e < effects.size(); ++e) {
        std::string text = Effect::Of(effects[e])->GetText(run, nullptr, -1, -1, true);
        if (!on) {
          // The effect text carries its own colour openers. Swapping them for grey ones, instead
          // of removing them, keeps their closing tags paired inside the outer grey span.
          ReplaceAll(text, EffectTextFormatter::kPositiveOpen, kGreyOpen);
          ReplaceAll(text, EffectTextFormatter::kNegativeOpen, kGreyOpen);
        }
        out += text;
        if (!text.empty() && e + 1 < effects.size()) out += ",";
      }
      if (!on) out += EffectTextFormatter::kClose;
      out += kLineBreak;
    }
  }
  return out;
}

ItemStatsTexts ItemStatsText::ForCard(const CardBase& card, bool sets) {
  switch (card.kind()) {
    case CardKind::Weapon: {
      const WeaponCard& weapon = *card.AsWeapon();
      ItemStatsTexts t = Common(card, true);
      t.Body = WeaponStatsText::ForCard(weapon, -1, -1);
      t.Body += CardEffectsText::Of(card, -1, -1);
      if (sets) t.Body += SetBonuses(card.CardTypes, PlayerRunData::Mine());
      return t;
    }
    case CardKind::Prop: {
      ItemStatsTexts t = Common(card, false);
      if (card.HasCardType(CardType::Astrict))
        ReplaceAll(t.Types, "{0}", std::to_string(card.AsProp()->NumberLimit));
      t.Body = CardEffectsText::Of(card, -1, -1);
      return t;
    }
    case CardKind::LevelUp: {
      ItemStatsTexts t = Common(card, true);
      t.Body = CardEffectsText::Of(card, -1, -1);
      return t;
    }
    case CardKind::Character: {
      ItemStatsTexts t = Common(card, false);
      t.Body = CardEffectsText::Of(card, -1, -1);
      return t;
    }
    default:
      return {};
  }
}

std::string ItemStatsText::StoredLines(const EquipData& piece, const EquipCard& card) {
  std::string out;
  for (const StatPair& line : piece.ExtraEffects) {
    // The runtime effect lives for one pass of the loop only; its text is kept in a string of its
    // own.
    const std::unique_ptr<Effect> effect = Effect::MakeRuntime(StatKey(line.Item1), line.Item2);
    const std::string text = effect->GetText(PlayerRunData::Mine(), &card, piece.Level, piece.Id, true);
    out += text;
    if (!text.empty()) out += CardEffectsText::kLineBreak;
  }
  return out;
}

ItemStatsTexts ItemStatsText::ForPiece(const EquipData& piece, const EquipCard& card, const PieceText& pieceText) {
  ItemStatsTexts t = Common(card, true);
  if (const WeaponCard* weapon = card.AsWeapon()) t.Body = WeaponStatsText::ForCard(*weapon, piece.Level, piece.Id);
  t.Body += CardEffectsText::Of(card, piece.Level, piece.Id, &piece);
  t.Body += pieceText ? pieceText(piece, piece.Level) : StoredLines(piece, card);
  t.Level = fmt::format("Lv{}", piece.Level);
  return t;
}

ItemStatsTexts ItemStatsText::ForEquipCard(const EquipCard& card) {
  ItemStatsTexts t = Common(card, true);
  if (const WeaponCard* weapon = card.AsWeapon()) t.Body = WeaponStatsText::ForCard(*weapon, card.Level(), -1);
  t.Body += CardEffectsText::Of(card, card.Level(), -1);
  std::string random(EffectTextFormatter::kPositiveOpen);
  random += GameUtils::Localize(kRandomLineKey);
  random += EffectTextFormatter::kClose;
  random += kLineBreak;
  // Weapons and rings show two random lines, other equipment one.
  if (card.EquipType == EquipType::Weapon || card.EquipType == EquipType::Ring) t.Body += random;
  t.Body += random;
  return t;
}
