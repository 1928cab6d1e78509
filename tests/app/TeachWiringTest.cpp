// The tutorial and the first-launch cutscene as the game wires them: the lobby scene holds the
// tutorial's manager and the cutscene (StartupScenes::extendMenuScene); the lobby's start ends the
// start-game page (with a screenshot of that page); the first level-up choice opens the real
// dialog; a new profile sees the intro, which starts the first fight, then the ending once, then
// nothing; and a profile that lost its "NewPlayer" mark keeps the pieces it owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/CheckedPrefs.h"
#include "data/ClientStaticConfig.h"
#include "data/EquipData.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/PrivacyScene.h"
#include "framework/StartupHooks.h"
#include "framework/StartupScenes.h"
#include "framework/UIManagers.h"
#include "meta/CutsceneManager.h"
#include "meta/MenuTeachDialog.h"
#include "meta/TeachManager.h"
#include "meta/UITeach.h"
#include "run/MenuSelectProp.h"
#include "tests/app/AppFixture.h"
#include "tests/app/RunMenusFixture.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/run/ScreenChecks.h"

namespace {

class TeachWiringTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shot = (std::filesystem::temp_directory_path() / ("teach_" + std::to_string(::getpid()) + ".png")).string();
    std::filesystem::remove(shot);
  }
  void TearDown() override {
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove(shot);
    AppTest::TearDown();
  }
  // The game's own configuration, which runs the tutorial (the other lobby tests switch it off).
  static void EnableTeaching() { withTutorial = true; }
  // The start-up path to its end, headless and unpaced, on consent given before.
  static void Start(int frames, std::vector<std::string_view> more = {}) {
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    std::vector<std::string_view> args = {"--headless", "--fast", "--frames"};
    const std::string count = std::to_string(frames);
    args.push_back(count);
    args.insert(args.end(), more.begin(), more.end());
    GameStartup::Launch();
    EXPECT_EQ(GameStartup::RunHeadless(Options(args)), static_cast<uint64_t>(frames));
  }
  static std::string ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
  }
  static void Deploy(size_t count) {
    const std::vector<WeaponCard*> weapons = GameData::Instance()->GetWeaponsOfTier(1, false);
    ASSERT_GE(weapons.size(), count);
    for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->SetIsEquiped(i < count);
  }

  std::string shot;
};

// The lobby scene has the tutorial and the cutscene; the start-game page points at the start
// button (drawn in the screenshot) until the lobby's start is pressed, which ends it for good.
TEST_F(TeachWiringTest, TheLobbyShowsTheStartGamePageUntilTheStartIsPressed) {
  EnableTeaching();
  Start(600, {"--screenshot", shot});
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  ASSERT_NE(TeachManager::ins, nullptr) << "the lobby scene has no tutorial";
  EXPECT_NE(engine::SceneManager::FindObjectOfType<CutsceneManager>(), nullptr) << "the lobby scene has no cutscene";
  TeachManager& teach = *TeachManager::ins;
  ASSERT_TRUE(teach.TeachUIInstance) << "the start-game page is not shown";
  UITeach& overlay = *teach.TeachUIInstance;
  const UITeachItem& page = overlay.Steps.at(static_cast<size_t>(overlay.CurIndex));
  EXPECT_EQ(page.Type, UITeachStep::StartGame);
  ASSERT_FALSE(page.Fingers.empty());
  ASSERT_FALSE(page.Texts.empty());

  const std::optional<engine::Image> image = engine::Image::Load(shot);
  ASSERT_TRUE(image.has_value()) << "no screenshot at " << shot;
  const screencheck::Screen screen{image->width(), image->height()};
  screen.ExpectDrawn(*image, *page.Fingers[0], "the finger");
  screen.ExpectDrawn(*image, *page.Texts[0], "the text box");
  engine::Text* label = page.Texts[0]->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->text(), "Txt_Teach_StartGame") << "the text key has no text";
  EXPECT_GT(screen.Ink(*image, *label), 30) << "the page's text is not drawn";
  // The finger points at the lobby's start button: its tip lies just above it.
  UIChoicePage* lobby = UIManagers::Instance()->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
  ASSERT_NE(lobby, nullptr);
  ASSERT_FALSE(lobby->StartButton.empty());
  const engine::Rect start = engine::RectTransform::Find(lobby->StartButton[0]->transform())->WorldRect();
  const engine::Rect finger = engine::RectTransform::Find(page.Fingers[0]->transform())->WorldRect();
  EXPECT_NEAR(finger.center().x, start.center().x, start.width / 2.f);
  EXPECT_NEAR(finger.y, start.y + start.height, 80.f);

  Deploy(GameData::kDeployedWeapons);
  SaveManager::Instance()->state.StrengthNumber = 30;
  ASSERT_TRUE(lobby->GameStart());
  ASSERT_TRUE(RunUntil([&] { return CheckedPrefs::HasKey(TeachManager::kSaveKey); }, 30)) << "the flag is not stored";
  EXPECT_EQ(CheckedPrefs::GetIntArray(TeachManager::kSaveKey).at(3), 1);
}

