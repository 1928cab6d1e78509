/*
 * Looks at the disk on every call, but remembers which missing folders it has already reported.
 */
#include "framework/AssetFolders.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Assets.h"

bool AssetFolders::Present(std::string_view folder, std::string_view without) {
  const std::optional<std::string> path = engine::Assets::Resolve(folder);
  std::error_code ec;
  if (path && std::filesystem::is_directory(*path, ec)) return true;
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> reported;
  std::lock_guard lock(mutex);
  // emplace tells whether the pair is new, so a changed root reports again; `without` is not in
  // the key, so the first caller's wording is logged.
  if (reported.emplace(engine::Assets::Root(), std::string(folder)).second)
    engine::log::Error("the asset folder {} is missing; the game {}", path.value_or(std::string(folder)), without);
  return false;
}
