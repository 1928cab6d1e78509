/*
 * Fills a card description panel from a card, an equipment piece or a bare equipment card, and
 * passes clicks on to the owner. A panel comes either from a menu template, whose reader stores
 * the named objects for later, or from Create, which builds the widgets and sets them directly.
 * The update methods first turn stored objects into components, then get the texts, write them,
 * apply the tier look and lastly remember the card. A request that can't be shown returns before
 * the texts and the remembered card change. Missing widgets are skipped one by one.
 */
#include "run/ItemStatsPanel.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

#include "data/CardBase.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITemplates.h"
#include "framework/ArmatureBuilder.h"
#include "framework/MenuTemplateParts.h"
#include "framework/UIFigureGraphic.h"
#include "run/UIArea.h"

namespace {

using json = nlohmann::json;

// An empty path means the part is left out and gives null without a log; only a path that resolves
// to nothing is reported.
engine::GameObject* Part(const json& j, const char* key, const engine::UITemplates::Resolve& resolve,
                         engine::GameObject& panel) {
  const std::string path = menu_template::StringField(j, key);
  if (path.empty()) return nullptr;
  engine::GameObject* found = resolve(path);
  if (!found) engine::log::Error("item panel {}: \"{}\" ({}) names no object", panel.name(), path, key);
  return found;
}

// Keeps objects rather than components for the text and image parts; the showcase is used as an
// object, so it goes straight into its field.
void ReadPanel(engine::GameObject& object, const json& j, const engine::UITemplates::Resolve& resolve) {
  ItemStatsPanel& panel = object.AddComponent<ItemStatsPanel>();
  ItemStatsPanel::TemplateParts& parts = panel.FromTemplate;
  parts.name = Part(j, "name", resolve, object);
  parts.types = Part(j, "types", resolve, object);
  parts.body = Part(j, "body", resolve, object);
  parts.level = Part(j, "level", resolve, object);
  parts.icon = Part(j, "icon", resolve, object);
  parts.iconFrame = Part(j, "iconFrame", resolve, object);
  parts.background = Part(j, "background", resolve, object);
  panel.PlayerBodyUI = Part(j, "showcase", resolve, object);
  if (engine::Button* button = object.GetComponent<engine::Button>()) {
    // Only the address is passed on. Being static, it stays valid after this function returns and
    // is the same for every panel.
    static const char clickKey = 0;
    // The handler tests this Ref before the call, so a click does nothing once it is empty.
    engine::Ref<ItemStatsPanel> target(&panel);
    button->onClick() += engine::Event<>::DelegateType::Lambda(
        &panel, &clickKey, [target] { if (target) target->OnClickItem(); }, &panel);
  }
}

// Moves one named object into its component field. A field that is already set wins over the
// template's object.
template <typename T>
void Take(engine::Ref<T>& part, engine::Ref<engine::GameObject>& from, const char* what, const engine::GameObject& panel) {
  if (!from) return;
  if (!part) part = from->GetComponent<T>();
  if (!part) engine::log::Error("item panel {}: its {} object {} has no {}", panel.name(), what, from->name(),
                                std::is_same_v<T, engine::Text> ? "Text" : "Image");
  // Cleared even when the component was not found, so the error is logged once and later calls
  // return at the top.
  from = nullptr;
}

}  // namespace

void ItemStatsPanel::RegisterTemplateReader() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::UITemplates::RegisterComponent("ItemStatsPanel", &ReadPanel);
}

// Cheap to repeat: after the first pass the stored objects are empty. On a panel from Create they
// were never set, so its widgets stay untouched.
void ItemStatsPanel::BindTemplateParts() {
  TemplateParts& p = FromTemplate;
  Take(ItemName, p.name, "name", gameObject());
  Take(ItemType, p.types, "types", gameObject());
  Take(InforText, p.body, "body", gameObject());
  Take(ItemLevel, p.level, "level", gameObject());
  Take(HeadIcon, p.icon, "icon", gameObject());
  Take(IconBackgroundImage, p.iconFrame, "icon frame", gameObject());
  Take(BackgroundImage, p.background, "background", gameObject());
}