class TeachDialogWiringTest : public RunMenusTest {};

// The level-up choice's first showing opens the tutorial dialog of the menu manager, which is the
// game's own dialog, not a stand-in the manager refuses; its pages are read through with a tap on
// OK each, and the choice is back.
TEST_F(TeachDialogWiringTest, TheFirstLevelUpChoiceOpensTheRealDialogAndComesBackAfterIt) {
  StartRunMenus();
  ASSERT_NE(service, nullptr);
  ASSERT_FALSE(SaveManager::TeachProp.Get());
  LogCapture log;
  run->AddExperience(static_cast<int>(run->NextLevelExperience - run->Experience) + 1);
  MenuTeachDialog* dialog = nullptr;
  ASSERT_TRUE(Settle([&] {
    dialog = menus->GetMenu<MenuTeachDialog>(MenuId::MenuDialog);
    return dialog && menus->IsOverlayMenu(dialog);
  }));
  EXPECT_FALSE(log.Contains("not of the class asked for"));
  EXPECT_TRUE(SaveManager::TeachProp.Get());
  EXPECT_EQ(menus->GetCurrentMenu(), dialog);
  for (int i = 0; i < dialog->GetPageCount(TeachDialogType::Prop); ++i) {
    SCOPED_TRACE(i);
    Frames(20);
    ASSERT_NE(dialog->okButton(), nullptr);
    Tap(engine::RectTransform::Find(dialog->okButton()->transform())->WorldRect().center());
    Frames(20);
  }
  EXPECT_FALSE(menus->IsOverlayMenu(dialog));
  ASSERT_TRUE(Settle([&] {
    MenuSelectProp* choice = MenuSelectProp::Instance();
    return choice && menus->IsOverlayMenu(choice) && menus->GetCurrentMenu() == choice;
  })) << "the level-up choice is not back after the dialog";
}

