#pragma once
// The character of a player, local or simulated, as the arena sees it: a unit that carries weapons.
// The run's player controllers derive from it and fill it in.
#include <vector>

#include "combat/units/PlayerEntry.h"
#include "combat/units/Unit.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine
class WeaponBase;

// The walk state of player controllers and monsters (monsters use Idle and Move).
enum class MoveState { Idle, Move, CutsceneStart, CutsceneEnd, CutsceneWin };

class PlayerBody : public Unit {
  DECLARE_BEHAVIOUR(PlayerBody)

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

  // Makes the body fight for its record's run data (the local player's when it has no record):
  // its kills' crit gold and healing go there (Unit::RunOwner). Returns that run data.
  PlayerRunData* BindRunOwner() {
    RunOwner = Info && Info->RunData ? Info->RunData.get() : PlayerRunData::Mine();
    return RunOwner;
  }

  // The body of a player record, or null when it has none.
  static PlayerBody* Of(const PlayerEntry* entry) {
    return entry ? static_cast<PlayerBody*>(entry->Controller) : nullptr;
  }
  // The local player's body, or null.
  static PlayerBody* Local() { return Of(PlayerRoster::GetMyPlayer()); }
};
