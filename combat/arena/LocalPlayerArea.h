#pragma once
// Whether a trigger area belongs to the local player's character (the areas that open the NPC
// panel and show a card lying on the ground).
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "combat/arena/PlayerBody.h"
#include "combat/units/PlayerEntry.h"

inline bool IsLocalPlayerArea(const engine::TriggerArea2D* area) {
  if (!area) return false;
  const PlayerEntry* me = PlayerRoster::GetMyPlayer();
  const PlayerBody* owner = area->gameObject().GetComponentInParent<PlayerBody>();
  return me && owner && me->Controller == owner;
}
