#pragma once
// The player registry of the run: the local player is one record, simulated players are others.
// The records live for the whole process (from the lobby into the run scene and back); the run
// controller links each record to its body when the body is spawned.
#include <cstdint>
#include <memory>

#include "combat/units/PlayerEntry.h"

class PlayerManager : public PlayerRoster {
 public:
  // Registers the record unless one with its account id is registered already; either way the
  // registered record is returned (the new one is then dropped).
  static PlayerEntry* AddPlayer(std::unique_ptr<PlayerEntry> entry);
  // The first record with that id, or null.
  static PlayerEntry* GetPlayer(int64_t accountId);
  static bool ContainsKey(int64_t accountId) { return GetPlayer(accountId) != nullptr; }
  // Removes the first record with that id; nothing when there is none.
  static void RemovePlayer(int64_t accountId);
  static void ClearPlayer() { players.clear(); }

  // The registry holds only the local player: id AccountID, the stored nickname, and run data
  // reset for a new run (which makes it the run the game data reads and adds the profile bonuses).
  static void InitMyPlayer();
  // Makes and registers one simulated player (id AccountID + the number of records, a random
  // nickname and character, run data reset for a new run; in Live runs ten times the health and
  // the weapons of its configuration for the current wave, otherwise one of its character's
  // starting weapons). Null, with an error, when the id is taken or there is no character to give.
  static PlayerEntry* InitPlayer();
  // Gives a Live-mode record the weapons its character's configuration lists for the current wave.
  static void AIPlayerAddWeapon(PlayerEntry& entry);
};
