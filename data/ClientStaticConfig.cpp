/*
 * Holds the one active configuration and builds its replacement from JSON. Parse starts from a
 * default-built object, lets LenientReader overwrite the fields that can be read, and then puts
 * back built-in values where a list is too short or the identity address is not https. Apply makes
 * the result current through SetInstance, or leaves the present one if the text is not a JSON
 * object. The accessors at the end check their index or sign on each call and fall back to 0 or
 * closed.
 */
#include "data/ClientStaticConfig.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/JsonReader.h"

namespace {

// The identity service's host; the path "IDVerify" is fixed.
constexpr const char* kIdentityServiceHost = "identity.arena-game.invalid";

// Built on first use. SetInstance assigns into this same object, so a reference from Instance
// stays valid and shows the new values, but references to list elements or text inside it may not
// survive.
ClientStaticConfig& Current() {
  static ClientStaticConfig instance;
  return instance;
}

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

// An empty result means the gift can be used. The type test relies on None and NotLevel being the
// first and last types. Items is a flat list of pairs, so 4 entries make two pairs and 5 are
// refused.
std::string_view GiftProblem(const GiftConfig& gift) {
  const auto type = static_cast<int32_t>(gift.TypeId);
  if (type < static_cast<int32_t>(GiftType::None) || type > static_cast<int32_t>(GiftType::NotLevel)) return "an unknown TypeId";
  if (gift.Items.size() % 2 != 0) return "Items that are not whole pairs";
  return {};
}

// Reads each field on its own: a field that does not read keeps the value it had (the built-in
// one), with a warning, and the rest of the document still applies.
class LenientReader {
 public:
  // Only a reference is kept, so the JSON object must outlive the reader.
  explicit LenientReader(const nlohmann::json& object) : object_(object) {}

  template <typename T>
  void Field(const char* name, T& value) {
    const auto it = object_.find(name);
    if (it == object_.end()) return;
    if constexpr (engine::kIsVector<T>) {
      if (it->is_null()) {
        engine::log::Warn("Configuration: {} is null; the built-in list is kept", name);
        return;
      }
    }
    // The value is read into a copy, so a list that fails halfway does not leave the setting
    // partly overwritten.
    T read = value;
    // A new reader for each field keeps the failure of one from counting against the next.
    engine::JsonReader reader(object_);
    reader.Field(name, read);
    if (reader.failed()) {
      engine::log::Warn("Configuration: {}; the built-in value is kept", reader.error());
      return;
    }
    value = std::move(read);
  }

  // Entries are checked one by one; an entry that cannot be used is left out.
  void Field(const char* name, std::vector<GiftConfig>& gifts) {
    const auto it = object_.find(name);
    if (it == object_.end()) return;
    if (!it->is_array()) {
      engine::log::Warn("Configuration: {} is not a list; no gift offers", name);
      return;
    }
    std::vector<GiftConfig> kept;
    for (size_t i = 0; i < it->size(); ++i) {
      // Each entry is converted alone, so one that does not read costs just that gift and not the
      // list.
      engine::Result<GiftConfig> gift = engine::FromJsonValue<GiftConfig>((*it)[i]);
      if (!gift) {
        engine::log::Warn("Configuration: gift {} left out: {}", i, gift.error());
        continue;
      }
      if (const std::string_view problem = GiftProblem(gift.value()); !problem.empty()) {
        engine::log::Warn("Configuration: gift {} (Id {}) left out: {}", i, gift->Id, problem);
        continue;
      }
      kept.push_back(std::move(gift.value()));
    }
    // The gifts that passed replace the earlier list as a whole, even when none did.
    gifts = std::move(kept);
  }

 private:
  const nlohmann::json& object_;
};

// A short list is replaced entirely, not filled up, so costs from two sources do not mix. A longer
// list passes, and the values themselves are not checked.
void KeepLongEnough(std::vector<int32_t>& values, size_t needed, std::vector<int32_t> builtIn, const char* name) {
  if (values.size() >= needed) return;
  engine::log::Warn("Configuration: {} has {} entries, {} are needed; the built-in list is kept", name, values.size(), needed);
  values = std::move(builtIn);
}

}  // namespace

std::vector<int32_t> ClientStaticConfig::DefaultOpenMode() { return std::vector<int32_t>(kModeCount, 1); }

std::vector<int32_t> ClientStaticConfig::DefaultLevelUpCost() { return std::vector<int32_t>(kLevelUpCostCount, 500); }

std::vector<int32_t> ClientStaticConfig::DefaultWeaponLevelUpCost() {
  // Each tier's row doubles from its first entry.
  constexpr int32_t kFirst[kEquipTiers] = {50, 100, 200, 500};
  std::vector<int32_t> costs;
  costs.reserve(kEquipTiers * kEquipLevels);
  for (int32_t first : kFirst) {
    // The rows lie one after another, tier by tier. The second tier starts at 100, so its fourth
    // cost is 100 << 3 = 800.
    for (size_t level = 0; level < kEquipLevels; ++level) costs.push_back(first << level);
  }
  return costs;
}

std::vector<int32_t> ClientStaticConfig::DefaultRecyclePrice() { return {50, 100, 2000, 10000}; }

