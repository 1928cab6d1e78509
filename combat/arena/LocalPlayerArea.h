#pragma once
// Whether a trigger area belongs to the local player's character (the areas that open the NPC
// panel and show a card lying on the ground).
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "run/PlayerController.h"
#include "run/PlayerManager.h"

inline bool IsLocalPlayerArea(const engine::TriggerArea2D* area) {
  if (!area) return false;
  const PlayerEntry* me = PlayerManager::GetMyPlayer();
  const PlayerController* owner = area->gameObject().GetComponentInParent<PlayerController>();
  return me && owner && me->Controller == owner;
}