// A new profile: the intro plays over the lobby and starts the first fight with the cutscene's
// character and weapon; the next lobby plays the ending once and loads the lobby again; after
// that, and after every later start, no cutscene plays.
TEST_F(TeachWiringTest, TheCutscenePlaysOnANewProfileAndNeverAgain) {
  engine::Store().DeleteKey(CutsceneManager::FirstEnterCutscene.key);
  engine::Store().DeleteKey(CutsceneManager::FirstFightOver.key);
  Start(300, {"--screenshot", shot});
  CutsceneManager* intro = engine::SceneManager::FindObjectOfType<CutsceneManager>();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->showing, CutsceneManager::Showing::Intro);
  EXPECT_FALSE(intro->Weapons.empty());
  // Within the first seconds the sixth weapon has not finished yet.
  EXPECT_FALSE(intro->Weapons.back().Shown);
  // The scene is drawn over the lobby: the character, the boss and the character's bubble.
  const std::optional<engine::Image> image = engine::Image::Load(shot);
  ASSERT_TRUE(image.has_value()) << "no screenshot at " << shot;
  const screencheck::Screen screen{image->width(), image->height()};
  screen.ExpectDrawn(*image, intro->Player->gameObject(), "the character");
  screen.ExpectDrawn(*image, intro->Boss->gameObject(), "the boss");
  ASSERT_FALSE(intro->PlayerDialogues.empty());
  screen.ExpectDrawn(*image, *intro->PlayerDialogues[0].Object, "the character's bubble");
  EXPECT_GT(screen.Ink(*image, *intro->PlayerDialogues[0].text), 20) << "the bubble's line is not typed out";
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == StartupScenes::kRunScene; }, 1800)) << "no first fight";
  EXPECT_EQ(CutsceneManager::FirstEnterCutscene.Get(), 1);
  EXPECT_EQ(CutsceneManager::FirstFightOver.Get(), 0);
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run, nullptr);
  ASSERT_NE(run->Character, nullptr);
  EXPECT_EQ(run->Character->CardNumber, CutsceneManager::kCharacterNumber);
  EXPECT_EQ(run->StartingWeapon, GameData::Instance()->AllWeapon.at(0)) << "the layout's first weapon";
  ASSERT_NE(run->EquippedWeapon, nullptr);
  EXPECT_EQ(run->EquippedWeapon->CardNumber, GameData::Instance()->AllWeapon.at(0)->CardNumber);

  // The next start (the fight is over): the ending, which throws every weapon once.
  Prepare();
  UseJsonTemplates();
  CutsceneManager::FirstFightOver.Set(0);
  Start(300);
  CutsceneManager* ending = engine::SceneManager::FindObjectOfType<CutsceneManager>();
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->showing, CutsceneManager::Showing::Ending);
  EXPECT_EQ(CutsceneManager::FirstFightOver.Get(), 1) << "set at the start of the ending";
  EXPECT_TRUE(std::all_of(ending->Weapons.begin(), ending->Weapons.end(), [](const auto& w) { return w.Shown; }))
      << "the weapons are there from the first frame";
  ASSERT_TRUE(RunUntil([&] { return ending->MenuLoaded; }, 1800)) << "the ending does not load the lobby";
  EXPECT_TRUE(std::all_of(ending->Weapons.begin(), ending->Weapons.end(), [](const auto& w) { return w.Thrown; }));
  // The lobby scene comes again, with a cutscene of its own that shows nothing.
  const engine::Ref<CutsceneManager> old(ending);
  CutsceneManager* after = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    after = engine::SceneManager::FindObjectOfType<CutsceneManager>();
    return !old && after && ActiveScene() == StartupScenes::kMenuScene;
  }, 1800));
  EXPECT_EQ(after->showing, CutsceneManager::Showing::None);
}

// A profile whose "NewPlayer" mark is lost (an edited or damaged store) keeps the pieces it owns
// through the start-up's first entry and through the first fight's start.
TEST_F(TeachWiringTest, ALostNewPlayerMarkKeepsTheOwnedPieces) {
  Start(240);
  ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  SaveManager& saves = *SaveManager::Instance();
  const WeaponCard* card = GameData::Instance()->AllWeapon.at(3);
  ASSERT_NE(saves.CreateEquip(*card), nullptr);
  const size_t owned = saves.state.EquipDatas.size();
  ASSERT_GE(owned, 2u);
  std::vector<int32_t> ids;
  for (const auto& piece : saves.state.EquipDatas) ids.push_back(piece->Id);

  struct Case {
    const char* what;
    std::function<void()> start;
  };
  const std::vector<Case> cases = {
      {"the start-up's first entry",
       [this] {
         const std::string profile = engine::Store().GetString(SaveManager::kProfileKey);
         Prepare();
         UseJsonTemplates();
         engine::Store().SetString(SaveManager::kProfileKey, profile);
         Start(240);
       }},
      {"the first fight's start",
       [] {
         CutsceneManager* cutscene = engine::SceneManager::FindObjectOfType<CutsceneManager>();
         ASSERT_NE(cutscene, nullptr);
         cutscene->Weapons.push_back({});
         cutscene->StartFirstFight();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Store().DeleteKey("NewPlayer");
    ASSERT_FALSE(LocalPrefs::Instance().IsNewPlayer());
    c.start();
    const std::vector<std::shared_ptr<EquipData>>& now = SaveManager::Instance()->state.EquipDatas;
    std::vector<int32_t> kept;
    for (const auto& piece : now) kept.push_back(piece->Id);
    for (int32_t id : ids) EXPECT_NE(std::find(kept.begin(), kept.end(), id), kept.end()) << "piece " << id << " lost";
    EXPECT_TRUE(LocalPrefs::Instance().IsNewPlayer()) << "the mark is set again";
  }
}

}  // namespace
