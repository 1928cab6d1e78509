#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/services/MemoryStore.h"
#include "engine/services/SqliteStore.h"
#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

struct MemoryBackend {
  std::unique_ptr<KeyValueStore> Open(const test::TempDir&) { return MakeMemoryStore(); }
};

struct SqliteBackend {
  std::unique_ptr<KeyValueStore> Open(const test::TempDir& dir) { return OpenSqliteStore(dir / "prefs.db"); }
};

template <typename Backend>
class KeyValueStoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    store = backend.Open(dir);
    ASSERT_NE(store, nullptr);
  }
  test::TempDir dir;
  Backend backend;
  std::unique_ptr<KeyValueStore> store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(KeyValueStoreContract, Backends);

TYPED_TEST(KeyValueStoreContract, ValuesReadBackOnlyAsTheirOwnType) {
  KeyValueStore& s = *this->store;
  ASSERT_TRUE(s.SetInt("i", -42));
  ASSERT_TRUE(s.SetFloat("f", 0.1f));
  ASSERT_TRUE(s.SetString("s", "text"));

  EXPECT_EQ(s.GetInt("i", 7), -42);
  EXPECT_EQ(s.GetFloat("f", 7.f), 0.1f);
  EXPECT_EQ(s.GetString("s", "fb"), "text");

  // Another type, or no key at all, gives the fallback.
  EXPECT_EQ(s.GetInt("f", 7), 7);
  EXPECT_EQ(s.GetInt("s", 7), 7);
  EXPECT_EQ(s.GetFloat("i", 7.f), 7.f);
  EXPECT_EQ(s.GetFloat("s", 7.f), 7.f);
  EXPECT_EQ(s.GetString("i", "fb"), "fb");
  EXPECT_EQ(s.GetString("f", "fb"), "fb");
  EXPECT_EQ(s.GetInt("none", 7), 7);
  EXPECT_EQ(s.GetFloat("none", 7.f), 7.f);
  EXPECT_EQ(s.GetString("none", "fb"), "fb");

  // Writing another type replaces the value.
  ASSERT_TRUE(s.SetString("i", "now text"));
  EXPECT_EQ(s.GetInt("i", 7), 7);
  EXPECT_EQ(s.GetString("i"), "now text");
}

// A text written over a text (the profile saved again) reads back as the new text alone, longer,
// shorter or empty, and as text only.
TYPED_TEST(KeyValueStoreContract, ATextWrittenOverATextIsTheNewTextWhole) {
  KeyValueStore& s = *this->store;
  const std::string texts[] = {std::string(4000, 'a'), "short", "", std::string(9000, 'b'), "x"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(s.SetString("profile", text));
    EXPECT_EQ(s.GetString("profile", "fb"), text) << text.size();
    EXPECT_EQ(s.GetInt("profile", 7), 7);
  }
  ASSERT_TRUE(s.SetInt("profile", 3));
  EXPECT_EQ(s.GetString("profile", "fb"), "fb");
}

TYPED_TEST(KeyValueStoreContract, ExtremeAndExactValuesSurvive) {
  KeyValueStore& s = *this->store;
  const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  for (int32_t v : ints) {
    ASSERT_TRUE(s.SetInt("k", v));
    EXPECT_EQ(s.GetInt("k", 12345), v);
  }
  const float floats[] = {0.f, -0.f, 1.f / 3.f, 16777217.f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min()};
  for (float v : floats) {
    ASSERT_TRUE(s.SetFloat("k", v));
    const float back = s.GetFloat("k", 12345.f);
    EXPECT_EQ(back, v);
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  // Keys and texts are data, never part of a query; any bytes come back as they went in.
  const std::string texts[] = {"", "简体中文 Español", "'; DROP TABLE kv; --", std::string("a\0b", 3), "\"%_*?\n\r\t"};
  for (const std::string& t : texts) {
    ASSERT_TRUE(s.SetString(t, t));
    EXPECT_EQ(s.GetString(t, "fb"), t);
  }
  EXPECT_EQ(s.GetString(std::string("a\0c", 3), "fb"), "fb");
}

TYPED_TEST(KeyValueStoreContract, HasDeleteAndDeleteAll) {
  KeyValueStore& s = *this->store;
  s.SetInt("a", 1);
  s.SetString("b", "");
  EXPECT_TRUE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));  // an empty text is still a value
  EXPECT_FALSE(s.HasKey("c"));

  s.DeleteKey("a");
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));

  s.SetFloat("c", 2.f);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_FALSE(s.HasKey("c"));
  s.Save();
}

TYPED_TEST(KeyValueStoreContract, TryGetStringTellsAbsentFromUnreadable) {
  KeyValueStore& s = *this->store;
  std::string out = "untouched";
  EXPECT_EQ(s.TryGetString("save", out), ReadStatus::Absent);
  EXPECT_EQ(out, "untouched");

  s.SetInt("save", 3);  // a key that holds something, but not a text
  EXPECT_EQ(s.TryGetString("save", out), ReadStatus::Unreadable);
  EXPECT_EQ(out, "untouched");

  s.SetString("save", "");
  EXPECT_EQ(s.TryGetString("save", out), ReadStatus::Ok);
  EXPECT_EQ(out, "");
}