std::string ClientStaticConfig::DefaultIdentityServiceUrl() { return std::string("https://") + kIdentityServiceHost + "/IDVerify"; }

const ClientStaticConfig& ClientStaticConfig::Instance() { return Current(); }

void ClientStaticConfig::SetInstance(ClientStaticConfig config) { Current() = std::move(config); }

engine::Result<ClientStaticConfig> ClientStaticConfig::Parse(std::string_view json) {
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(json);
  if (!doc) return engine::Result<ClientStaticConfig>::Fail("Configuration does not parse: " + doc.error());
  if (!doc->is_object()) {
    return engine::Result<ClientStaticConfig>::Fail(std::string("Configuration is a ") + doc->type_name() + ", not an object");
  }
  // Fields the document lacks keep the built-in values of this new object, not those of the
  // configuration now in force.
  ClientStaticConfig config;
  LenientReader reader(doc.value());
  config.Fields(reader);

  // These checks must follow the reading of the fields, since a list can be read without fault and
  // still be too short.
  KeepLongEnough(config.OpenMode, kModeCount, DefaultOpenMode(), "OpenMode");
  KeepLongEnough(config.LevelUpCost, kLevelUpCostCount, DefaultLevelUpCost(), "LevelUpCost");
  KeepLongEnough(config.WeaponLevelUpCost, kEquipTiers * kEquipLevels, DefaultWeaponLevelUpCost(), "WeaponLevelUpCost");
  KeepLongEnough(config.RecyclePrice, kRecyclePriceCount, DefaultRecyclePrice(), "RecyclePrice");
  if (!IsHttps(config.IDAuthenticateURL)) {
    engine::log::Warn("Configuration: IDAuthenticateURL \"{}\" is not an https address; refused, the built-in one is kept",
                      config.IDAuthenticateURL);
    config.IDAuthenticateURL = DefaultIdentityServiceUrl();
  }
  return engine::Result<ClientStaticConfig>::Ok(std::move(config));
}

bool ClientStaticConfig::Apply(std::string_view json) {
  engine::Result<ClientStaticConfig> parsed = Parse(json);
  if (!parsed) {
    engine::log::Error("{}; the current configuration is kept", parsed.error());
    return false;
  }
  SetInstance(std::move(parsed.value()));
  return true;
}

namespace {

// The caller owns the logged flag, so each field warns once however often it is asked for. The
// flag is not reset when a new configuration is applied.
int32_t CountOrZero(int32_t value, const char* field, bool& logged) {
  if (value >= 0) return value;
  if (!logged) {
    logged = true;
    engine::log::Warn("Configuration: {} is {}; a count below 0 is taken as 0", field, value);
  }
  return 0;
}

}  // namespace

int32_t ClientStaticConfig::RebirthCountOrZero() const {
  static bool logged = false;
  return CountOrZero(RebirthCount, "RebirthCount", logged);
}

int32_t ClientStaticConfig::RebirthNeedADCountOrZero() const {
  static bool logged = false;
  return CountOrZero(RebirthNeedADCount, "RebirthNeedADCount", logged);
}

int32_t ClientStaticConfig::ShopBuyAssetCountOrZero() const {
  static bool logged = false;
  return CountOrZero(ShopBuyAssetCount, "ShopBuyAssetCount", logged);
}

// Levels index the list directly from 0. A level outside it costs 0, which the caller cannot tell
// from a configured cost of 0.
int32_t ClientStaticConfig::LevelUpCostAt(int32_t upgradeLevel) const {
  if (upgradeLevel < 0 || static_cast<size_t>(upgradeLevel) >= LevelUpCost.size()) {
    engine::log::Warn("LevelUpCost has no entry {}", upgradeLevel);
    return 0;
  }
  return LevelUpCost[static_cast<size_t>(upgradeLevel)];
}

int32_t ClientStaticConfig::WeaponLevelUpCostAt(int32_t tier, int32_t level) const {
  // Tiers count from 1 and levels from 0, with ten entries to a tier: tier 2 level 3 is 3 + 20 -
  // 10 = 13. The sum is made in 64 bits because it runs before the range check, and a large tier
  // would overflow 32.
  const int64_t index = int64_t{level} + 10 * int64_t{tier} - 10;
  if (tier < 1 || level < 0 || index >= static_cast<int64_t>(WeaponLevelUpCost.size())) {
    engine::log::Warn("WeaponLevelUpCost has no entry for tier {} level {}", tier, level);
    return 0;
  }
  return WeaponLevelUpCost[static_cast<size_t>(index)];
}

// Tiers count from 1, so tier 3 reads index 2, which is 2000 in the built-in list.
int32_t ClientStaticConfig::RecyclePriceAt(int32_t tier) const {
  if (tier < 1 || static_cast<size_t>(tier) > RecyclePrice.size()) {
    engine::log::Warn("RecyclePrice has no entry for tier {}", tier);
    return 0;
  }
  return RecyclePrice[static_cast<size_t>(tier) - 1];
}

// A mode beyond the end of the list counts as closed, as does an entry of 0 or less.
bool ClientStaticConfig::IsModeOpen(size_t index) const { return index < OpenMode.size() && OpenMode[index] > 0; }
