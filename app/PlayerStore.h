#pragma once
// The player's store as the game opens it at start: the file in the user's data folder. Another
// copy of the game running on the same folder shares it (each waits for the other's writes). A
// folder or file the player may not write gives the stored profile to read only, said in the
// log, so nothing of the session can overwrite it; a store that cannot be opened at all is an
// error, and the game does not start without one.
#include <memory>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "engine/services/SqliteStore.h"

class PlayerStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  enum class Access { Writable, ReadOnly };
  struct Opened {
    std::unique_ptr<engine::KeyValueStore> store;  // null: could not be opened (error logged)
    Access access = Access::Writable;
  };

  // The store in `folder` (empty: there is no data folder).
  static Opened Open(const std::string& folder);
};
