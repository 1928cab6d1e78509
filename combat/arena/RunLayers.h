#pragma once
// The physics layers of a run and which of them touch. Every template names its areas' layers by
// these names; the run scene installs them once, before anything is spawned. Layers that are not
// listed here keep the world's default (touching everything).
//
//   Player            the players' bodies and hurt areas
//   SpawnZone         the spawn outline and its probe (touches nothing)
//   Enemy             monsters' hurt areas
//   Enemy_Hit         monsters' contact areas
//   Enemy_Projectiles monsters' shots
//   Player_Weapon     melee swings and weapons' range areas
//   Player_Projectiles the players' and structures' shots
//   Neutral           trees
//   Structure         turrets' ranges, mines, the bot
//   Pickup            coins and items on the ground
//   AIPlayer          simulated players of a Live game
//   Neutral_Projectiles, Neutral_Weapon  the simulated players' shots and swings
//   Aura              the auras of support monsters
//   NPC               the shop and level NPCs' areas
//   LiveCircle        the Live-mode circle of a map (tells the players whether they stand in it)
//   Enemy_Body        a monster's one area where it hurts by contact and is hurt (touches what
//                     Enemy and Enemy_Hit touch); knocked back, the area moves to Enemy for a while
//   Player_Reach      the players' loot areas (attraction and pickup): they meet the drops, the NPCs,
//                     the Live circle and the rivals' aim, never the monsters or any shot
#include <array>
#include <string_view>

namespace engine {
class CollisionLayers;
}

class RunLayers {
 public:
  static constexpr std::array<std::string_view, 19> kNames = {
      "Default",   "Player",  "SpawnZone", "Enemy",   "Enemy_Hit",           "Enemy_Projectiles",
      "Player_Weapon", "Player_Projectiles", "Neutral", "Structure", "Pickup", "AIPlayer",
      "Neutral_Projectiles", "Neutral_Weapon", "Aura", "NPC", "LiveCircle", "Enemy_Body", "Player_Reach"};

  // The index of a run layer, or -1 for a name that is not one.
  static constexpr int IndexOf(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
      if (kNames[i] == name) return static_cast<int>(i);
    return -1;
  }

  // Names the layers and sets the matrix (the pairs listed in RunLayers.cpp, nothing else).
  static void Install(engine::CollisionLayers& layers);
  // The same on the physics world.
  static void Install();
};
