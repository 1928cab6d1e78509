#pragma once
// The persistent key-value store: integers, floats and strings under text keys.
// `Store()` is the process-wide store the game reads and writes; tests swap in an in-memory one.
// A key holds one value of one type; writing another type replaces it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ReadStatus { Ok, Absent, Unreadable };

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Reads give `fallback` when the key is absent, holds another type or cannot be read.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  // Tells a missing key apart from one that could not be read (storage fault, or a value of
  // another type), so a read error never passes for a new player. `out` is set only on Ok.
  virtual ReadStatus TryGetString(std::string_view key, std::string& out) const = 0;

  // Writes are durable when they return true; false leaves the previous value whole.
  virtual bool SetInt(std::string_view key, int32_t value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // Several writes applied all together or not at all.
  struct Batch {
    virtual ~Batch() = default;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
  };
  // Runs `writes` and commits them as one; false (nothing applied) when a write fails or
  // `writes` throws (the exception is passed on after the rollback).
  virtual bool Atomically(const std::function<void(Batch&)>& writes) = 0;

  // Flushes anything buffered (writes are already durable; kept for callers that ask for it).
  virtual void Save() = 0;
};

// The store in use; an in-memory store until `SetStore` is called. Main thread.
KeyValueStore& Store();
// Replaces the store in use; null puts a fresh in-memory store back.
void SetStore(std::unique_ptr<KeyValueStore> store);
// Changes each time the store in use is replaced: a cache of stored values made under another
// generation is stale.
uint64_t StoreGeneration();

std::unique_ptr<KeyValueStore> MakeMemoryStore();
// An SQLite store (WAL mode) at `path`; null with an error logged when it cannot be opened.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);
// The user's data folder for this game ($XDG_DATA_HOME/arena or ~/.local/share/arena), created
// if missing; empty with an error logged when it cannot be made.
std::string UserDataFolder();

}  // namespace engine
