#include "engine/services/SqliteStore.h"

#include <sqlite3.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Resets a statement and drops its bindings when the scope ends, so it is ready for the next use.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

constexpr int kRetryStepMs = 25;

// Runs fixed set-up SQL, trying again for as long as the busy timeout while another connection
// holds the file: turning a new file to WAL takes it whole, and SQLite returns "database is
// locked" at once there instead of calling the busy handler. Call with the busy handler off, so
// each try returns at once and the wait adds up to the timeout.
int ExecWaiting(sqlite3* db, const char* sql, int (*row)(void*, int, char**, char**), void* out) {
  for (int waited = 0;; waited += kRetryStepMs) {
    const int rc = sqlite3_exec(db, sql, row, out, nullptr);
    if ((rc & 0xff) != SQLITE_BUSY || waited >= SqliteStore::kBusyTimeoutMs) return rc;
    sqlite3_sleep(kRetryStepMs);
  }
}

// `path` as an SQLite file URI ending in `query`; every byte but letters, digits and "/._-" is
// percent-escaped, so no part of the path reads as a query.
std::string FileUri(const std::string& path, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '_' || c == '-';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

}  // namespace

struct SqliteStore::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, remove, removeAll, begin, commit, rollback}) sqlite3_finalize(s);
  }
};

// Writes straight into the open transaction; the first failure marks the whole batch failed.
class SqliteStore::TransactionBatch final : public KeyValueStore::Batch {
 public:
  explicit TransactionBatch(SqliteStore& store) : store_(store) {}
  void SetInt(std::string_view key, int32_t value) override { Note(store_.Put(key, Kind::Int, value, 0, {})); }
  void SetFloat(std::string_view key, float value) override { Note(store_.Put(key, Kind::Float, 0, value, {})); }
  void SetString(std::string_view key, std::string_view value) override {
    Note(store_.Put(key, Kind::Text, 0, 0, value));
  }
  void DeleteKey(std::string_view key) override { Note(store_.Remove(key)); }
  bool ok() const { return ok_; }

 private:
  void Note(bool ok) { ok_ = ok_ && ok; }
  SqliteStore& store_;
  bool ok_ = true;
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, StoreAccess access) {
  std::string error;
  std::unique_ptr<SqliteStore> store;
  if (access == StoreAccess::ReadWrite) {
    store = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  } else {
    store = Connect(FileUri(path, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    // In a folder that cannot be written, the log's shared index cannot be made: read the file as
    // it stands, which is whole once the last writer closed.
    if (!store) store = Connect(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
  }
  if (!store) log::Error("Cannot open the store {}{}: {}", path, access == StoreAccess::ReadOnly ? " to read" : "", error);
  return store;
}

std::unique_ptr<SqliteStore> SqliteStore::Connect(const std::string& name, int flags, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(db));
  const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
  // SQLite opens a file it may not write read-only without a word; a store that was asked to
  // keep writes must not take that for success.
  if (writable && sqlite3_db_readonly(db, "main") == 1) {
    error = "the file can only be read";
    return nullptr;
  }
  if (!store->Prepare(writable, error)) return nullptr;
  return store;
}

SqliteStore::SqliteStore(sqlite3* db) : db_(db), st_(std::make_unique<Statements>()) {}

SqliteStore::~SqliteStore() {
  st_.reset();
  sqlite3_close_v2(db_);
}

bool SqliteStore::Prepare(bool writable, std::string& error) {
  sqlite3_extended_result_codes(db_, 1);
  auto failed = [&] {
    error = sqlite3_errmsg(db_);
    error += " (";
    error += std::to_string(sqlite3_extended_errcode(db_));
    error += ")";
    return false;
  };
  // Fixed text only: nothing from outside is ever part of the SQL.
  if (writable) {
    std::string mode;
    auto keepMode = [](void* out, int columns, char** values, char**) {
      if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
      return 0;
    };
    if (ExecWaiting(db_, "PRAGMA journal_mode=WAL", keepMode, &mode) != SQLITE_OK) return failed();
    // Without WAL (a file system with no shared memory) the rollback journal keeps writes whole all the same.
    if (mode != "wal") log::Warn("Store runs with journal mode {} in place of WAL", mode);
    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (ExecWaiting(db_, setup, nullptr, nullptr) != SQLITE_OK) return failed();
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&st_->select, "SELECT value FROM kv WHERE key = ?1"},
      {&st_->upsert, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&st_->remove, "DELETE FROM kv WHERE key = ?1"},
      {&st_->removeAll, "DELETE FROM kv"},
      {&st_->begin, "BEGIN IMMEDIATE"},
      {&st_->commit, "COMMIT"},
      {&st_->rollback, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) return failed();
  }
  return true;
}

void SqliteStore::LogError(const char* what) const {
  log::Error("Store {} failed: {} ({})", what, sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

int SqliteStore::Find(std::string_view key) const {
  if (BindText(st_->select, 1, key) != SQLITE_OK) return SQLITE_ERROR;
  const int rc = sqlite3_step(st_->select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogError("read");
  return rc;
}

bool SqliteStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{st_->select};
  return Find(key) == SQLITE_ROW;
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) const {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{st_->select};
  if (Find(key) != SQLITE_ROW || sqlite3_column_type(st_->select, 0) != SQLITE_INTEGER) return fallback;
  const sqlite3_int64 v = sqlite3_column_int64(st_->select, 0);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return fallback;
  return static_cast<int32_t>(v);
}

float SqliteStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{st_->select};
  if (Find(key) != SQLITE_ROW || sqlite3_column_type(st_->select, 0) != SQLITE_FLOAT) return fallback;
  return static_cast<float>(sqlite3_column_double(st_->select, 0));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  std::string out;
  return TryGetString(key, out) == ReadStatus::Ok ? out : std::string(fallback);
}

ReadStatus SqliteStore::TryGetString(std::string_view key, std::string& out) const {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{st_->select};
  const int rc = Find(key);
  if (rc == SQLITE_DONE) return ReadStatus::Absent;
  if (rc != SQLITE_ROW || sqlite3_column_type(st_->select, 0) != SQLITE_TEXT) return ReadStatus::Unreadable;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_->select, 0));
  const int bytes = sqlite3_column_bytes(st_->select, 0);
  if (!text && bytes > 0) return ReadStatus::Unreadable;  // out of memory
  out.assign(text ? text : "", static_cast<size_t>(bytes));
  return ReadStatus::Ok;
}

