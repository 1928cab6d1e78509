#pragma once
// Built-in assets: files under one asset root, addressed by relative paths with '/' separators.
// A path is checked before use: an absolute path or one with a ".." part is refused, so a path
// taken from data can never reach outside the root. A missing or refused asset logs a warning and
// gives nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
 public:
  // The root: $GAME_ASSETS_DIR, else the first "assets" folder found beside the executable or
  // above it, else "assets" in the working folder.
  static std::string Root();
  // Sets the root (tests, tools); an empty text goes back to the default.
  static void SetRoot(std::string root);

  static bool IsSafePath(std::string_view path);
  // The file path of an asset under the root; none (with a warning) when the path is refused.
  static std::optional<std::string> Resolve(std::string_view path);
  static bool Exists(std::string_view path);

  // A text asset: the file at `path`, else `path` + ".txt", else `path` + ".json".
  static std::optional<std::string> LoadText(std::string_view path);
  // A data asset: the JSON text of `path` + ".json" ("Singletons/GameData" -> Singletons/GameData.json).
  static std::optional<std::string> LoadDataAsset(std::string_view path);
  // The raw bytes of the file at `path` (with its extension), for sprites and sounds.
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);

  // Names without extension of the files in `folder` that end in `extension` (".json"), sorted.
  static std::vector<std::string> List(std::string_view folder, std::string_view extension);
};

}  // namespace engine
