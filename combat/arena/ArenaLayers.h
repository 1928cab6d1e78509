#pragma once
// The physics layers that arena objects switch to by name: simulated players in Live games put
// their weapons, projectiles and explosions on the neutral layers.
#include <string_view>

#include "combat/arena/RunLayers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "framework/MatchSettings.h"
#include "combat/arena/PlayerBody.h"

namespace arena_layers {

inline constexpr std::string_view kNeutralProjectiles = "Neutral_Projectiles";
inline constexpr std::string_view kNeutralWeapon = "Neutral_Weapon";
// The run's layers (RunLayers) are the one list of names and touching pairs.
static_assert(RunLayers::IndexOf(kNeutralProjectiles) >= 0 && RunLayers::IndexOf(kNeutralWeapon) >= 0);

// The layer of that name, or `fallback` when the world has none of that name (logged).
inline int LayerNamed(std::string_view name, int fallback) {
  if (!engine::PhysicsSystem2D::installed()) return fallback;
  const int layer = engine::PhysicsSystem2D::world().layers().IndexOf(name);
  if (layer < 0) {
    LOG_WARN_LIMITED("physics layer \"{}\" is not named; the object keeps its layer", name);
    return fallback;
  }
  return layer;
}

// A simulated player of a Live game, whose shots use the neutral layers.
// The setting is read first: every shot asks, and outside such games no cast is needed.
inline bool IsNeutralShooter(const Unit* source) {
  if (!MatchSettings::NeutralAIPlayers) return false;
  const auto* player = dynamic_cast<const PlayerBody*>(source);
  return player && player->IsSimulatedPlayer();
}

}  // namespace arena_layers
