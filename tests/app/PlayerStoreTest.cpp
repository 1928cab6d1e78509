// The player's store as the executable opens it: shared by two copies of the game started
// together, read-only (and said so) in a folder the player may not write, and no store at all,
// rather than one that silently keeps nothing, when it cannot be opened.
#include "app/PlayerStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/PrivacyScene.h"
#include "tests/engine/services/TestSupport.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); }
  void TearDown() override { ::chmod(dir.path().c_str(), 0755); }

  // A profile that agreed to the consent screen and holds a save.
  void StoreProfile() {
    PlayerStore::Opened opened = PlayerStore::Open(dir.path());
    ASSERT_NE(opened.store, nullptr);
    ASSERT_TRUE(opened.store->SetInt(PrivacyScene::kAgreedKey, 1));
    ASSERT_TRUE(opened.store->SetString("PlayerSave", "<PlayerSave GoldsNumber=\"250\" />"));
  }

  engine::test::TempDir dir;
  std::string path = dir / PlayerStore::kFileName;
};

TEST_F(PlayerStoreTest, TwoStartsTogetherShareOneWritableStore) {
  const std::vector<int> codes = engine::test::RunTogether(2, [this](int i) {
    PlayerStore::Opened opened = PlayerStore::Open(dir.path());
    if (!opened.store) return 2;
    if (opened.access != PlayerStore::Access::Writable) return 3;
    return opened.store->SetInt("start" + std::to_string(i), 1) ? 0 : 4;
  });
  EXPECT_EQ(codes, std::vector<int>(2, 0));
  PlayerStore::Opened opened = PlayerStore::Open(dir.path());
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.store->GetInt("start0"), 1);
  EXPECT_EQ(opened.store->GetInt("start1"), 1);
}

// The stored profile is read (no consent screen as for a new player), the log says nothing will
// be kept, and not a byte of it changes whatever the session writes.
TEST_F(PlayerStoreTest, ReadOnlyFolderGivesTheProfileToReadAndKeepsItWhole) {
  StoreProfile();
  const std::string before = engine::test::FileBytes(path);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const int result = engine::test::RunUnprivileged([this] {
    LogCapture log;
    PlayerStore::Opened opened = PlayerStore::Open(dir.path());
    if (!opened.store) return 10;
    if (opened.access != PlayerStore::Access::ReadOnly) return 11;
    if (!log.Contains("cannot be written") || !log.Contains("nothing of this session will be kept")) return 12;
    engine::KeyValueStore& store = *opened.store;
    if (store.GetInt(PrivacyScene::kAgreedKey) != 1) return 13;
    if (store.GetString("PlayerSave") != "<PlayerSave GoldsNumber=\"250\" />") return 14;
    if (store.SetString("PlayerSave", "<PlayerSave />") || store.SetInt(PrivacyScene::kAgreedKey, 0)) return 15;
    store.DeleteAll();
    store.Save();
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine::test::FileBytes(path), before);
}

// Nowhere to keep progress: no store, and the executable does not start.
TEST_F(PlayerStoreTest, NoStoreWhereNoneCanBeKept) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(engine::test::RunUnprivileged([this] { return PlayerStore::Open(dir.path()).store ? 1 : 0; }), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(PlayerStore::Open("").store, nullptr);
}

// Another process that keeps the file to itself past the wait: a clear error, not a session
// without saves.
TEST_F(PlayerStoreTest, StoreHeldByAnotherProcessIsAnErrorAfterTheWait) {
  StoreProfile();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    EXPECT_EQ(PlayerStore::Open(dir.path()).store, nullptr);
    EXPECT_TRUE(log.Contains("already running"));
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  PlayerStore::Opened opened = PlayerStore::Open(dir.path());
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.store->GetInt(PrivacyScene::kAgreedKey), 1);
}

}  // namespace
