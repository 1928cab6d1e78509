#include "engine/services/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/AssetLoader.h"
#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(root + "/config.txt", "{\"RebirthCount\":3}");
    WriteFile(root + "/Singletons/GameData.json", "{\"waves\":[]}");
    WriteFile(root + "/Sprites/icon.png", std::string("\x89PNG\0\x01", 6));
    WriteFile(outside + "/secret.txt", "outside the root");
    Assets::SetRoot(root);
    MainThreadQueue::Clear();
  }
  void TearDown() override { Assets::SetRoot(""); }

  test::TempDir base;
  std::string root = base / "assets";
  std::string outside = base / "private";
};

TEST_F(AssetsTest, LoadsTextDataAndBytesByPath) {
  EXPECT_EQ(Assets::LoadText("config").value_or(""), "{\"RebirthCount\":3}");
  EXPECT_EQ(Assets::LoadDataAsset("Singletons/GameData").value_or(""), "{\"waves\":[]}");
  const auto bytes = Assets::LoadBytes("Sprites/icon.png");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 6u);
  EXPECT_EQ((*bytes)[4], 0);
  EXPECT_TRUE(Assets::Exists("Sprites/icon.png"));
  EXPECT_EQ(Assets::List("Singletons", ".json"), std::vector<std::string>{"GameData"});
}

TEST_F(AssetsTest, MissingAssetWarnsAndGivesNothing) {
  const auto warnings = log::counters().warn.load();
  EXPECT_FALSE(Assets::LoadText("nope").has_value());
  EXPECT_FALSE(Assets::LoadDataAsset("Singletons/Nope").has_value());
  EXPECT_FALSE(Assets::LoadBytes("Sprites/nope.png").has_value());
  EXPECT_FALSE(Assets::LoadBytes("Sprites").has_value());  // a folder is no asset
  EXPECT_EQ(log::counters().warn.load(), warnings + 4);
}

TEST_F(AssetsTest, PathsThatLeaveTheRootAreRefused) {
  const char* refused[] = {
      "../private/secret",      "Sprites/../../private/secret", "..",  "Sprites/..",
      "..\\private\\secret",   "/etc/passwd",                  "",
  };
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Assets::IsSafePath(path));
    EXPECT_FALSE(Assets::LoadText(path).has_value());
    EXPECT_FALSE(Assets::LoadBytes(path).has_value());
    EXPECT_FALSE(Assets::Exists(path));
  }
  EXPECT_FALSE(Assets::LoadText((outside + "/secret")).has_value());  // absolute, though it exists
  EXPECT_FALSE(Assets::IsSafePath(std::string_view("a\0b", 3)));
  // Names that merely contain dots stay inside.
  for (const char* path : {"a..b/c", "./config", "Sprites/.hidden", "...", "Sprites/icon.png"}) {
    EXPECT_TRUE(Assets::IsSafePath(path)) << path;
  }
}

TEST_F(AssetsTest, AsyncLoadCompletesOnMainThreadAndSharesUntilReleased) {
  const auto mainId = std::this_thread::get_id();
  AssetHandle first, second;
  bool firstDone = false, secondDone = false, onMain = true;
  AssetLoader::LoadAsync("Sprites/icon.png", [&](AssetHandle h) {
    onMain = onMain && std::this_thread::get_id() == mainId;
    first = std::move(h);
    firstDone = true;
  });
  EXPECT_FALSE(firstDone);  // never before LoadAsync returns
  ASSERT_TRUE(test::PumpUntil([&] { return firstDone; }));
  ASSERT_TRUE(first.valid());
  EXPECT_EQ(first.address(), "Sprites/icon.png");
  EXPECT_EQ(first.bytes().size(), 6u);

  AssetLoader::LoadAsync("Sprites/icon.png", [&](AssetHandle h) {
    onMain = onMain && std::this_thread::get_id() == mainId;
    second = std::move(h);
    secondDone = true;
  });
  ASSERT_TRUE(test::PumpUntil([&] { return secondDone; }));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(first == second);  // one copy of the bytes
  EXPECT_EQ(AssetLoader::HandleCount("Sprites/icon.png"), 2);

  first.Release();
  EXPECT_FALSE(first.valid());
  EXPECT_EQ(AssetLoader::HandleCount("Sprites/icon.png"), 1);
  second.Release();
  EXPECT_EQ(AssetLoader::HandleCount("Sprites/icon.png"), 0);
}

TEST_F(AssetsTest, AsyncLoadOfMissingOrEscapingAddressGivesEmptyHandle) {
  int done = 0;
  for (const char* address : {"Sprites/none.png", "../private/secret.txt"}) {
    AssetLoader::LoadAsync(address, [&](AssetHandle h) {
      EXPECT_FALSE(h.valid());
      ++done;
    });
  }
  EXPECT_TRUE(test::PumpUntil([&] { return done == 2; }));
}

}  // namespace
}  // namespace engine
