#pragma once
// The one card description panel, embedded by the shops, the prop box and level-up choice, the
// pause menu, the wave panel and the reward display: the name in its tier colour, the type list,
// the rich-text body, the icon on its tier frame, and for a character its showcase figure. A click
// on the panel passes the card it shows to the click action its owner set.
//
// In a menu template (RegisterTemplateReader adds the reader), on the panel's root, with paths
// below it; every part is optional:
//   { "type": "ItemStatsPanel", "name": path, "types": path, "body": path, "level": path,
//     "icon": path, "iconFrame": path, "background": path, "showcase": path }
// A Button on the root (listed before it) clicks the panel.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "run/ItemStatsText.h"

class CardBase;
class EquipCard;
struct EquipData;
namespace engine {
class Text;
class Transform;
class UIImage;
}  // namespace engine

class ItemStatsPanel : public engine::Component {
 public:
  using ClickAction = std::function<void(const CardBase*)>;

  static void RegisterTemplateReader();
  // A panel laid out in code over the whole of `parent` (icon on its frame, name, types, level and
  // body texts), for screens built without a template.
  static ItemStatsPanel& Create(engine::Transform& parent);
  // EquipData.GetStatsText, set by the equipment code (unset: the piece's stored lines).
  static inline ItemStatsText::PieceText pieceText;

  // The objects a template names for the parts; their components are taken on first use (the
  // template adds a child's components after the panel's own).
  struct TemplateParts {
    engine::Ref<engine::GameObject> name, types, body, level, icon, iconFrame, background;
  };
  TemplateParts FromTemplate;

  // --- parts ---
  engine::Ref<engine::Text> InforText, ItemName, ItemType, ItemLevel;
  engine::Ref<engine::UIImage> BackgroundImage, IconBackgroundImage, HeadIcon;
  engine::Ref<engine::GameObject> PlayerBodyUI;

  // A card's description (a weapon with the set bonuses of its classes).
  void SetData(const CardBase* card) { UpdatePanelInfor(card, true); }
  // An owned equipment piece.
  void SetEquip(const EquipData& piece) { UpdateEquipPanel(piece); }

  // A weapon, item, level-up card or character; set bonuses only for a weapon with `sets`. A
  // missing card is logged and leaves the panel as it was.
  void UpdatePanelInfor(const CardBase* card, bool sets);
  // A piece with its level and its lines; a piece whose card the database lacks is logged.
  void UpdateEquipPanel(const EquipData& piece);
  // An equipment card without a piece.
  void UpdateEquipPanel(const EquipCard& card);
  // "Lv" and the piece's level in the level text, when the panel has one.
  void SetLevelUp(const EquipData& piece);

  void SetClickAction(ClickAction action) { clickAction_ = std::move(action); }
  // The panel's click: the card shown goes to the click action, when one is set.
  void OnClickItem();

  const CardBase* CurrentCard() const { return current_; }
  // What the panel shows now.
  const ItemStatsTexts& Texts() const { return texts_; }
  bool ShowcaseBuilt() const { return showcaseBuilt_; }

 private:
  void BindTemplateParts();
  void Write(const ItemStatsTexts& texts);
  void SetTierLook(int tier, const std::string& iconPath);
  void ShowCharacterFigure(const CardBase& card);

  ItemStatsTexts texts_;
  const CardBase* current_ = nullptr;
  ClickAction clickAction_;
  bool showcaseBuilt_ = false;
};
