/*
 * Forwards typed reads and writes of single keys to the engine's key-value store. Each setter
 * passes its outcome through Written, which logs a failure and hands the result back to the
 * caller. 64-bit integers are stored as decimal text and parsed again on reading.
 */
#include "data/PrefKey.h"

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NumberText.h"

namespace prefs {

namespace {
bool Written(bool ok, std::string_view key) {
  if (!ok) engine::log::Error("Writing the key {} failed; its previous value is kept", key);
  return ok;
}
}  // namespace

int32_t GetInt(std::string_view key, int32_t fallback) { return engine::Store().GetInt(key, fallback); }

bool SetInt(std::string_view key, int32_t value) { return Written(engine::Store().SetInt(key, value), key); }

float GetFloat(std::string_view key, float fallback) { return engine::Store().GetFloat(key, fallback); }

bool SetFloat(std::string_view key, float value) { return Written(engine::Store().SetFloat(key, value), key); }

int64_t GetInt64Text(std::string_view key, int64_t fallback) {
  std::string text;
  // Any status but Ok gives the fallback without a log line here; only text that was read and does
  // not parse is reported below.
  if (engine::Store().TryGetString(key, text) != engine::ReadStatus::Ok) return fallback;
  int64_t value = 0;
  if (!engine::ParseNumber(text, value)) {
    engine::log::Warn("The key {} holds \"{}\", not a whole number; read as {}", key, text, fallback);
    return fallback;
  }
  return value;
}

bool SetInt64Text(std::string_view key, int64_t value) {
  return Written(engine::Store().SetString(key, engine::FormatNumber(value)), key);
}

}  // namespace prefs
