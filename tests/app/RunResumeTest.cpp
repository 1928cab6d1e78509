// A run left in its shop, resumed as a player resumes it: the game started again on the same
// store file, the lobby's resume question answered OK. The resumed run is the one that was left,
// field by field, and it plays on to its end from the wave it was left at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerStore.h"
#include "combat/units/BagShape.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/GameSave.h"
#include "data/PropCard.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/Assets.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpTransport.h"
#include "framework/FirstScene.h"
#include "framework/GameUtils.h"
#include "framework/UIMenuToast.h"
#include "meta/CutsceneManager.h"
#include "run/BagGrid.h"
#include "run/MapMananger.h"
#include "run/RunPilot.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/combat/units/RunWideValues.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
// Waves played before the run is left in the next shop.
constexpr int kWavesBeforeLeaving = 2;
// The longest a run may take, in frames of game time: more than any run of the first difficulty.
constexpr int kRunFrames = 60 * 60 * 40;

// What a player finds of a run in its shop.
struct RunState {
  int wave = 0;
  std::vector<int> weapons;                // card numbers, in the run's order
  std::vector<SaveDragItem> grid;          // the placed shapes: anchor, weapon, cells
  std::vector<int> unlocks;                // cells opened by bags
  std::vector<int> row;                    // card numbers of the row's weapons, in row order
  int bagOffer = -1;
  bool bagNeedsAd = false;
  float silver = 0.f;
  int materials = 0;
  int level = 0;
  float experience = 0.f;
  std::vector<int> items;                  // card numbers of the characters and props held
  int revives = 0;
  int freeRerolls = 0;
  std::vector<int> boxes;                  // props still to open
  std::vector<int> levelsToChoose;
};

RunState ReadRun() {
  RunState s;
  const PlayerRunData* run = PlayerRunData::Mine();
  const RunShop* shop = RunShop::Instance();
  const MainService* service = MainService::Instance();
  EXPECT_TRUE(run && shop && service);
  if (!run || !shop || !service) return s;
  s.wave = PlayerRunData::WaveIndex;
  for (const WeaponCard* w : run->Weapons) s.weapons.push_back(w->CardNumber);
  for (const BagItem* placed : const_cast<RunShop*>(shop)->Grid().Placed()) {
    const std::span<const int> cells = placed->CellIds();
    s.grid.push_back({placed->PlaceBagItem(), placed->Weapon() ? placed->Weapon()->CardNumber : 0, {cells.begin(), cells.end()}});
  }
  s.unlocks.assign(run->BagUnlocks.begin(), run->BagUnlocks.end());
  for (const RunShop::Shape* good : shop->Goods()) s.row.push_back(good->Weapon() ? good->Weapon()->CardNumber : 0);
  s.bagOffer = shop->BagIndex();
  s.bagNeedsAd = shop->BagAD();
  s.silver = run->Silver;
  s.materials = run->Materials;
  s.level = run->Level;
  s.experience = run->Experience;
  for (const CardBase* item : run->Items) s.items.push_back(item ? item->CardNumber : 0);
  s.revives = PlayerRunData::RebirthsLeft;
  s.freeRerolls = run->FreeRefreshes;
  for (const PropCard* box : service->BoxItems) s.boxes.push_back(box ? box->CardNumber : 0);
  s.levelsToChoose = service->UpgradesToProcess;
  return s;
}

