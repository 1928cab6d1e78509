#include "engine/services/Assets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/services/FileIo.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string DefaultRoot() {
  if (const char* env = std::getenv("GAME_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
      if (dir == dir.root_path()) break;
    }
  }
  return "assets";
}

struct RootState {
  std::mutex mutex;
  std::string root;
};

RootState& State() {
  static RootState s;
  return s;
}

void WarnMissing(std::string_view path) { log::Warn("Asset not found: {}", path); }

}  // namespace

std::string Assets::Root() {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.root.empty()) s.root = DefaultRoot();
  return s.root;
}

void Assets::SetRoot(std::string root) {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
}

bool Assets::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  // Each part between separators; a '\' counts as a separator too, whatever the host's rules.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Assets::Resolve(std::string_view path) {
  if (!IsSafePath(path)) {
    log::Warn("Asset path refused (must stay inside the asset root): {}", path);
    return std::nullopt;
  }
  return (fs::path(Root()) / fs::path(path)).string();
}

bool Assets::Exists(std::string_view path) {
  const auto file = Resolve(path);
  std::error_code ec;
  return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  for (const char* ext : {"", ".txt", ".json"}) {
    if (auto text = ReadWholeFile(*file + ext)) return text;
  }
  WarnMissing(path);
  return std::nullopt;
}

std::optional<std::string> Assets::LoadDataAsset(std::string_view path) {
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  if (auto text = ReadWholeFile(*file + ".json")) return text;
  WarnMissing(path);
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Assets::LoadBytes(std::string_view path) {
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  auto data = ReadWholeFile(*file);
  if (!data) {
    WarnMissing(path);
    return std::nullopt;
  }
  return std::vector<uint8_t>(data->begin(), data->end());
}

std::vector<std::string> Assets::List(std::string_view folder, std::string_view extension) {
  std::vector<std::string> names;
  const auto dir = Resolve(folder);
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec)) return names;
  for (const auto& entry : fs::directory_iterator(*dir, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != extension) continue;
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