TYPED_TEST(KeyValueStoreContract, AtomicallyAppliesAllOrNothing) {
  KeyValueStore& s = *this->store;
  s.SetInt("counter", 1);
  s.SetString("old", "x");

  EXPECT_TRUE(s.Atomically([](KeyValueStore::Batch& b) {
    b.SetInt("counter", 2);
    b.SetFloat("ratio", 0.5f);
    b.SetString("blob", "whole");
    b.DeleteKey("old");
  }));
  EXPECT_EQ(s.GetInt("counter"), 2);
  EXPECT_EQ(s.GetFloat("ratio"), 0.5f);
  EXPECT_EQ(s.GetString("blob"), "whole");
  EXPECT_FALSE(s.HasKey("old"));

  // A batch that fails half-way leaves every key as it was.
  EXPECT_THROW(s.Atomically([](KeyValueStore::Batch& b) {
    b.SetInt("counter", 3);
    b.DeleteKey("blob");
    throw std::runtime_error("fault in the middle");
  }),
               std::runtime_error);
  EXPECT_EQ(s.GetInt("counter"), 2);
  EXPECT_EQ(s.GetString("blob"), "whole");

  // The store stays usable after a rolled-back batch.
  EXPECT_TRUE(s.Atomically([](KeyValueStore::Batch& b) { b.SetInt("counter", 4); }));
  EXPECT_EQ(s.GetInt("counter"), 4);
}

class SqliteStoreFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir / "prefs.db";
};

TEST_F(SqliteStoreFile, ReopenedStoreKeepsWhatWasWritten) {
  {
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("MaxWave", 17);
    store->SetString("save", "<PlayerSave />");
    store->SetFloat("GameSpeed", 1.5f);
  }
  auto reopened = OpenSqliteStore(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("MaxWave"), 17);
  EXPECT_EQ(reopened->GetString("save"), "<PlayerSave />");
  EXPECT_EQ(reopened->GetFloat("GameSpeed"), 1.5f);
}

TEST_F(SqliteStoreFile, RunsInWalMode) {
  auto store = OpenSqliteStore(path);
  ASSERT_NE(store, nullptr);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStoreFile, DamagedFileReadsAsUnreadableNotAbsent) {
  {
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->SetString("save", "<PlayerSave />");
  }  // closing folds the log into the main file
  {
    // Page 1 is the schema, page 2 the table; wreck the table.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    const std::string junk(4096, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  auto store = OpenSqliteStore(path);
  ASSERT_NE(store, nullptr);
  std::string out = "untouched";
  EXPECT_EQ(store->TryGetString("save", out), ReadStatus::Unreadable);
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(store->GetString("save", "fb"), "fb");
  EXPECT_EQ(store->GetInt("save", 9), 9);
}

TEST_F(SqliteStoreFile, OpenFailsCleanlyWhereNoFileCanBe) {
  EXPECT_EQ(OpenSqliteStore(dir / "no/such/folder/prefs.db"), nullptr);
}

// The value a writer puts under "blob" at step n: long, growing, and checkable as a whole.
std::string Blob(int n) {
  const std::string unit = std::to_string(n) + "|";
  std::string out;
  const size_t size = 512 + static_cast<size_t>(n) * 257;
  while (out.size() < size) out += unit;
  out.resize(size);
  return out;
}

// Runs in the child: writes step after step until killed, reporting each finished step.
[[noreturn]] void WriteForever(const std::string& path, int reportFd) {
  auto store = OpenSqliteStore(path);
  if (!store) ::_exit(2);
  for (int n = store->GetInt("counter", 0) + 1;; ++n) {
    const bool ok = store->Atomically([n](KeyValueStore::Batch& b) {
      b.SetString("blob", Blob(n));
      b.SetInt("counter", n);
      b.SetFloat("half", static_cast<float>(n) * 0.5f);
    });
    if (!ok || !store->SetString("solo", Blob(n))) ::_exit(3);
    if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
  }
}

TEST_F(SqliteStoreFile, KilledWriterLeavesOldOrNewWholeValues) {
  std::mt19937 rng(20240601);
  int reportedBefore = 0;
  for (int round = 0; round < 4; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteForever(path, fds[1]);
    }
    ::close(fds[1]);
    const int steps = 10 + static_cast<int>(rng() % 40);
    int reported = 0;
    for (int i = 0; i < steps; ++i) ASSERT_EQ(::read(fds[0], &reported, sizeof reported), (ssize_t)sizeof reported);
    ::usleep(rng() % 3000);  // land the kill anywhere in a write
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own, status " << status;
    ::close(fds[0]);

    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    const int counter = store->GetInt("counter", -1);
    // Every reported step was durable; the kill may have come after one more commit.
    EXPECT_GE(counter, reported);
    EXPECT_GT(reported, reportedBefore);
    EXPECT_EQ(store->GetString("blob"), Blob(counter)) << "round " << round;
    EXPECT_EQ(store->GetFloat("half"), static_cast<float>(counter) * 0.5f);
    const std::string solo = store->GetString("solo");
    EXPECT_TRUE(solo == Blob(counter) || solo == Blob(counter - 1)) << "solo torn at counter " << counter;
    reportedBefore = reported;
  }
}

