#pragma once
// The local player's registry entry with fresh run data, as the lobby registers it, for benchmarks
// that need a player without the lobby.
#include <memory>
#include <utility>

#include "combat/units/PlayerRunData.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerEntry.h"

namespace bench {

inline PlayerEntry& AddLocalPlayer() {
  PlayerRoster::AccountID = 1;
  auto entry = std::make_unique<PlayerEntry>();
  entry->AccountId = 1;
  entry->RunData = std::make_unique<PlayerRunData>(entry.get());
  entry->RunData->ResetRun(false);
  PlayerRoster::players.push_back(std::move(entry));
  return *PlayerRoster::players.back();
}

}  // namespace bench
