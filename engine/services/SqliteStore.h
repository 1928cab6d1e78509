#pragma once
// The key-value store on disk: one SQLite table in WAL mode with full sync, so a write that
// returned true survives a crash, and a crash at any moment leaves each key's old or new value.
// All SQL is prepared once; keys and values only ever travel as bound parameters.
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreAccess {
  ReadWrite,  // created if missing; waits a few seconds for another process's write to end
  ReadOnly,   // an existing file, read and never written: every write fails
};

class SqliteStore final : public KeyValueStore {
 public:
  // How long a connection waits for another one's write to end before it gives up.
  static constexpr int kBusyTimeoutMs = 5000;

  // Null with an error logged when the file cannot be opened or set up with that access (a file
  // that can only be read does not open ReadWrite).
  static std::unique_ptr<SqliteStore> Open(const std::string& path, StoreAccess access = StoreAccess::ReadWrite);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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
  void Save() override;

 private:
  class TransactionBatch;
  enum class Kind { Int, Float, Text };
  struct Statements;

  explicit SqliteStore(sqlite3* db);
  // A connection to `name` opened with `flags`, set up; null with `error` set when it fails.
  static std::unique_ptr<SqliteStore> Connect(const std::string& name, int flags, std::string& error);
  bool Prepare(bool writable, std::string& error);
  // Steps the select for `key`; SQLITE_ROW leaves the row readable until the statement is reset.
  int Find(std::string_view key) const;
  bool Put(std::string_view key, Kind kind, int64_t i, double f, std::string_view s);
  bool Remove(std::string_view key);
  bool Run(sqlite3_stmt* stmt, const char* what);
  void LogError(const char* what) const;

  sqlite3* db_;
  std::unique_ptr<Statements> st_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace engine
