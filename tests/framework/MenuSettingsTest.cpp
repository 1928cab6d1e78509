/*
 * Opens the settings menu from its template on a fresh memory store and checks how its language
 * dropdown and the saved language code follow each other. Opening must select an entry without
 * announcing a change; choosing one must store its code and announce it once. A counter hooked to
 * the language event tells the two apart. Tests seed the code through Open, which runs Setup and
 * then Init.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/units/RunEvents.h"
#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "engine/services/Assets.h"
#include "engine/services/KeyValueStore.h"
#include "engine/motion/Tween.h"
#include "engine/services/Localization.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UITemplates.h"
#include "app/StartupWiring.h"
#include "framework/MenuSettings.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Global because the handler is a plain function. That also lets TearDown build an equal delegate
// again to unhook it, with no handle to keep.
int g_languageChanges = 0;
void CountLanguageChange() { ++g_languageChanges; }

class MenuSettingsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SetStore(MakeMemoryStore());
    UITemplates::Clear();
    MenuSettings::Install();
    InstallMenuSettingsLinks();
    g_languageChanges = 0;
    RunEvents::LanguageChanged += Event<>::DelegateType::Function(&CountLanguageChange);
  }
  void TearDown() override {
    // Without this the handler would be hooked twice in the next test and each change would count
    // as two.
    RunEvents::LanguageChanged -= Event<>::DelegateType::Function(&CountLanguageChange);
    CurrentSettings::isLanguageOffered = nullptr;
    MenuSettings::links() = {};
    Tweens::ResetForTests();
    UITemplates::Clear();
    SetStore(nullptr);
    UiTest::TearDown();
  }
  MenuSettings& Open(const std::string& savedCode) {
    // The code is stored before the menu is created, since the initial selection is taken from it.
    SaveManager::Instance()->state.LanguageCode = savedCode;
    Canvas& canvas = MakeCanvas();
    GameObject* root = UITemplates::Instantiate("MenuSettings.prefab", &canvas.transform());
    EXPECT_NE(root, nullptr);
    auto* menu = root->GetComponent<MenuSettings>();
    menu->Setup();
    menu->Init();
    return *menu;
  }
};

}  // namespace

TEST_F(MenuSettingsTest, OpeningSelectsTheSavedLanguageOrTheLastEntrySilently) {
  struct Case {
    const char* saved;
    int selected;
    const char* caption;
  };
  // Neither "es" nor an empty code belongs to an entry, so both fall back to the last one, index
  // 12, whose caption is Español but whose code is "eo".
  const Case cases[] = {{"fr", 3, "Français"}, {"es", 12, "Español"}, {"zh-CN", 0, "简体中文"}, {"", 12, "Español"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    MenuSettings& menu = Open(c.saved);
    ASSERT_EQ(menu.languageSettings->options().size(), 13u);
    EXPECT_EQ(menu.languageSettings->options()[12].text, "Español");
    EXPECT_EQ(menu.languageSettings->value(), c.selected);
    EXPECT_EQ(menu.languageSettings->captionText()->text(), c.caption);
    // The fallback changes only the selection; the saved code stays as it was, even when empty.
    EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, c.saved);
  }
  EXPECT_EQ(g_languageChanges, 0);
}

TEST_F(MenuSettingsTest, EveryLanguageOfTheMenuCanBeChosen) {
  Assets::SetRoot(GAME_ASSETS_DIR);
  Localization& texts = Localization::Main();
  // The texts are shared by the whole process, so they are cleared here and again at the end.
  texts.Clear();
  LanguageTable::LoadSources();
  // An empty code selects entry 12, so choosing entry 0 first is already a change. Each of the 13
  // steps then differs from the one before and announces itself once.
  MenuSettings& menu = Open("");
  for (size_t i = 0; i < MenuSettings::LanguageDic.size(); ++i) {
    const std::string code(MenuSettings::LanguageDic[i].code);
    SCOPED_TRACE(code);
    menu.languageSettings->SetValue(static_cast<int>(i));
    EXPECT_EQ(texts.CurrentLanguage(), code);
    EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, code);
    const std::string* reroll = texts.Find("Txt_GameUI_Reroll");
    EXPECT_TRUE(reroll && !reroll->empty());
  }
  EXPECT_EQ(g_languageChanges, 13);
  texts.Clear();
  Assets::SetRoot("");
}

TEST_F(MenuSettingsTest, OpeningPopsTheMenuIn) {
  MenuSettings& menu = Open("en");
  ASSERT_NE(menu.wrapper(), nullptr);
  EXPECT_EQ(menu.wrapper()->transform().localScale().x, 0.f) << "the pop starts from nothing";
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(menu.wrapper()->transform().localScale().x, 1.f);
}

TEST_F(MenuSettingsTest, ChoosingALanguageStoresItsCodeAndAnnouncesItOnce) {
  MenuSettings& menu = Open("fr");
  menu.languageSettings->SetValue(1);
  EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, "en");
  EXPECT_EQ(g_languageChanges, 1);
  menu.languageSettings->SetValue(12);
  EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, "eo");
  EXPECT_EQ(g_languageChanges, 2);
  // The settings facade now takes only the menu's codes.
  CurrentSettings::Instance()->UpdateLanguage("es");
  // "es" is not one of the menu's codes, so the earlier choice stands.
  EXPECT_EQ(SaveManager::Instance()->state.LanguageCode, "eo");
}
