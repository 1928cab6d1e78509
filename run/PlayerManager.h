#pragma once
// The players of the current run: the local player is one entry, simulated players are others.
#include <cstdint>
#include <memory>
#include <vector>

#include "live/PlayerEntry.h"

class PlayerManager {
 public:
  static inline std::vector<std::unique_ptr<PlayerEntry>> players;
  // The local player's account id.
  static inline int64_t AccountID = 0;

  // The first entry whose account id is AccountID, or null.
  static PlayerEntry* GetMyPlayer() {
    for (const auto& p : players)
      if (p && p->AccountId == AccountID) return p.get();
    return nullptr;
  }
};

inline bool PlayerEntry::IsLocalPlayer() const { return AccountId == PlayerManager::AccountID; }
