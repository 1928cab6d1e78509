// Damaged or missing parts of the build's assets: each is named by one error line, and the game
// goes on with what it has.
#include <gtest/gtest.h>

#include <string>

#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "framework/ArmatureBuilder.h"
#include "framework/AssetFolders.h"
#include "framework/FirstScene.h"
#include "framework/GameSounds.h"
#include "framework/StartupHooks.h"
#include "app/StartupWiring.h"
#include "framework/UISFX.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// With the game's own links to the data layer, which read the configuration.
class AssetFoldersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data layer's hooks go in after the base fixture has set up the engine, and TearDown
    // undoes the two steps in the reverse order.
    InstallDataStartupHooks();
  }
  void TearDown() override {
    StartupHooks::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(AssetFoldersTest, ABuiltInConfigurationOfTheWrongTypeIsNamedAndSetAside) {
  // Two of these are valid JSON, an array and a string, but not an object; the third is an object
  // cut off after its colon. All three must end in the same "{}" and the same log line.
  for (const char* text : {"[1, 2, 3]", "\"text\"", "{\"OpenLevelUp\": "}) {
    SCOPED_TRACE(text);
    TempAssets assets;
    assets.Write("config.json", text);
    // A new capture in each pass keeps the line logged for one text from satisfying the check for
    // the next.
    LogCapture log;
    EXPECT_EQ(FirstScene::BuiltInConfig(), "{}");
    EXPECT_TRUE(log.Contains("config.json cannot be read"));
  }
  // Nothing is written into this folder, so the message changes from "cannot be read" to "is
  // missing" while the result stays "{}".
  TempAssets empty;
  LogCapture log;
  EXPECT_EQ(FirstScene::BuiltInConfig(), "{}");
  EXPECT_TRUE(log.Contains("config.json is missing"));
}

TEST_F(AssetFoldersTest, AMissingOrBrokenDataAssetIsNamedOnce) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* logged;
  };
  for (const Case& c : {Case{"deleted", nullptr, "Singletons/ItemService.json is missing"},
                        Case{"not JSON", "{", "Singletons/ItemService.json is not a JSON document"}}) {
    SCOPED_TRACE(c.name);
    // Drops the instance left by the pass before, so that Instance() has to look for the asset
    // again.
    ItemService::SetInstance(nullptr);
    TempAssets assets;
    if (c.text) assets.Write("Singletons/ItemService.json", c.text);
    LogCapture log;
    EXPECT_EQ(ItemService::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(c.logged));
    // Counted after the first failure: the second Instance() call must return null again without
    // adding a line.
    const size_t lines = log.Lines();
    EXPECT_EQ(ItemService::Instance(), nullptr);
    EXPECT_EQ(log.Lines(), lines) << "told once";
  }
  ItemService::SetInstance(nullptr);
}

TEST_F(AssetFoldersTest, AMissingSoundOrFigureFolderIsNamedOnceAndTheGameGoesOn) {
  TempAssets assets;
  // Read while the temporary assets are in place, because the expected messages carry the full
  // folder path.
  const std::string root = engine::Assets::Root();
  LogCapture log;
  UISFX& sfx = engine::GameObject::Create("Sounds").AddComponent<UISFX>();
  GameSounds::Setup(sfx);
  EXPECT_EQ(sfx.click, nullptr);
  EXPECT_TRUE(log.Contains("the asset folder " + root + "/Sounds is missing; the game runs without sounds"));
  const size_t afterSounds = log.Lines();
  GameSounds::Setup(sfx);
  EXPECT_EQ(log.Lines(), afterSounds) << "told once";

  engine::GameObject& parent = engine::GameObject::Create("Parent");
  EXPECT_EQ(ArmatureBuilder::BuildArmature("Hero", parent, 1, false, false, "Default", 0), nullptr);
  EXPECT_TRUE(log.Contains("the asset folder " + root + "/Figures is missing; the game shows no figures"));
  const size_t afterFigures = log.Lines();
  EXPECT_EQ(ArmatureBuilder::BuildArmature("Hero", parent, 1, false, false, "Default", 0), nullptr);
  EXPECT_EQ(log.Lines(), afterFigures);

  // Present folders pass without a word.
  assets.Write("Sounds/UI/readme.txt", "");
  // Neither folder holds a sound or a figure, just a readme, so Present answers for the folder and
  // not for its content.
  assets.Write("Figures/readme.txt", "");
  // The second argument is the end of the message for a missing folder: "runs without sounds"
  // gives "the game runs without sounds" as checked above.
  EXPECT_TRUE(AssetFolders::Present(AssetFolders::kSounds, "runs without sounds"));
  EXPECT_TRUE(AssetFolders::Present(AssetFolders::kFigures, "shows no figures"));
  EXPECT_EQ(log.Lines(), afterFigures);
}

}  // namespace