bool SqliteStore::Run(sqlite3_stmt* stmt, const char* what) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) LogError(what);
  return rc == SQLITE_DONE;
}

bool SqliteStore::Put(std::string_view key, Kind kind, int64_t i, double f, std::string_view s) {
  ResetOnExit reset{st_->upsert};
  int rc = BindText(st_->upsert, 1, key);
  if (rc == SQLITE_OK) {
    switch (kind) {
      case Kind::Int: rc = sqlite3_bind_int64(st_->upsert, 2, i); break;
      case Kind::Float: rc = sqlite3_bind_double(st_->upsert, 2, f); break;
      case Kind::Text: rc = BindText(st_->upsert, 2, s); break;
    }
  }
  if (rc != SQLITE_OK) {
    LogError("bind");
    return false;
  }
  return Run(st_->upsert, "write");
}

bool SqliteStore::Remove(std::string_view key) {
  ResetOnExit reset{st_->remove};
  if (BindText(st_->remove, 1, key) != SQLITE_OK) return false;
  return Run(st_->remove, "delete");
}

void SqliteStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  Remove(key);
}

void SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{st_->removeAll};
  Run(st_->removeAll, "delete all");
}

bool SqliteStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  return Put(key, Kind::Int, value, 0, {});
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  return Put(key, Kind::Float, 0, value, {});
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  return Put(key, Kind::Text, 0, 0, value);
}

bool SqliteStore::Atomically(const std::function<void(Batch&)>& writes) {
  std::lock_guard lock(mutex_);
  {
    ResetOnExit reset{st_->begin};
    if (!Run(st_->begin, "begin")) return false;
  }
  auto rollback = [this] {
    ResetOnExit reset{st_->rollback};
    Run(st_->rollback, "rollback");
  };
  TransactionBatch batch(*this);
  try {
    writes(batch);
  } catch (...) {
    rollback();
    throw;
  }
  if (!batch.ok()) {
    rollback();
    return false;
  }
  ResetOnExit reset{st_->commit};
  if (!Run(st_->commit, "commit")) {
    if (!sqlite3_get_autocommit(db_)) rollback();
    return false;
  }
  return true;
}

void SqliteStore::Save() {
  std::lock_guard lock(mutex_);
  if (sqlite3_db_readonly(db_, "main") == 1) return;  // nothing was written
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
    LogError("checkpoint");
  }
}

}  // namespace engine