void ExpectSameRun(const RunState& left, const RunState& resumed) {
  EXPECT_EQ(resumed.wave, left.wave) << "wave";
  EXPECT_EQ(resumed.weapons, left.weapons) << "weapons";
  EXPECT_EQ(resumed.grid, left.grid) << "backpack grid";
  EXPECT_EQ(resumed.unlocks, left.unlocks) << "unlocked cells";
  EXPECT_EQ(resumed.row, left.row) << "shop row";
  EXPECT_EQ(resumed.bagOffer, left.bagOffer) << "bag offer";
  EXPECT_EQ(resumed.bagNeedsAd, left.bagNeedsAd) << "bag offer's advert";
  EXPECT_EQ(resumed.silver, left.silver) << "silver";
  EXPECT_EQ(resumed.materials, left.materials) << "materials";
  EXPECT_EQ(resumed.level, left.level) << "level";
  EXPECT_EQ(resumed.experience, left.experience) << "experience";
  EXPECT_EQ(resumed.items, left.items) << "items";
  EXPECT_EQ(resumed.revives, left.revives) << "revives";
  EXPECT_EQ(resumed.freeRerolls, left.freeRerolls) << "free rerolls";
  EXPECT_EQ(resumed.boxes, left.boxes) << "boxes to open";
  EXPECT_EQ(resumed.levelsToChoose, left.levelsToChoose) << "levels to choose";
}

class RunResumeTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    // Loads finish in the frame after they are asked for, as in the piloted runs.
    engine::AssetLoader::SetReadOnCaller(true);
    dir = fs::temp_directory_path() / ("arena_resume_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    OpenStore();
  }
  void TearDown() override {
    engine::AssetLoader::SetReadOnCaller(false);
    RunSceneTest::TearDown();
    fs::remove_all(dir);
  }

  // The store file in the test's folder, with the consent given and the first-launch cutscene seen.
  void OpenStore() {
    PlayerStore::Opened opened = PlayerStore::Open(dir.string());
    ASSERT_NE(opened.store, nullptr);
    engine::SetStore(std::move(opened.store));
    UseJsonTemplates();
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  }

  // The game closed and started again: the engine, the menus, the run's process-wide values and
  // the player registry as a new process has them, on the same store file. The arena's templates
  // and maps stay: the game reads them once per process from files that do not change, and the
  // weapons' stats hold on to them, so a new process has the same ones.
  void Restart() {
    engine::Store().Save();
    engine::Input::Reset();
    PlayerManager::players.clear();
    ResetRunWideValues();
    GameManager::GameCombatTime = 0.f;
    GameManager::GameIsWin = false;
    Prepare();
    OpenStore();
  }

  // One frame as the piloted runs play it: the pilot reads the arena and decides, then the frame.
  void Step() {
    pilot.Observe();
    pilot.ReadOnDialog();
    pilot.Choose();
    pilot.AnswerReviveOffer();
    const MatchState state = GameManager::GetMatchState();
    if (state == MatchState::Shoping || state == MatchState::Wait) pilot.Shop();
    engine::Input::BeginFrame();
    pilot.FeedInput();
    engine::MainLoop::RunFrame(kFrame);
  }

  static bool ShopOpen() {
    const RunShop* shop = RunShop::Instance();
    return shop && shop->isOpen() && MainService::Instance() && MainService::Instance()->Player;
  }

  fs::path dir;
  RunPilot pilot;
};

