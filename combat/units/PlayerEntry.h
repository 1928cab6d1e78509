#pragma once
// The players of the current run: one record each, the local player's and the simulated players'.
// The run's player registry fills the list; the units and the arena read it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/units/PlayerRunData.h"

class CharacterCard;
class Unit;

class PlayerEntry {
 public:
  int64_t AccountId = 0;
  std::string Nickname;
  CharacterCard* Character = nullptr;
  // The player's body in the arena (a player controller).
  Unit* Controller = nullptr;
  std::unique_ptr<PlayerRunData> RunData;

  // Whether this is the local player's record (its account id is the roster's AccountID).
  bool IsLocalPlayer() const;
};

class PlayerRoster {
 public:
  static inline std::vector<std::unique_ptr<PlayerEntry>> players;
  // The local player's account id; simulated players are numbered after it.
  static inline int64_t AccountID = 10000;

  // The first record whose account id is AccountID, or null.
  static PlayerEntry* GetMyPlayer() {
    for (const auto& p : players)
      if (p && p->AccountId == AccountID) return p.get();
    return nullptr;
  }
};

inline bool PlayerEntry::IsLocalPlayer() const { return AccountId == PlayerRoster::AccountID; }
