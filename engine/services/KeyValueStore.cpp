/*
 * Holds the one store the process uses and works out the folder for the game's data. Store() hands
 * out whatever SetStore put in last, and each swap also moves the generation on, so both must
 * change together.
 */
#include "engine/services/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& CurrentStore() {
  // Built on first use, so a call made during static initialisation already finds a store.
  static std::unique_ptr<KeyValueStore> store = MakeMemoryStore();
  return store;
}

uint64_t generation = 0;

}  // namespace

KeyValueStore& Store() { return *CurrentStore(); }

void SetStore(std::unique_ptr<KeyValueStore> store) {
  // The old store is destroyed here, which leaves references from earlier Store() calls dangling.
  CurrentStore() = store ? std::move(store) : MakeMemoryStore();
  ++generation;
}

uint64_t StoreGeneration() { return generation; }

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) { return SqliteStore::Open(path); }

std::string UserDataFolder() {
  namespace fs = std::filesystem;
  fs::path folder;
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    folder = fs::path(xdg) / "arena";
  } else {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the user's entry in the password database.
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) {
      log::Error("No home folder to keep the game's data in");
      return {};
    }
    folder = fs::path(home) / ".local" / "share" / "arena";
  }
  // With an error_code the call reports failure without throwing; a folder that already exists is
  // no error.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    log::Error("Cannot create the data folder {}: {}", folder.string(), ec.message());
    return {};
  }
  return folder.string();
}

}  // namespace engine