TEST_F(RunResumeTest, AResumedRunIsTheRunThatWasLeftAndPlaysOnToItsEnd) {
  // --- the first start: a seeded run played to the shop after its second wave ---
  GameStartup::Launch();
  ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
  engine::Random::InitState(7);
  std::string error;
  ASSERT_TRUE(RunLaunch::Start(1001, 0, false, error)) << error;
  bool reached = false;
  for (int i = 0; i < kRunFrames && !reached; ++i) {
    const bool inRun = GameManager::Instance() != nullptr;  // before the run scene the phase is Finish
    ASSERT_FALSE(inRun && GameManager::GetMatchState() == MatchState::Finish)
        << "the run ended before its shop " << kWavesBeforeLeaving;
    reached = ShopOpen() && PlayerRunData::WaveIndex == kWavesBeforeLeaving;
    if (!reached) Step();
  }
  ASSERT_TRUE(reached) << "the run did not reach the shop after wave " << kWavesBeforeLeaving;
  const RunState left = ReadRun();
  ASSERT_FALSE(left.grid.empty()) << "the pilot placed no weapon: the check would show nothing";
  ASSERT_FALSE(left.weapons.empty());
  ASSERT_FALSE(left.row.empty());
  const std::string saved = engine::Store().GetString(SaveManager::kRunKey);
  ASSERT_FALSE(saved.empty()) << "the shop's opening saved no run";
  pilot.Release();

  // --- the game is killed in the shop and started again on the same store ---
  Restart();
  GameStartup::Launch();
  UIManagers* menus = nullptr;
  UIMenuToast* offer = nullptr;
  ASSERT_TRUE(Settle([&] {
    menus = UIManagers::Instance();
    offer = menus ? menus->GetMenu<UIMenuToast>(MenuId::MenuToast) : nullptr;
    return offer && menus->IsOverlayMenu(offer);
  })) << "the lobby offers no resume";
  EXPECT_EQ(offer->text(), GameUtils::Localize(InitGame::kResumeText));
  offer->onClickOK(0);
  ASSERT_TRUE(Settle(&ShopOpen)) << "the resumed run did not open its shop";
  Frames(2);
  // The resumed run is played on its map, with its monsters' templates.
  EXPECT_NE(MapMananger::Instance(), nullptr) << "the resumed run has no map";
  ExpectSameRun(left, ReadRun());
  EXPECT_EQ(engine::Store().GetString(SaveManager::kRunKey), saved) << "opening the resumed shop saves nothing";
  // The run data gives the save it was resumed from, word for word.
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run, nullptr);
  RunShop* shop = RunShop::Instance();
  std::vector<BagShape*> row;
  for (const RunShop::Shape* good : shop->Goods()) row.push_back(const_cast<RunShop::Shape*>(good));
  EXPECT_EQ(SaveManager::Serialize(*run->BuildGameSave(row, shop->BagIndex(), shop->BagAD())), saved);

  // --- the rest of the run, from the wave it was left at to its end ---
  std::vector<int> wavesPlayed;
  int mostEnemies = 0;
  for (int i = 0; i < kRunFrames && GameManager::GetMatchState() != MatchState::Finish; ++i) {
    Step();
    const bool playing = GameManager::GetMatchState() == MatchState::Playing;
    if (playing) mostEnemies = std::max(mostEnemies, MainService::LivingEnemyCount());
    if (playing && (wavesPlayed.empty() || wavesPlayed.back() != PlayerRunData::WaveIndex))
      wavesPlayed.push_back(PlayerRunData::WaveIndex);
  }
  ASSERT_EQ(GameManager::GetMatchState(), MatchState::Finish) << "the resumed run did not end";
  ASSERT_FALSE(wavesPlayed.empty());
  EXPECT_GT(mostEnemies, 0) << "the resumed waves spawned no monster";
  EXPECT_EQ(wavesPlayed.front(), kWavesBeforeLeaving) << "the resumed run goes on from the wave it was left at";
  for (size_t i = 1; i < wavesPlayed.size(); ++i) EXPECT_EQ(wavesPlayed[i], wavesPlayed[i - 1] + 1) << "wave " << i;
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey)) << "a finished run leaves no run to resume";
  pilot.Release();
}

