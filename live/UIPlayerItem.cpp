/*
 * Fills one lobby row from a player's record and keeps the small character figure that it shows.
 * Init may run again on the same row: the texts, the body and the ready mark are set anew, while
 * the figure is built at most once. The row's Index, not the record, decides whether it is treated
 * as the local player's.
 */
#include "live/UIPlayerItem.h"

#include <fmt/format.h>

#include "combat/units/PlayerEntry.h"
#include "data/CharacterCard.h"
#include "data/UITexts.h"
#include "engine/core/Log.h"
#include "engine/ui/UIImage.h"
#include "framework/ArmatureBuilder.h"
#include "framework/GameUtils.h"
#include "framework/UIFigureGraphic.h"

std::string UIPlayerItem::CharacterText(const std::string& name, int level) {
  // The numerals go from level 2 to 6; other levels show the name alone.
  const std::string_view numeral = level >= -1 && level <= 6 ? UITexts::TierNumeral(level) : std::string_view();
  // The space is written even without a numeral, so level 9 gives the name followed by one space.
  return fmt::format("{} {}", name, numeral);
}

void UIPlayerItem::Init(const PlayerEntry& record) {
  const CharacterCard* card = record.Character;
  if (ItemName) ItemName->SetText(card ? CharacterText(GameUtils::Localize(card->ItemName), card->Level()) : "");
  if (HeadIcon && !figureTried_) {
    figureTried_ = true;
    engine::GameObject& host = *HeadIcon;
    if (engine::Figure* figure = ArmatureBuilder::BuildArmature(kFigure, host, kFigureScale, true, true, "Player", 0)) {
      headArmature_ = figure;
      auto* graphic = host.GetComponent<UIFigureGraphic>();
      if (!graphic) graphic = &host.AddComponent<UIFigureGraphic>();
      graphic->figure = figure;
      figure->animation().Play("Idle");
    } else {
      engine::log::Warn("match lobby row {}: figure {} could not be built; a shape stands in", Index, kFigure);
      if (!host.GetComponent<engine::UIImage>()) host.AddComponent<engine::UIImage>().SetColor({0.55f, 0.62f, 0.78f, 1.f});
    }
  }
  // Runs on later fills too, so a kept figure changes to the new character's body. Without a card
  // it keeps the body it had.
  if (engine::Figure* figure = headArmature_.get(); figure && card)
    if (engine::FigureSlot* body = figure->GetSlot("Body")) body->SetDisplayIndex(card->ID);
  // Clears a mark left by an earlier fill; the local row then waits for SetReady, while other rows
  // are marked again below.
  if (Ready) Ready->SetActive(false);
  if (Index == 0) {
    if (PlayerName) PlayerName->SetText(kLocalPlayerName);
  } else {
    if (PlayerName) PlayerName->SetText(record.Nickname);
    SetReady();
  }
}

void UIPlayerItem::SetReady() {
  if (Ready) Ready->SetActive(true);
}
