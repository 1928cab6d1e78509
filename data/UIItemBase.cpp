/*
 * Draws one card in a selectable cell and hands pointer events to the owner's callbacks. A card
 * given before Start is only stored, and Start draws it; a later, different card is drawn straight
 * away. Both ways lead through InitData, which shows a figure for characters and a sprite for
 * other cards, then sets the background and the level text.
 */
#include "data/UIItemBase.h"

#include <string>

#include "data/CardBase.h"
#include "data/CharacterCard.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/ArmatureBuilder.h"
#include "framework/GameUtils.h"
#include "framework/UIFigureGraphic.h"
#include "framework/UISFX.h"

engine::FigureAnimation* UIItemBase::FigureAnimation() const {
  engine::Figure* f = figure_.get();
  return f ? &f->animation() : nullptr;
}

void UIItemBase::Awake() {
  Selectable::Awake();
  BackgroundImage = gameObject().GetComponent<engine::UIImage>();
}

void UIItemBase::Start() { InitData(card_); }

void UIItemBase::ItemSetData(CardBase* card, ClickFn click) {
  gameObject().SetActive(true);
  ClickCallback = std::move(click);
  // The same card again is not redrawn; only its level text is refreshed below.
  if (card_ && card != card_) InitData(card);
  card_ = card;
  SetLevelUp();
}

void UIItemBase::InitData(CardBase* card) {
  if (!card) return;
  int tier = 0;
  if (const CharacterCard* character = card->AsCharacter()) {
    // The figure is built once and kept; another character only changes the Body slot and plays
    // Idle.
    engine::Figure* f = figure_.get();
    if (!f) {
      engine::GameObject* host = Icon ? &Icon->gameObject() : nullptr;
      if (!host) {
        engine::log::Warn("UIItemBase '{}': no icon object to hold the character figure", gameObject().name());
      } else {
        // The figure takes the icon's place on the same object, so host is fetched before Icon is
        // cleared.
        engine::Destroy(Icon);
        Icon = nullptr;
        f = ArmatureBuilder::BuildArmature("Character_001", *host, ScaleFactor, true, true, "Player", 0);
        if (f) {
          figure_ = f;
          auto* graphic = host->GetComponent<UIFigureGraphic>();
          if (!graphic) graphic = &host->AddComponent<UIFigureGraphic>();
          graphic->figure = f;
        }
      }
    }
    if (f) {
      if (engine::FigureSlot* body = f->GetSlot("Body")) body->SetDisplayIndex(character->ID);
      f->animation().Play("Idle");
    }
    // Characters pass their level as the tier, other cards one less: a weapon of level 3 gets tier
    // 2.
    tier = character->Level();
  } else {
    if (Icon) Icon->SetSprite(engine::SpriteLibrary::Get(card->IconPath));
    tier = card->Level() - 1;
  }
  SetBackImage(tier);
  // Must come before SetLevelUp, which reads the level from card_ and would otherwise show the
  // previous card's.
  card_ = card;
  SetLevelUp();
}

void UIItemBase::SetLevelUp() {
  if (LevelUpText && card_) LevelUpText->SetText("Lv" + std::to_string(card_->LevelUp()));
}

void UIItemBase::SetBackImage(int tier) {
  const ItemService* items = ItemService::Instance();
  if (!BackgroundImage || !items) return;
  BackgroundImage->SetSprite(engine::SpriteLibrary::Get(items->GetTierSprite(true, tier)));
}

void UIItemBase::SetLockState() {
  if (LockSprite && card_) LockSprite->SetActive(card_->IsLock());
}

void UIItemBase::OnToggleValueChange(bool on) {
  engine::Figure* f = figure_.get();
  if (!f) return;
  const auto& names = f->animation().animationNames();
  // A figure without animations is left as it is, since there is no name to pick from.
  if (on && !names.empty())
    f->animation().Play(GameUtils::RandomElement(names));
  else if (!on)
    f->animation().Play("Idle");
}

void UIItemBase::OnPointerClick(engine::PointerEventData&) {
  if (ClickCallback) ClickCallback(*this);
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(ButtonSfxType::Click);
}

void UIItemBase::OnPointerDown(engine::PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (PointerCallback) PointerCallback(*this, e, true);
}

// Reports false on leaving the cell, whether or not it was pressed; a release inside the cell is
// not passed on here.
void UIItemBase::OnPointerExit(engine::PointerEventData& e) {
  Selectable::OnPointerExit(e);
  if (PointerCallback) PointerCallback(*this, e, false);
}
