#include "combat/arena/RunLayers.h"

#include <utility>

#include "combat/arena/SpawnZone.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/PhysicsSystem2D.h"

static_assert(RunLayers::IndexOf("SpawnZone") == SpawnZone::kProbeLayer, "the spawn probe keeps its layer");

namespace {
using Pair = std::pair<std::string_view, std::string_view>;
constexpr Pair kTouching[] = {
    {"Player", "Enemy_Hit"},
    {"Player", "Enemy_Projectiles"},
    {"Player", "Pickup"},
    {"Player", "NPC"},
    {"Player", "Neutral_Projectiles"},
    {"Player", "Neutral_Weapon"},
    {"AIPlayer", "Enemy_Hit"},
    {"AIPlayer", "Enemy_Projectiles"},
    {"AIPlayer", "Pickup"},
    {"Enemy", "Player_Weapon"},
    {"Enemy", "Player_Projectiles"},
    {"Enemy", "Neutral_Projectiles"},
    {"Enemy", "Neutral_Weapon"},
    {"Enemy", "Structure"},
    {"Enemy", "Aura"},
    {"Neutral", "Player_Weapon"},
    {"Neutral", "Player_Projectiles"},
    {"Neutral", "Neutral_Projectiles"},
    {"Neutral", "Neutral_Weapon"},
    // A Live rival's hurt area lies on the neutral shots' layer: the local player's swings, shots
    // and reach meet it, and so do the other rivals' (a hit from the body itself counts for nothing).
    {"Neutral_Projectiles", "Player_Weapon"},
    {"Neutral_Projectiles", "Player_Projectiles"},
    {"Neutral_Projectiles", "Neutral_Projectiles"},
    {"Neutral_Projectiles", "Neutral_Weapon"},
    {"LiveCircle", "Player"},
    {"LiveCircle", "AIPlayer"},
    // The players' loot areas: drops fly in and are picked, the NPCs open their panels (to any area
    // of the local player), the Live circle tells whether a player stands in it (any of its areas),
    // and a rival's weapon may aim at a player whose reach it meets.
    {"Player_Reach", "Pickup"},
    {"Player_Reach", "NPC"},
    {"Player_Reach", "LiveCircle"},
    {"Player_Reach", "Neutral_Weapon"},
};
}  // namespace

void RunLayers::Install(engine::CollisionLayers& layers) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    const int layer = static_cast<int>(i);
    // A name given to another layer before (a test world, an older set-up) moves here.
    if (const int before = layers.IndexOf(kNames[i]); before >= 0 && before != layer) layers.SetName(before, "");
    layers.SetName(layer, kNames[i]);
    layers.SetCollidesWithAll(layer, false);
  }
  for (const auto& [a, b] : kTouching) layers.SetCollides(IndexOf(a), IndexOf(b), true);
  // A monster's one area plays both roles: it touches what either role's layer touches.
  constexpr int body = IndexOf("Enemy_Body"), hurt = IndexOf("Enemy"), contact = IndexOf("Enemy_Hit");
  for (int layer = 0; layer < static_cast<int>(kNames.size()); ++layer)
    if (layers.Collides(hurt, layer) || layers.Collides(contact, layer)) layers.SetCollides(body, layer, true);
}

void RunLayers::Install() { Install(engine::PhysicsSystem2D::world().layers()); }
