/*
 * Checks the language table against real files in a scratch folder that becomes the asset root.
 * Each test starts with two languages loaded and none chosen, then drives the table through
 * SetCurrentLanguage and reads it back with Find and Translate. Find returns null for an unknown
 * term, while Translate falls back to the key itself.
 */
#include "engine/services/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Assets.h"
#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two files should load: broken.json is cut off, notes.txt is not JSON, and de.json sits
    // outside Localization. The files and the root must be in place before LoadFromAssets runs.
    std::filesystem::create_directories(dir / "Localization");
    std::filesystem::create_directories(dir / "Other");
    Write("Localization/en.json", R"({"Txt_Menu_Play": "Play", "Txt_Empty": "", "Txt_Count": "{0}/{1}", "Bad": 3})");
    Write("Localization/zh-CN.json", R"({"Txt_Menu_Play": "开始"})");
    Write("Localization/broken.json", R"({"Txt_Menu_Play": )");
    Write("Localization/notes.txt", "not a language");
    Write("Other/de.json", R"({"Txt_Menu_Play": "Spielen"})");
    Assets::SetRoot(dir.path());
    ASSERT_EQ(texts.LoadFromAssets(), 2);
  }
  // The asset root is static and outlasts the fixture, whose folder is deleted once `dir` is
  // destroyed after this.
  void TearDown() override { Assets::SetRoot(""); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

  test::TempDir dir;
  Localization texts;
};

TEST_F(LocalizationTest, LoadsEveryParsableLanguageFile) {
  EXPECT_EQ(texts.AvailableLanguages(), (std::vector<std::string>{"en", "zh-CN"}));
  EXPECT_TRUE(texts.HasLanguage("en"));
  EXPECT_FALSE(texts.HasLanguage("broken"));
  EXPECT_FALSE(texts.HasLanguage("de"));
  EXPECT_EQ(texts.CurrentLanguage(), "");
  EXPECT_EQ(texts.Find("Txt_Menu_Play"), nullptr);  // no language chosen yet
}

TEST_F(LocalizationTest, SwitchingLanguageChangesTextsAndTellsListeners) {
  std::vector<std::string> heard;
  const auto id = texts.AddLanguageChangedListener([&](const std::string& code) { heard.push_back(code); });

  ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  EXPECT_EQ(texts.Translate("Txt_Menu_Play"), "Play");
  ASSERT_TRUE(texts.SetCurrentLanguage("zh-CN"));
  EXPECT_EQ(texts.Translate("Txt_Menu_Play"), "开始");
  EXPECT_TRUE(texts.SetCurrentLanguage("zh-CN"));  // already current: no second notice
  EXPECT_EQ(heard, (std::vector<std::string>{"en", "zh-CN"}));

  // A real change from zh-CN to en follows, so an unchanged count shows that the removal worked.
  texts.RemoveLanguageChangedListener(id);
  texts.SetCurrentLanguage("en");
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LocalizationTest, UnknownCodeIsRefusedAndNeverReachesAFile) {
  ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  // "../Other/de" would name an existing file if codes were joined into paths; "EN" shows that
  // case matters.
  for (const char* code : {"de", "../Other/de", "Other/de", "", "EN", "broken"}) {
    EXPECT_FALSE(texts.SetCurrentLanguage(code)) << code;
  }
  EXPECT_EQ(texts.CurrentLanguage(), "en");
  EXPECT_EQ(texts.Translate("Txt_Menu_Play"), "Play");
}

TEST_F(LocalizationTest, MissingOrEmptyTermShowsItsKey) {
  ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  EXPECT_EQ(texts.Find("Txt_Nope"), nullptr);
  EXPECT_EQ(texts.Translate("Txt_Nope"), "Txt_Nope");
  ASSERT_NE(texts.Find("Txt_Empty"), nullptr);  // found, but empty
  EXPECT_EQ(texts.Translate("Txt_Empty"), "Txt_Empty");
  EXPECT_EQ(texts.Translate("Bad"), "Bad");  // a non-text term was skipped
  EXPECT_EQ(texts.Translate("Txt_Count"), "{0}/{1}");
  ASSERT_TRUE(texts.SetCurrentLanguage("zh-CN"));
  EXPECT_EQ(texts.Translate("Txt_Count"), "Txt_Count");  // no fallback to another language
}

TEST_F(LocalizationTest, ReplacingTheCurrentLanguageTakesEffectAtOnce) {
  ASSERT_TRUE(texts.SetCurrentLanguage("en"));
  // No second SetCurrentLanguage call is needed for the new text to show.
  texts.AddLanguage("en", {{"Txt_Menu_Play", "Go"}});
  EXPECT_EQ(texts.Translate("Txt_Menu_Play"), "Go");
  texts.Clear();
  EXPECT_EQ(texts.CurrentLanguage(), "");
  EXPECT_EQ(texts.Translate("Txt_Menu_Play"), "Txt_Menu_Play");
}

}  // namespace
}  // namespace engine