void ItemStatsPanel::UpdatePanelInfor(const CardBase* card, bool sets) {
  BindTemplateParts();
  if (!card) {
    engine::log::Error("item panel {}: no card to describe", gameObject().name());
    return;
  }
  const ItemStatsTexts texts = ItemStatsText::ForCard(*card, sets);
  if (card->kind() == CardKind::Character) {
    ShowCharacterFigure(*card);
    // The figure stands in for the icon, so the icon is made transparent; the next card with an
    // icon turns it white again.
    if (HeadIcon) HeadIcon->SetColor(engine::Color::Clear());
  } else if (card->kind() == CardKind::Weapon || card->kind() == CardKind::Prop || card->kind() == CardKind::LevelUp) {
    if (PlayerBodyUI) PlayerBodyUI->SetActive(false);
    if (HeadIcon) {
      // A card without an icon path clears the sprite, so the previous card's icon does not
      // linger.
      HeadIcon->SetSprite(card->IconPath.empty() ? nullptr : engine::SpriteLibrary::Get(card->IconPath));
      HeadIcon->SetColor(engine::Color::White());
    }
  } else {
    engine::log::Warn("item panel {}: a card of this kind ({}) is not described", gameObject().name(), card->ItemName);
    return;
  }
  Write(texts);
  // The empty path leaves the icon as the branches above set it; passing the card's path here
  // would bring a character's hidden icon back.
  SetTierLook(card->Level(), {});
  // A plain pointer that is handed out again on a click, so the card must outlive its time on the
  // panel.
  current_ = card;
}

void ItemStatsPanel::UpdateEquipPanel(const EquipData& piece) {
  BindTemplateParts();
  const GameData* db = GameData::Instance();
  const EquipCard* card = db ? db->GetCardByNumber(piece.CardNumber) : nullptr;
  if (!card) {
    engine::log::Error("item panel {}: equipment piece {} has card number {}, which the database lacks",
                       gameObject().name(), piece.Id, piece.CardNumber);
    return;
  }
  Write(ItemStatsText::ForPiece(piece, *card, pieceText));
  if (PlayerBodyUI) PlayerBodyUI->SetActive(false);
  SetTierLook(card->Level(), card->IconPath);
  // Has to follow Write, which replaces all the stored texts and with them the level set here.
  SetLevelUp(piece);
  // A click therefore reports the piece's card, not the piece itself.
  current_ = card;
}

void ItemStatsPanel::UpdateEquipPanel(const EquipCard& card) {
  BindTemplateParts();
  ItemStatsTexts texts = ItemStatsText::ForEquipCard(card);
  Write(texts);
  if (PlayerBodyUI) PlayerBodyUI->SetActive(false);
  SetTierLook(card.Level(), card.IconPath);
  current_ = &card;
}

void ItemStatsPanel::SetLevelUp(const EquipData& piece) {
  BindTemplateParts();
  texts_.Level = "Lv" + std::to_string(piece.Level);
  if (ItemLevel) ItemLevel->SetText(texts_.Level);
}

void ItemStatsPanel::OnClickItem() {
  if (clickAction_ && current_) clickAction_(current_);
}

