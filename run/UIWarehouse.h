#pragma once
// The in-run NPC panel (menu UIWarehouse): the shop and level-up modes the arena's NPCs open, and
// the description of an item card lying on the ground. What the arena objects call of it; the panel
// itself fills these in.
#include <string_view>

#include "combat/arena/NPCType.h"
#include "engine/core/Scene.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"

class CardBase;
class PickupItem;

class UIWarehouse : public UIMenuBase {
 public:
  // The loaded panel (shown or not), or null.
  static UIWarehouse* Instance() {
    if (UIManagers* menus = UIManagers::Instance())
      if (UIWarehouse* panel = menus->GetMenu<UIWarehouse>(MenuId::UIWarehouse)) return panel;
    return engine::FindObjectOfType<UIWarehouse>(true);
  }

  // Shows the card's description; with source "Box" it remembers the pickup.
  virtual void ShowCardInfor(CardBase* card, int level, std::string_view source, PickupItem* pickup) {
    (void)card, (void)level, (void)source, (void)pickup;
  }
  // Closes the description when it still shows that card.
  virtual void HideCardInfor(CardBase* card) { (void)card; }
  // Opens the panel in the NPC's mode when no mode is open.
  virtual void ShowItems(NPCType type) { (void)type; }
  virtual void HideItems() {}
};
