/*
 * Lets the local player see a card lying in the arena: entering the trigger opens the card's info
 * through the arena host, leaving closes it. SetData supplies the card and its icon, and OnUsed
 * reports the use and takes the item out of play.
 */
#include "combat/arena/PickupItem.h"

#include <algorithm>

#include "combat/arena/LocalPlayerArea.h"
#include "data/PropCard.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "combat/arena/ArenaHost.h"

const engine::Prefab& PickupItem::DefaultTemplate() {
  static const engine::Prefab prefab("PickupItem", [](engine::GameObject& o) {
    o.AddComponent<engine::SpriteRenderer>().SetPlaceholderSize({40.f, 40.f});
    o.AddComponent<engine::TriggerArea2D>().SetCircle(40.f);
    o.AddComponent<PickupItem>();
  });
  return prefab;
}

void PickupItem::Awake() {
  // References already set are kept; only missing ones are searched for on the object and its
  // children.
  if (!Sprite) Sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!TriggerArea) TriggerArea = gameObject().GetComponentInChildren<engine::TriggerArea2D>(true);
  if (TriggerArea) {
    using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
    TriggerArea->onTriggerEnter += AreaDelegate::Bind<&PickupItem::OnPlayerEnter>(this);
    TriggerArea->onTriggerExit += AreaDelegate::Bind<&PickupItem::OnPlayerExit>(this);
  }
}

void PickupItem::SetData(PropCard* card) {
  Card = card;
  // A null card clears the icon.
  if (Sprite) Sprite->SetSprite(card ? engine::SpriteLibrary::Get(card->IconPath) : nullptr);
}

void PickupItem::OnPlayerEnter(engine::TriggerArea2D* other) {
  if (!TriggerOpen || !IsLocalPlayerArea(other)) return;
  ArenaHost::Current().ShowCardInfo(Card, 0, "Box", this);
}

void PickupItem::OnPlayerExit(engine::TriggerArea2D* other) {
  // TriggerOpen mutes both events. Unlike on entering, a null area here counts as the player
  // having left.
  if (!TriggerOpen || (other && !IsLocalPlayerArea(other))) return;
  ArenaHost::Current().HideCardInfo(Card);
}

void PickupItem::OnUsed() {
  ArenaHost::Current().BoxItemUsed(Card);
  // The object is only switched off, not destroyed, so references to it stay valid.
  gameObject().SetActive(false);
}
