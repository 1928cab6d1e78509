/*
 * Declares a store whose values live in a map and last only as long as the object. A mutex lets
 * several threads call it, and the value's variant type records which kind of value a key holds.
 */
#pragma once
// A key-value store held in memory: the default store, and the stand-in for tests.
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "engine/services/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  ReadStatus TryGetString(std::string_view key, std::string& out) const override;

  bool SetInt(std::string_view key, int32_t value) override;
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool Atomically(const std::function<void(Batch&)>& writes) override;
  // There is no buffer or file behind the map, so nothing needs flushing.
  void Save() override {}

 private:
  // Does not lock; call it with mutex_ held.
  void Put(std::string_view key, Value value);

  // Mutable so that const reads can lock it.
  mutable std::mutex mutex_;
  // std::less<> allows a search by string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
