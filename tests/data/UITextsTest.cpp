/*
 * Checks the text lookups behind the card, stat and tier labels, and the choice of language at
 * start-up. Each test begins in English and reads through the shared Localization instance, so a
 * language switched or added midway changes what the later lines of that test see. The last test
 * writes a code into the saved state and lets CurrentSettings apply it.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "framework/InitGame.h"
#include "framework/LanguageTable.h"
#include "data/UITexts.h"
#include "tests/framework/StartupFixture.h"

namespace {

class UITextsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The English strings expected below depend on this; if it fails, gtest skips the test body.
    ASSERT_TRUE(engine::Localization::Main().SetCurrentLanguage("en"));
  }
};

TEST_F(UITextsTest, Tables) {
  // A negative tier is accepted and tier 1 shows no numeral, so both give an empty string.
  EXPECT_EQ(UITexts::TierNumeral(-1), "");
  EXPECT_EQ(UITexts::TierNumeral(1), "");
  EXPECT_EQ(UITexts::TierNumeral(3), "Ⅲ");
  EXPECT_EQ(UITexts::TierNumeral(6), "Ⅵ");
  EXPECT_EQ(UITexts::CardTypeTextKey(CardType::Astrict), "Txt_Type_Limited");
  EXPECT_EQ(UITexts::CardTypeTextKey(CardType::Elemental), "Txt_Stats_Name_Elemental");
  EXPECT_EQ(UITexts::CardTypeTextKey(CardType::Defense), "Txt_GameUI_Item");
  for (size_t i = 0; i < UITexts::kCardTypeCount; ++i)
    EXPECT_FALSE(UITexts::CardTypeTextKey(static_cast<CardType>(i)).empty()) << i;
  EXPECT_EQ(UITexts::StatTextKeys().size(), 41u);
  EXPECT_EQ(UITexts::Colour(UITexts::TierColorFormat(2), "Axe"), "<color=#DD00FF>Axe</color>");

  const CardTypeComparer same;
  EXPECT_TRUE(same(CardType::Prop, CardType::Prop));
  EXPECT_FALSE(same(CardType::Prop, CardType::Unique));
  // One functor serves as both equality and hash for a map: two arguments compare, one argument
  // hashes, here Gun to 10.
  EXPECT_EQ(same(CardType::Gun), 10u);
}

TEST_F(UITextsTest, DisplayNamesAndFormats) {
  EXPECT_EQ(UITexts::StatDisplayName("stat_luck"), "Luck");
  engine::Localization::Main().AddLanguage("en", {{"stat_get_silver", "Silver found"}});
  EXPECT_EQ(UITexts::StatDisplayName("stat_get_silver"), "Silver found") << "a key outside the table is its own term";
  EXPECT_EQ(UITexts::Translate("Txt_None_Such"), "");
  // Drops the text added above and reads the sources again before the formats are checked.
  engine::Localization::Main().Clear();
  LanguageTable::LoadSources();
  EXPECT_EQ(UITexts::GetRerollFormat(), "Reroll - {0}");
  EXPECT_EQ(UITexts::GetRecycleFormat(), "Recycle(+{0})");
  ASSERT_TRUE(engine::Localization::Main().SetCurrentLanguage("zh-CN"));
  EXPECT_EQ(UITexts::CardTypeDisplayName(CardType::Gun), "枪械");
}

TEST_F(UITextsTest, EveryLanguageOfTheMenuHasEveryTextOfTheStartUp) {
  std::vector<std::string_view> keys = UITexts::AllTextKeys();
  for (std::string_view k : {InitGame::kResumeText, "Txt_Privacy_Title", "Txt_Privacy_Content", "Txt_Privacy_Agreement",
                             "Txt_Privacy_Agree", "Txt_Privacy_Disagree"})
    keys.push_back(k);
  engine::Localization& texts = engine::Localization::Main();
  for (const LanguageEntry& language : LanguageTable::kEntries) {
    ASSERT_TRUE(texts.SetCurrentLanguage(language.code)) << language.code;
    for (std::string_view key : keys) {
      const std::string* text = texts.Find(key);
      // Find returns a pointer, so a missing key (null) and an empty text both fail here, reported
      // by language and key.
      EXPECT_TRUE(text && !text->empty()) << language.code << " " << key;
    }
  }
  ASSERT_TRUE(texts.SetCurrentLanguage("zh-CN"));
  EXPECT_EQ(UITexts::StatDisplayName("stat_luck"), "幸运");
}

TEST_F(UITextsTest, ASavedLanguageIsUsedOnlyWhenTheMenuOffersIt) {
  engine::Localization& texts = engine::Localization::Main();
  // A source that is loaded but not on the menu, and codes that are neither.
  texts.AddLanguage("xx", {{"Txt_GameUI_Reroll", "Rrr"}});
  for (const char* saved : {"xx", "es", "../../Localization/en", ""}) {
    SCOPED_TRACE(saved);
    // Starting each pass from ja keeps the previous pass's result from carrying over.
    ASSERT_TRUE(texts.SetCurrentLanguage("ja"));
    SaveManager::Instance()->state.LanguageCode = saved;
    CurrentSettings::Instance()->InitLanguage();
    EXPECT_NE(texts.CurrentLanguage(), "xx");
    EXPECT_TRUE(LanguageTable::IsOffered(texts.CurrentLanguage())) << texts.CurrentLanguage();
  }
  SaveManager::Instance()->state.LanguageCode = "eo";
  CurrentSettings::Instance()->InitLanguage();
  EXPECT_EQ(texts.CurrentLanguage(), "eo");
}

}  // namespace
