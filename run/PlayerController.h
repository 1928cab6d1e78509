#pragma once
// The character of a player, local or simulated: a unit that carries weapons. What the arena code
// reads of it; the controllers themselves fill it in.
#include <vector>

#include "combat/units/Unit.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine
class PlayerEntry;
class WeaponBase;

// The walk state of player controllers and monsters (monsters use Idle and Move).
enum class MoveState { Idle, Move, CutsceneStart, CutsceneEnd, CutsceneWin };

class PlayerController : public Unit {
  DECLARE_BEHAVIOUR(PlayerController)

 public:
  // The player's record; its run data is the owner's PlayerRunData.
  PlayerEntry* Info = nullptr;
  // In creation order; the count sets the cooldown jitter of every weapon.
  std::vector<WeaponBase*> CurrentWeapons;
  bool FaceRight = true;
  MoveState CurrentMoveState = MoveState::Idle;
  engine::Transform* WeaponContainer = nullptr;
  const engine::Prefab* MeleeWeapon = nullptr;
  const engine::Prefab* RangedWeapon = nullptr;

  // Heals the player by the amount (the weapons' per-attack healing).
  virtual void OnHealingEffect(int, bool) {}
  // A simulated player (its weapons and shots use the neutral layers in Live games).
  virtual bool IsSimulatedPlayer() const { return false; }
};