// Areas are fractions of their parent: the frame spans 0.04 to 0.24 of the panel's width and the
// icon 0.1 to 0.9 of the frame, so the icon covers 0.06 to 0.22 of the panel. No background,
// showcase or Button is made here.
ItemStatsPanel& ItemStatsPanel::Create(engine::Transform& parent) {
  engine::GameObject& root = ui::Area(parent, "ItemStatsPanel", {0.f, 0.f}, {1.f, 1.f}).gameObject();
  const auto label = [&root](const char* name, engine::Vec2 min, engine::Vec2 max, float size,
                             engine::TextAnchor anchor) -> engine::Text& {
    engine::Text& text = ui::Area(root.transform(), name, min, max).gameObject().AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetColor(engine::Color::White());
    text.SetAlignment(anchor);
    text.SetRaycastTarget(false);
    return text;
  };
  engine::GameObject& frame = ui::Area(root.transform(), "IconFrame", {0.04f, 0.62f}, {0.24f, 0.94f}).gameObject();
  ItemStatsPanel& panel = root.AddComponent<ItemStatsPanel>();
  panel.IconBackgroundImage = &frame.AddComponent<engine::UIImage>();
  panel.IconBackgroundImage->SetColor({0.29f, 0.35f, 0.47f, 1.f});
  panel.HeadIcon = &ui::Area(frame.transform(), "Icon", {0.1f, 0.1f}, {0.9f, 0.9f}).gameObject().AddComponent<engine::UIImage>();
  panel.ItemName = &label("Name", {0.28f, 0.82f}, {0.96f, 0.94f}, 30.f, engine::TextAnchor::MiddleLeft);
  panel.ItemType = &label("Types", {0.28f, 0.7f}, {0.96f, 0.8f}, 22.f, engine::TextAnchor::MiddleLeft);
  panel.ItemLevel = &label("Level", {0.28f, 0.62f}, {0.96f, 0.7f}, 22.f, engine::TextAnchor::MiddleLeft);
  panel.InforText = &label("Body", {0.04f, 0.04f}, {0.96f, 0.58f}, 22.f, engine::TextAnchor::UpperLeft);
  return panel;
}

void ItemStatsPanel::Write(const ItemStatsTexts& texts) {
  texts_ = texts;
  if (ItemName) ItemName->SetText(texts_.Name);
  if (ItemType) ItemType->SetText(texts_.Types);
  if (InforText) InforText->SetText(texts_.Body);
  // An empty level is not written, so the widget keeps its text.
  if (ItemLevel && !texts_.Level.empty()) ItemLevel->SetText(texts_.Level);
}

// Tiers count from 1 and the lookups from 0, so tier 3 asks for index 2. Without the item service
// the icon and name colour are still applied, but frame and background stay as they were.
void ItemStatsPanel::SetTierLook(int tier, const std::string& iconPath) {
  if (HeadIcon && !iconPath.empty()) {
    HeadIcon->SetSprite(engine::SpriteLibrary::Get(iconPath));
    HeadIcon->SetColor(engine::Color::White());
  }
  if (const GameData* db = GameData::Instance(); db && ItemName) ItemName->SetColor(db->GetLevelColor(tier - 1, 1.f));
  const ItemService* items = ItemService::Instance();
  if (!items) return;
  if (IconBackgroundImage) IconBackgroundImage->SetSprite(engine::SpriteLibrary::Get(items->GetTierSprite(true, tier - 1)));
  if (BackgroundImage) BackgroundImage->SetSprite(engine::SpriteLibrary::Get(items->GetTierSprite(false, tier - 1)));
}

void ItemStatsPanel::ShowCharacterFigure(const CardBase& card) {
  if (!PlayerBodyUI) return;
  PlayerBodyUI->SetActive(true);
  if (showcaseBuilt_) return;  // later characters keep the first one's showcase
  engine::Figure* figure = ArmatureBuilder::BuildArmature("Character_001", *PlayerBodyUI, 13, true, true, "Player", 0);
  // Set before the result is checked, so a failed build is not tried again on this panel.
  showcaseBuilt_ = true;
  if (!figure) return;
  auto* graphic = PlayerBodyUI->GetComponent<UIFigureGraphic>();
  if (!graphic) graphic = &PlayerBodyUI->AddComponent<UIFigureGraphic>();
  graphic->figure = figure;
  figure->animation().Play("Idle");
  if (const CharacterCard* character = card.AsCharacter())
    if (engine::FigureSlot* body = figure->GetSlot("Body")) body->SetDisplayIndex(character->ID);
}