// Several processes opening one new file together, as two starts of the game on a fresh profile
// do: each waits its turn for the file's set-up and then writes.
TEST_F(SqliteStoreFile, ProcessesOpeningANewFileTogetherAllGetIt) {
  constexpr int kProcesses = 6;
  for (int round = 0; round < 5; ++round) {
    const std::string fresh = dir / ("fresh" + std::to_string(round) + ".db");
    const std::vector<int> codes = test::RunTogether(kProcesses, [&fresh](int i) {
      auto store = OpenSqliteStore(fresh);
      if (!store) return 2;
      return store->SetInt("writer" + std::to_string(i), i) ? 0 : 3;
    });
    EXPECT_EQ(codes, std::vector<int>(kProcesses, 0)) << "round " << round;
    auto store = OpenSqliteStore(fresh);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store->GetInt("writer" + std::to_string(i), -1), i);
  }
}

// A write that finds another connection in the middle of one waits for it rather than failing.
TEST_F(SqliteStoreFile, WriteWaitsForAnotherConnectionsWrite) {
  auto store = OpenSqliteStore(path);
  ASSERT_NE(store, nullptr);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('other', 1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread commit([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->SetInt("mine", 2));
  EXPECT_TRUE(store->Atomically([](KeyValueStore::Batch& b) { b.SetInt("mine", 3); }));
  commit.join();
  sqlite3_close(other);
  EXPECT_EQ(store->GetInt("mine"), 3);
  EXPECT_EQ(store->GetInt("other"), 1);
}

// A store opened only to read gives what the file holds and never changes a byte of it, in a
// folder that can be written and in one that cannot (where SQLite has no room for its index).
TEST_F(SqliteStoreFile, ReadOnlyAccessReadsAndNeverWrites) {
  {
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("save", "<PlayerSave Gold=\"7\" />"));
    ASSERT_TRUE(store->SetInt("Agreed", 1));
  }
  const std::string before = test::FileBytes(path);
  ASSERT_FALSE(before.empty());
  const auto readAndTryWrites = [this]() -> int {
    auto store = SqliteStore::Open(path, StoreAccess::ReadOnly);
    if (!store) return 10;
    if (store->GetString("save") != "<PlayerSave Gold=\"7\" />" || store->GetInt("Agreed") != 1) return 11;
    if (store->SetInt("Agreed", 0) || store->SetString("save", "") ||
        store->Atomically([](KeyValueStore::Batch& b) { b.SetInt("x", 1); }))
      return 12;
    store->DeleteKey("save");
    store->DeleteAll();
    store->Save();
    return store->GetInt("Agreed") == 1 ? 0 : 13;
  };
  EXPECT_EQ(readAndTryWrites(), 0);
  EXPECT_EQ(test::FileBytes(path), before);

  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(test::RunUnprivileged(readAndTryWrites), 0);
  // Nor can the same folder open it to write: that would pass for a store that keeps progress.
  EXPECT_EQ(test::RunUnprivileged([this] { return OpenSqliteStore(path) ? 1 : 0; }), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EQ(test::FileBytes(path), before);

  // A file that may only be read does not open to write, even in a folder that may be written.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(test::RunUnprivileged([this] { return OpenSqliteStore(path) ? 1 : 0; }), 0);
  EXPECT_EQ(test::RunUnprivileged(readAndTryWrites), 0);
  EXPECT_EQ(test::FileBytes(path), before);

  // Reading never makes a file that was not there.
  EXPECT_EQ(SqliteStore::Open(dir / "absent.db", StoreAccess::ReadOnly), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.db"));
}

// A path with characters a file URI gives meaning to still names that file.
TEST_F(SqliteStoreFile, ReadOnlyAccessTakesAnyPath) {
  const std::string odd = dir / "odd ?name#%41&mode=rw.db";
  {
    auto store = OpenSqliteStore(odd);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("k", 5));
  }
  auto store = SqliteStore::Open(odd, StoreAccess::ReadOnly);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("k"), 5);
  EXPECT_FALSE(store->SetInt("k", 6));
}

TEST(StoreGlobal, DefaultsToMemoryAndCanBeSwapped) {
  SetStore(nullptr);
  Store().SetInt("x", 1);
  auto mine = MakeMemoryStore();
  KeyValueStore* raw = mine.get();
  SetStore(std::move(mine));
  EXPECT_EQ(&Store(), raw);
  EXPECT_FALSE(Store().HasKey("x"));
  SetStore(nullptr);
  EXPECT_NE(&Store(), raw);
}

TEST(UserDataFolder, FollowsXdgThenHome) {
  test::TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

  ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(UserDataFolder(), dir / "xdg/arena");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/arena"));

  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", dir.path().c_str(), 1);
  EXPECT_EQ(UserDataFolder(), dir / ".local/share/arena");
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".local/share/arena"));

  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace engine
