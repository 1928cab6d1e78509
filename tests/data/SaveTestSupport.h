#pragma once
// Shared by the save tests: a fresh engine and in-memory store per test, a store that fails on
// demand, and the fixture files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/ClientStaticConfig.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/services/FileIo.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MemoryStore.h"

namespace savetest {

inline std::string Fixture(const std::string& name) {
  const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/data/fixtures/saves/" + name;
  std::optional<std::string> text = engine::ReadWholeFile(path);
  EXPECT_TRUE(text.has_value()) << "missing fixture " << path;
  return text.value_or("");
}

// An in-memory store that can refuse writes or reads of chosen keys, or the n-th write.
class FaultyStore final : public engine::KeyValueStore {
 public:
  std::set<std::string, std::less<>> failWritesOf;
  std::set<std::string, std::less<>> unreadable;
  int failWriteNumber = 0;  // 1-based count of single writes and batch entries; 0: none
  int writes = 0;
  int batches = 0;
  engine::MemoryStore inner;

  bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
  void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
  void DeleteAll() override { inner.DeleteAll(); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return inner.GetInt(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return inner.GetFloat(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    std::string out;
    return TryGetString(key, out) == engine::ReadStatus::Ok ? out : std::string(fallback);
  }
  engine::ReadStatus TryGetString(std::string_view key, std::string& out) const override {
    if (unreadable.count(key) && inner.HasKey(key)) return engine::ReadStatus::Unreadable;
    return inner.TryGetString(key, out);
  }
  bool SetInt(std::string_view key, int32_t value) override { return Allowed(key) && inner.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Allowed(key) && inner.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override { return Allowed(key) && inner.SetString(key, value); }
  bool Atomically(const std::function<void(Batch&)>& writes) override {
    ++batches;
    Recorder recorder(*this);
    writes(recorder);
    if (!recorder.ok) return false;
    return inner.Atomically(writes);
  }
  void Save() override {}

 private:
  struct Recorder final : Batch {
    explicit Recorder(FaultyStore& s) : store(s) {}
    void SetInt(std::string_view key, int32_t) override { ok = store.Allowed(key) && ok; }
    void SetFloat(std::string_view key, float) override { ok = store.Allowed(key) && ok; }
    void SetString(std::string_view key, std::string_view) override { ok = store.Allowed(key) && ok; }
    void DeleteKey(std::string_view) override {}
    FaultyStore& store;
    bool ok = true;
  };
  bool Allowed(std::string_view key) {
    ++writes;
    if (failWriteNumber != 0 && writes == failWriteNumber) return false;
    return !failWritesOf.count(key);
  }
};

// A fresh engine, an in-memory store, the built-in configuration and a fixed clock.
class SaveTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1'700'000'000;

  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::SetStore(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    now = kNow;
    SaveManager::clock = [this] { return now; };
    SaveManager::cardCounts = nullptr;
    SaveManager::bagLayout = nullptr;
    CurrentSettings::isLanguageOffered = nullptr;
    CurrentSettings::systemLanguage = nullptr;
  }
  void TearDown() override {
    engine::MainLoop::ResetForTests();
    engine::SetStore(nullptr);
    SaveManager::clock = nullptr;
    SaveManager::cardCounts = nullptr;
    SaveManager::bagLayout = nullptr;
  }

  FaultyStore& UseFaultyStore() {
    auto store = std::make_unique<FaultyStore>();
    FaultyStore& ref = *store;
    engine::SetStore(std::move(store));
    return ref;
  }
  // The save manager as a start of the game makes it (loading profile and run save).
  SaveManager& Saves() { return *SaveManager::Instance(); }
  // Drops the save manager, as a new launch of the game would.
  void Relaunch() { engine::MainLoop::ResetForTests(); }

  static uint64_t Errors() { return engine::log::counters().error.load(); }
  static uint64_t Warnings() { return engine::log::counters().warn.load(); }

  int64_t now = kNow;
};

}  // namespace savetest
