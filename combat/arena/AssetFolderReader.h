#pragma once
// Reads every "<stem>.json" of an asset folder, one description per file. A file that cannot be
// read, or whose reader gives an error, is left out with one logged error naming it; the reader's
// warnings are logged as they come. Used by the arena's template and map descriptions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Assets.h"

// `read(file, text, stem, warnings)` gives an engine::Result of the description; `take(stem, value)`
// keeps each good one.
template <typename Read, typename Take>
void ReadAssetFolder(std::string_view folder, std::vector<std::string>& errors, std::vector<std::string>& warnings,
                     Read&& read, Take&& take) {
  for (const std::string& stem : engine::Assets::List(folder, ".json")) {
    const std::string file = std::string(folder) + "/" + stem + ".json";
    const auto text = engine::Assets::LoadText(file);
    if (!text) {
      errors.push_back(file + ": cannot be read (left out)");
      engine::log::Error("{}", errors.back());
      continue;
    }
    const size_t warned = warnings.size();
    auto value = read(file, *text, stem, &warnings);
    for (size_t i = warned; i < warnings.size(); ++i) engine::log::Warn("{}", warnings[i]);
    if (!value) {
      errors.push_back(value.error() + " (left out)");
      engine::log::Error("{}", errors.back());
      continue;
    }
    take(stem, std::move(value).value());
  }
}