// A run save the game could not have written is set aside before the lobby opens: the lobby asks
// nothing, the text is kept under its own key, and the next run starts afresh.
TEST_F(RunResumeTest, ARunSaveNoRunReachesIsSetAsideAndTheLobbyOffersNoResume) {
  SaveManager::clock = [] { return int64_t{1'700'000'000}; };
  struct Reset {
    ~Reset() { SaveManager::clock = nullptr; }
  } reset;
  const GameData& db = *GameData::Instance();
  ASSERT_FALSE(db.AllDifficulty.empty());
  const int waves = db.AllDifficulty[0]->WaveCount();
  struct Case {
    const char* what;
    std::function<void(GameSave&)> spoil;
  };
  const Case cases[] = {
      {"a wave past the difficulty's last", [waves](GameSave& s) { s.GameWave = waves; }},
      {"a level past the level curve", [](GameSave& s) { s.CurrentLevel = 2147483647; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    GameSave save;
    save.NumberofWaves = waves;
    save.CurrentOtherCharacterID = -1;
    save.EquipId = -1;
    save.StartingWeapon = -1;
    save.CurBagIndex = -1;
    c.spoil(save);
    const std::string text = SaveManager::Serialize(save);
    engine::Store().SetString(SaveManager::kRunKey, text);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
    Frames(60);
    UIManagers* menus = UIManagers::Instance();
    const UIMenuToast* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
    EXPECT_FALSE(toast && menus->IsOverlayMenu(toast)) << "a resume is offered";
    EXPECT_EQ(SaveManager::Instance()->GameSaveData, nullptr);
    EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
    EXPECT_EQ(engine::Store().GetString("GameSave_unreadable_1700000000"), text);
    engine::Store().DeleteKey("GameSave_unreadable_1700000000");
  }
}

// The store is read before the configuration arrives: a run save with more revives than the
// built-in configuration gives is kept until the configuration the run is played with is known,
// offered when that one gives as many, and set aside (kept under its own key) when it gives fewer.
TEST_F(RunResumeTest, ARunSavesRevivesAreHeldToTheConfigurationTheRunIsPlayedWith) {
  SaveManager::clock = [] { return int64_t{1'700'000'000}; };
  struct Reset {
    ~Reset() { SaveManager::clock = nullptr; }
  } reset;
  std::optional<std::string> builtIn = engine::Assets::LoadText(FirstScene::kBuiltInConfig);
  ASSERT_TRUE(builtIn);
  nlohmann::json document = nlohmann::json::parse(*builtIn);
  ASSERT_EQ(document.value("RebirthCount", 0), 3) << "the cases below are laid out for 3 built-in revives";
  const int waves = GameData::Instance()->AllDifficulty.at(0)->WaveCount();
  struct Case {
    const char* what;
    std::optional<int> remoteRevives;  // none: no remote configuration is asked for
    int saved;
    bool offered;
  };
  const Case cases[] = {
      {"the remote configuration gives as many", 5, 5, true},
      {"the remote configuration gives more", 6, 4, true},
      {"the built-in configuration gives fewer", std::nullopt, 5, false},
      {"the remote configuration gives fewer", 5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    std::optional<rendertest::EnvOverride> address;
    if (c.remoteRevives) {
      address.emplace(FirstScene::kConfigUrlVariable, "https://config.test/arena.json");
      document["RebirthCount"] = *c.remoteRevives;
      transport->SetResponse(FirstScene::ConfigUrl(), engine::HttpResponse::Answer(200, document.dump()));
    }
    GameSave save;
    save.NumberofWaves = waves;
    save.GameWave = 1;
    save.RebirthNumber = c.saved;
    save.CurrentOtherCharacterID = -1;
    save.EquipId = -1;
    save.StartingWeapon = -1;
    save.CurBagIndex = -1;
    const std::string text = SaveManager::Serialize(save);
    engine::Store().SetString(SaveManager::kRunKey, text);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return GameStartup::LobbyShown(); })) << "the lobby did not open";
    EXPECT_EQ(ClientStaticConfig::Instance().RebirthCount, c.remoteRevives.value_or(3));
    UIManagers* menus = UIManagers::Instance();
    const auto offer = [menus] {
      const UIMenuToast* toast = menus->GetMenu<UIMenuToast>(MenuId::MenuToast);
      return toast && menus->IsOverlayMenu(toast) && toast->text() == GameUtils::Localize(InitGame::kResumeText);
    };
    if (c.offered) {
      EXPECT_TRUE(Settle(offer)) << "no resume is offered";
      EXPECT_EQ(engine::Store().GetString(SaveManager::kRunKey), text) << "the run save is kept as it was";
    } else {
      Frames(60);
      EXPECT_FALSE(offer()) << "a resume is offered";
      EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
      EXPECT_EQ(engine::Store().GetString("GameSave_unreadable_1700000000"), text) << "the run save is set aside whole";
      engine::Store().DeleteKey("GameSave_unreadable_1700000000");
    }
  }
}

}  // namespace
