#pragma once
// A store for tests of a process killed between two writes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"

// The store of a process that dies after `writesLeft` more writes (negative: never): every later
// write is lost, and a transaction that needs more writes than are left is lost whole, as SQLite
// loses a transaction that was not committed.
class DyingStore final : public engine::KeyValueStore {
 public:
  engine::MemoryStore inner;
  int writesLeft = -1;

  bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
  void DeleteKey(std::string_view key) override {
    if (Write(1)) inner.DeleteKey(key);
  }
  void DeleteAll() override {
    if (Write(1)) inner.DeleteAll();
  }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return inner.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return inner.GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner.GetString(key, fallback);
  }
  engine::ReadStatus TryGetString(std::string_view key, std::string& out) const override {
    return inner.TryGetString(key, out);
  }
  bool SetInt(std::string_view key, int32_t value) override { return Write(1) && inner.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Write(1) && inner.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    return Write(1) && inner.SetString(key, value);
  }
  bool Atomically(const std::function<void(Batch&)>& writes) override {
    struct Counter final : Batch {
      int n = 0;
      void SetInt(std::string_view, int32_t) override { ++n; }
      void SetFloat(std::string_view, float) override { ++n; }
      void SetString(std::string_view, std::string_view) override { ++n; }
      void DeleteKey(std::string_view) override { ++n; }
    } counter;
    writes(counter);
    return Write(counter.n) && inner.Atomically(writes);
  }
  void Save() override {}

 private:
  bool Write(int n) {
    if (writesLeft < 0) return true;
    if (writesLeft < n) {
      writesLeft = 0;
      return false;
    }
    writesLeft -= n;
    return true;
  }
};
