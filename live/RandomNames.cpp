/*
 * Reads two lists of nicknames from one JSON data asset and hands out entries of the first, either
 * drawn at random or picked by id. The first call that needs a name loads both lists into a
 * function-local static, so a failed load is not tried again in the same process. Failures are
 * logged and leave a list empty, which callers see as an empty name.
 */
#include "live/RandomNames.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/Assets.h"

namespace {

struct Tables {
  std::vector<std::string> chinese, english;
};

// A list of texts under `key`; empty (logged) when it is missing or holds anything else.
std::vector<std::string> ReadList(const nlohmann::json& doc, std::string_view key) {
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) {
    engine::log::Error("{}.json: \"{}\" is not a list of names", RandomNames::kAsset, key);
    return {};
  }
  std::vector<std::string> names;
  names.reserve(it->size());
  for (const nlohmann::json& name : *it) {
    // One entry of the wrong kind discards the names already collected, so a list is either
    // complete or empty.
    if (!name.is_string()) {
      engine::log::Error("{}.json: \"{}\" holds an entry that is not a text", RandomNames::kAsset, key);
      return {};
    }
    names.push_back(name.get<std::string>());
  }
  return names;
}

Tables Load() {
  const std::optional<std::string> text = engine::Assets::LoadDataAsset(RandomNames::kAsset);
  if (!text) {
    engine::log::Error("{}.json is missing: nobody gets a nickname", RandomNames::kAsset);
    return {};
  }
  // The last argument turns parse exceptions off: malformed text yields a discarded value, which
  // the object test below rejects.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    engine::log::Error("{}.json is not a JSON object: nobody gets a nickname", RandomNames::kAsset);
    return {};
  }
  return {ReadList(doc, "RandomNameArray"), ReadList(doc, "RandomNameArray_En")};
}

const Tables& Names() {
  static const Tables tables = Load();
  return tables;
}

}  // namespace

const std::vector<std::string>& RandomNames::RandomNameArray() { return Names().chinese; }

const std::vector<std::string>& RandomNames::RandomNameArray_En() { return Names().english; }

std::string RandomNames::GetRandomName() {
  const std::vector<std::string>& names = RandomNameArray();
  if (names.empty()) return {};
  return names[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int32_t>(names.size())))];
}

std::string RandomNames::GetRandomName(int64_t id) {
  const std::vector<std::string>& names = RandomNameArray();
  if (names.empty() || id < 0) return {};
  // The same id gives the same name while the table keeps its size and order: with 100 names, id
  // 205 gives entry 5.
  return names[static_cast<size_t>(id % static_cast<int64_t>(names.size()))];
}
