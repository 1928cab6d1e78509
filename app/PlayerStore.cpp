/*
 * Tries the ways to open the store in falling order: for writing, then read-only when the file
 * exists but cannot be written, and otherwise a result with a null store.
 */
#include "app/PlayerStore.h"

#include <unistd.h>

#include "engine/core/Log.h"

PlayerStore::Opened PlayerStore::Open(const std::string& folder) {
  if (folder.empty()) {
    engine::log::Error("The player's store has no data folder to live in");
    return {};
  }
  const std::string path = folder + "/" + kFileName;
  if (auto store = engine::SqliteStore::Open(path)) return {std::move(store), Access::Writable};

  // A read-only disk or another user's files: the profile is there to read, and must stay whole.
  const bool fileThere = ::access(path.c_str(), F_OK) == 0;
  // A missing file counts as writable when its folder is, since it can be created there. The
  // folder matters for an existing file too, because SQLite creates its journal beside the
  // database.
  const bool mayWrite = ::access(folder.c_str(), W_OK) == 0 && (!fileThere || ::access(path.c_str(), W_OK) == 0);
  if (fileThere && !mayWrite) {
    if (auto store = engine::SqliteStore::Open(path, engine::StoreAccess::ReadOnly)) {
      engine::log::Warn(
          "The data folder {} cannot be written: the stored profile is read as it is, and nothing of this "
          "session will be kept",
          folder);
      return {std::move(store), Access::ReadOnly};
    }
  }
  engine::log::Error("The player's store {} could not be opened{}", path,
                     mayWrite ? "; if the game is already running, close it and start again" : "");
  return {};
}
