#include "app/Simulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PickupLoot.h"
#include "combat/arena/SpawnZone.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/UnitStats.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "framework/FirstScene.h"
#include "framework/GameUtils.h"
#include "framework/LanguageTable.h"
#include "framework/MatchState.h"
#include "framework/SceneMgr.h"
#include "framework/StartupScenes.h"
#include "framework/UIManagers.h"
#include "data/CurrentSettings.h"
#include "data/LocalPrefs.h"
#include "framework/MatchSettings.h"
#include "live/UIPlayerInfo.h"
#include "meta/CutsceneManager.h"
#include "meta/MenuUI.h"
#include "platform/NetworkTime.h"
#include "meta/UIChoicePage.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MenuGameOver.h"
#include "run/MapMananger.h"
#include "run/RunLaunch.h"
#include "run/RunPilot.h"
#include "run/RunShop.h"
#include "run/UIMatchInfor.h"

namespace {

constexpr int kFramesPerSecond = 60;
// Frames the start-up may take to reach the lobby, and a run's scene to bring its player in.
constexpr uint64_t kStartupFrames = 60 * kFramesPerSecond;
// How long the pilot waits for the reward page after a run ended (its banners come first).
constexpr uint64_t kEndPageFrames = 30 * kFramesPerSecond;
// How long a match lobby may take to start its match: its countdown and a margin.
constexpr uint64_t kMatchLobbyFrames = 40 * kFramesPerSecond;
// Game seconds a wave may run past its timer before the watchdog ends it, and a phase without
// combat (the shop, the intro, a revive offer) may last.
constexpr float kWaveGrace = 90.f;
constexpr float kIdleLimit = 120.f;

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// What one run did, wave by wave.
struct Tally {
  int spawned = 0;
  int64_t spawnedHealth = 0;
  int64_t damageTaken = 0;
};

// Counts the spawns and the local player's damage of the current wave.
class RunWatch {
 public:
  void Attach(EntitySpawnerManager& spawner, Unit& player) {
    spawner_ = &spawner;
    player_ = &player;
    spawner.OnUnitPlaced += engine::Delegate<Unit*, UnitType>::Bind<&RunWatch::OnSpawn>(this);
    player.OnTookDamage += Unit::TookDamageEvent::DelegateType::Bind<&RunWatch::OnDamage>(this);
  }
  void Detach() {
    if (spawner_) spawner_->OnUnitPlaced -= engine::Delegate<Unit*, UnitType>::Bind<&RunWatch::OnSpawn>(this);
    if (player_) player_->OnTookDamage -= Unit::TookDamageEvent::DelegateType::Bind<&RunWatch::OnDamage>(this);
    spawner_ = nullptr;
    player_ = nullptr;
  }
  bool Attached() const { return spawner_ != nullptr; }
  Tally wave;

 private:
  void OnSpawn(Unit* unit, UnitType kind) {
    if (!unit || (kind != UnitType::ENEMY && kind != UnitType::BOSS)) return;
    ++wave.spawned;
    wave.spawnedHealth += unit->MaxStats.health;
  }
  void OnDamage(Unit*, int damage, engine::Vec2, float, bool, bool, bool, bool, float, DamageRewardKind) {
    if (damage > 0) wave.damageTaken += damage;
  }
  EntitySpawnerManager* spawner_ = nullptr;
  Unit* player_ = nullptr;
};

}  // namespace

namespace {

// One frame: the pilot's input, then the engine's frame.
class Frames {
 public:
  explicit Frames(RunPilot& pilot) : pilot_(pilot) {}
  void Run(uint64_t n) {
    for (uint64_t i = 0; i < n && !engine::MainLoop::quitRequested(); ++i) One();
  }
  template <typename Done>
  bool RunUntil(Done done, uint64_t limit) {
    for (uint64_t i = 0; i < limit && !engine::MainLoop::quitRequested(); ++i) {
      if (done()) return true;
      One();
    }
    return done();
  }

 private:
  void One() {
    engine::Input::BeginFrame();
    pilot_.FeedInput();
    engine::MainLoop::RunFrame(1.0 / kFramesPerSecond);
  }
  RunPilot& pilot_;
};

std::string CharacterName(const CharacterCard* card) { return card ? GameUtils::Localize(card->ItemName) : "?"; }

}  // namespace

namespace {

enum class Outcome { Won, Lost, Stopped, SoftLock };

// The simulated players of the run: those registered, and those whose body is alive.
struct OtherPlayers {
  int made = 0;
  int alive = 0;
};

OtherPlayers CountOtherPlayers() {
  OtherPlayers counted;
  for (const auto& record : PlayerRoster::players) {
    if (!record || record->IsLocalPlayer()) continue;
    ++counted.made;
    if (record->Controller && !record->Controller->IsDead) ++counted.alive;
  }
  return counted;
}

const char* OutcomeName(Outcome o, bool outlived) {
  switch (o) {
    case Outcome::Won:
      if (MatchSettings::mode != GameMode::Live) return "won";
      return outlived ? "won by outliving the rivals" : "won by the timer";
    case Outcome::Lost: return "lost";
    case Outcome::Stopped: return "stopped";
    case Outcome::SoftLock: return "soft-lock";
  }
  return "?";
}

struct RunResult {
  Outcome outcome = Outcome::Lost;
  bool outlived = false;  // Live: no rival was alive at the end
  int wavesReached = 0;
  int kills = 0;
  int level = 0;
  double gameSeconds = 0.0;
};

// The seconds of wave `wave`'s timer: the difficulty's entry (0 when it has none), or the fixed
// length of a Live wave.
float WaveSeconds(int wave) {
  if (MatchSettings::mode == GameMode::Live) return UIMatchInfor::kLiveWaveSeconds;
  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  if (!difficulty || wave < 0 || static_cast<size_t>(wave) >= difficulty->LevelTime.size()) return 0.f;
  return static_cast<float>(difficulty->LevelTime[static_cast<size_t>(wave)]);
}

}  // namespace

namespace {

class RunPlayer {
 public:
  RunPlayer(Frames& frames, RunPilot& pilot, int waves, std::FILE* out)
      : frames_(frames), pilot_(pilot), out_(out), waves_(waves) {}

  RunResult Play() {
    RunResult result;
    const bool entered = frames_.RunUntil([] { return GameManager::Instance() && MainService::Instance() &&
                                                      MainService::Instance()->Player; },
                                          kStartupFrames);
    if (!entered && engine::MainLoop::quitRequested()) {
      result.outcome = Outcome::Stopped;
      return result;
    }
    if (!entered) {
      std::fprintf(out_, "the run scene did not start\n");
      result.outcome = Outcome::SoftLock;
      return result;
    }
    MatchState was = GameManager::GetMatchState();
    float phaseSeconds = 0.f, waveSeconds = 0.f;
    bool inWave = false;
    int killsBefore = 0;
    for (;;) {
      // The process was asked to end (Ctrl-C): the run stops where it stands.
      if (engine::MainLoop::quitRequested()) {
        result.outcome = Outcome::Stopped;
        break;
      }
      if (!watch_.Attached()) AttachWatch();
      pilot_.Observe();
      Decide(was);
      frames_.Run(1);
      const float dt = engine::Time::deltaTime();
      result.gameSeconds += dt;
      phaseSeconds += dt;

      const MatchState now = GameManager::GetMatchState();
      PlayerRunData* run = PlayerRunData::Mine();
      if (now == MatchState::Playing && !inWave) {
        PrintMap();
        inWave = true;
        rivalsMade_ = CountOtherPlayers().made;
        watch_.wave = {};
        waveSeconds = 0.f;
        killsBefore = run ? run->KillCount : 0;
      }
      if (now == MatchState::Playing) waveSeconds += dt;
      if (inWave && (now == MatchState::Shoping || now == MatchState::Finish)) {
        inWave = false;
        PrintWave(killsBefore);
        result.wavesReached = PlayerRunData::WaveIndex + 1;
        if (waves_ > 0 && result.wavesReached >= waves_ && now != MatchState::Finish) {
          result.outcome = Outcome::Stopped;
          break;
        }
      }
      if (now != was) phaseSeconds = 0.f;
      was = now;
      if (now == MatchState::Finish) {
        result.outcome = GameManager::GameIsWin ? Outcome::Won : Outcome::Lost;
        const OtherPlayers others = CountOtherPlayers();
        result.outlived = others.made > 0 && others.alive == 0;
        break;
      }
      if (now == MatchState::Playing && waveSeconds > WaveSeconds(PlayerRunData::WaveIndex) + kWaveGrace) {
        std::fprintf(out_, "watchdog: wave %d did not end %g s after its timer; %s; its enemies are removed\n",
                     PlayerRunData::WaveIndex + 1, kWaveGrace, DescribeLeftEnemies().c_str());
        softLocked_ = true;
        if (GameManager* manager = GameManager::Instance())
          if (manager->EntitySpawnerManager) manager->EntitySpawnerManager->CleanUpRoom();
        waveSeconds = 0.f;
      }
      if (now != MatchState::Playing && phaseSeconds > kIdleLimit) {
        std::fprintf(out_, "watchdog: the run stood %g s in one phase without fighting; the run is given up\n",
                     kIdleLimit);
        softLocked_ = true;
        break;
      }
    }
    if (softLocked_) result.outcome = Outcome::SoftLock;
    if (const PlayerRunData* run = PlayerRunData::Mine()) {
      result.kills = run->KillCount;
      result.level = run->Level;
    }
    watch_.Detach();
    pilot_.Release();
    return result;
  }

 private:
  // What kept a wave going: how many enemies were left, and the nearest of them.
  static std::string DescribeLeftEnemies() {
    GameManager* manager = GameManager::Instance();
    const MainService* service = MainService::Instance();
    if (!manager || !manager->EntitySpawnerManager || !service || !service->Player) return "no arena";
    const engine::Vec2 at = service->Player->transform().position();
    const Entity* nearest = nullptr;
    float best = 0.f;
    int living = 0;
    for (const Entity* enemy : manager->EntitySpawnerManager->GetllAllEnemies()) {
      if (!enemy || enemy->IsDead) continue;
      ++living;
      const float d = engine::Vec2::Distance(at, enemy->transform().position());
      if (!nearest || d < best) {
        nearest = enemy;
        best = d;
      }
    }
    if (!nearest) return "no enemy was alive";
    return fmt::format("{} left, the nearest a {} {:.0f} units away", living, nearest->gameObject().name(), best);
  }

  void AttachWatch() {
    GameManager* manager = GameManager::Instance();
    MainService* service = MainService::Instance();
    if (manager && manager->EntitySpawnerManager && service && service->Player)
      watch_.Attach(*manager->EntitySpawnerManager, *service->Player);
  }

  // The pilot's choices outside the fight: a teaching dialog, the prop box and level-up choice,
  // the shop NPC's panel, the shop between waves, the revive offer.
  void Decide(MatchState state) {
    pilot_.ReadOnDialog();
    pilot_.Choose();
    pilot_.BuyFromNpc();
    pilot_.AnswerReviveOffer();
    if (state == MatchState::Shoping || state == MatchState::Wait) pilot_.Shop();
  }

  // The map and difficulty the run plays on, once its first wave starts.
  void PrintMap() {
    if (mapPrinted_) return;
    mapPrinted_ = true;
    const MapMananger* map = MapMananger::Instance();
    const DifficultyCard* difficulty = PlayerRunData::Difficulty;
    std::fprintf(out_, "map %s, difficulty card %d\n", map ? map->gameObject().name().c_str() : "none",
                 difficulty ? difficulty->CardNumber : 0);
  }

  void PrintWave(int killsBefore) {
    const PlayerRunData* run = PlayerRunData::Mine();
    const MainService* service = MainService::Instance();
    const Unit* player = service ? service->Player : nullptr;
    std::string others;
    if (MatchSettings::mode == GameMode::Live)
      others = fmt::format(", rivals made {}, alive {}", rivalsMade_, CountOtherPlayers().alive);
    else if (MatchSettings::mode == GameMode::Cooperation)
      others = fmt::format(", teammates alive {}", CountOtherPlayers().alive);
    std::fprintf(out_,
                 "wave %d: kills %d, materials %d, level %d, health %d/%d, spawned %d (health %lld), damage taken %lld%s\n",
                 PlayerRunData::WaveIndex + 1, run ? run->KillCount - killsBefore : 0, run ? run->Materials : 0,
                 run ? run->Level : 0, player ? player->CurrentStats.health : 0, player ? player->MaxStats.health : 0,
                 watch_.wave.spawned, static_cast<long long>(watch_.wave.spawnedHealth),
                 static_cast<long long>(watch_.wave.damageTaken), others.c_str());
  }

  Frames& frames_;
  RunPilot& pilot_;
  std::FILE* out_;
  int waves_;
  RunWatch watch_;
  bool softLocked_ = false;
  bool mapPrinted_ = false;
  int rivalsMade_ = 0;
};

}  // namespace

namespace {

// The run's reward page while it waits for its claim, else none.
MenuGameOver* OpenRewardPage() {
  UIManagers* menus = UIManagers::Instance();
  MenuGameOver* page = menus ? menus->GetMenu<MenuGameOver>(MenuId::MenuGameOver) : nullptr;
  return page && page->gameObject().activeInHierarchy() && !page->Claimed() ? page : nullptr;
}

// As a player: a run that ended is left through its reward page, whose claim goes back to the
// lobby; a run stopped by --waves is left for the lobby directly.
bool BackToTheLobby(Frames& frames, bool ended, std::FILE* out) {
  SceneMgr* scenes = SceneMgr::Instance();
  if (!scenes) return false;
  MenuGameOver* page = nullptr;
  if (ended) frames.RunUntil([&page] { return (page = OpenRewardPage()) != nullptr; }, kEndPageFrames);
  if (page) {
    page->OnClickGet();
  } else {
    if (ended) std::fprintf(out, "the run's reward page did not open; the pilot goes back to the lobby\n");
    if (!scenes->LoadLevel(StartupScenes::kMenuScene)) return false;
  }
  return frames.RunUntil([scenes] { return !scenes->switching() && GameStartup::LobbyShown(); }, kStartupFrames);
}

// As a player starts a match: from the lobby back to the main menu, its Live or network button,
// the matching, then the match lobby, where the pilot presses start at once; the lobby's countdown
// or its full room starts the run. The store is first given the stamina the run spends. False,
// with `error`, when a step did not come.
bool EnterMatch(Frames& frames, const Simulation::Settings& settings, std::string& error) {
  UIManagers* menus = UIManagers::Instance();
  UIChoicePage* page = menus ? menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage) : nullptr;
  if (!page) {
    error = "the lobby page is not open";
    return false;
  }
  if (!RunLaunch::FindCharacter(settings.character)) {
    error = fmt::format("no character has the card number {}", settings.character);
    return false;
  }
  if (!CurrentSettings::Instance()->UpdateStrength(UIChoicePage::kRunStamina, true)) {
    error = "the store did not take the run's stamina";
    return false;
  }
  LocalPrefs::Instance().SetCurCharacterId(settings.character);
  page->OnClickBack();
  MenuUI* menu = nullptr;
  if (!frames.RunUntil([&] {
        menu = menus->GetMenu<MenuUI>(MenuId::MenuUI);
        return menu && menus->GetTopMenu() == menu && menu->gameObject().activeInHierarchy();
      }, kStartupFrames)) {
    error = "the main menu did not open";
    return false;
  }
  if (settings.mode == GameMode::Live) menu->OnClickStartLiveGame();
  else menu->OnClickStartNetWorkGame();
  UIPlayerInfo* panel = nullptr;
  if (!frames.RunUntil([&] {
        page = menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
        panel = page ? page->gameObject().GetComponentInChildren<UIPlayerInfo>() : nullptr;
        return !menu->Matching() && panel && !panel->Stopped() && menus->GetTopMenu() == page;
      }, kStartupFrames)) {
    error = "the match lobby did not open after the matching";
    return false;
  }
  page->GameStart();  // the pilot is ready
  if (!frames.RunUntil([] {
        const SceneMgr* scenes = SceneMgr::Instance();
        return scenes && scenes->switching() && scenes->target() == StartupScenes::kRunScene;
      }, kMatchLobbyFrames)) {
    error = "the match lobby did not start the match";
    return false;
  }
  return true;
}

}  // namespace

int Simulation::Play(const Settings& settings, std::FILE* out) {
  // Every load finishes in the frame after it was asked for, whatever the machine's speed.
  engine::AssetLoader::SetReadOnCaller(true);
  // The runs play on the built-in configuration: a remote one would make them depend on a server,
  // and the same seed would no longer replay the same runs.
  if (!FirstScene::ConfigUrl().empty())
    std::fprintf(stderr, "simulation: %s is ignored; piloted runs play on the built-in configuration\n",
                 FirstScene::kConfigUrlVariable);
  FirstScene::askRemoteConfig = false;
  // Nor do they reach any other service: the time check is off, and every request (an upload
  // address set in the environment included) meets a transport that answers none.
  NetworkTime::askTimeSource = false;
  engine::SetHttpTransport(std::make_shared<engine::FakeHttpTransport>());
  LanguageTable::LoadSources();
  GameStartup::Wire();
  RunPilot pilot;
  pilot.SetRevivePolicy(settings.revives);
  Frames frames(pilot);
  // A match is played by a player past the intro: its cutscene would lead into a single first
  // fight of its own while the pilot waits in the match lobby.
  if (settings.mode != GameMode::Single) {
    CutsceneManager::FirstEnterCutscene.Set(1);
    CutsceneManager::FirstFightOver.Set(1);
  }
  GameStartup::Launch();
  // The consent screen: the pilot agrees, as a new player does.
  frames.Run(2);
  engine::Input::BeginFrame();
  const engine::Vec2 agree{GameStartup::kAgreeButton.x, engine::Screen::height() - GameStartup::kAgreeButton.y};
  engine::Input::PointerDown(0, agree);
  engine::MainLoop::RunFrame(1.0 / kFramesPerSecond);
  engine::Input::BeginFrame();
  engine::Input::PointerUp(0, agree);
  engine::MainLoop::RunFrame(1.0 / kFramesPerSecond);
  // Ctrl-C or SIGTERM ends the runs where they stand, as the close button ends the game.
  auto askedToEnd = [&settings](uint64_t played) {
    if (!engine::MainLoop::quitRequested()) return false;
    std::fprintf(stderr, "simulation: asked to end; %llu of %llu runs played\n", static_cast<unsigned long long>(played),
                 static_cast<unsigned long long>(settings.runs));
    return true;
  };
  if (!frames.RunUntil(&GameStartup::LobbyShown, kStartupFrames)) {
    if (askedToEnd(0)) return kPlayed;
    std::fprintf(stderr, "simulation: the game did not reach the lobby\n");
    return kNotStarted;
  }

  int code = kPlayed;
  bool lastEnded = false;
  int won = 0, lost = 0;
  int64_t wavesReached = 0;
  for (uint64_t i = 0; i < settings.runs; ++i) {
    if (askedToEnd(i)) break;
    // After a run the pilot goes back to the lobby, as a player does, and starts the next from it.
    if (i > 0 && !BackToTheLobby(frames, lastEnded, out)) {
      if (askedToEnd(i)) break;
      std::fprintf(stderr, "simulation: the game did not return to the lobby after run %llu\n",
                   static_cast<unsigned long long>(i));
      return kNotStarted;
    }
    const uint32_t seed = settings.seed + static_cast<uint32_t>(i);
    engine::Random::InitState(seed);
    std::string error;
    const bool single = settings.mode == GameMode::Single;
    if (single ? !RunLaunch::Start(settings.character, settings.difficulty, settings.endless, error)
               : !EnterMatch(frames, settings, error)) {
      std::fprintf(stderr, "simulation: %s\n", error.c_str());
      return kNotStarted;
    }
    const PlayerEntry* me = PlayerRoster::GetMyPlayer();
    const DifficultyCard* difficulty = PlayerRunData::Difficulty;
    std::fprintf(out, "run %llu: seed %u, %s, character %d (%s), difficulty %d, %s\n",
                 static_cast<unsigned long long>(i + 1), seed, GameModeName(MatchSettings::mode),
                 me && me->Character ? me->Character->CardNumber : settings.character,
                 CharacterName(me ? me->Character : nullptr).c_str(), difficulty ? difficulty->Level() : settings.difficulty,
                 PlayerRunData::IsEndless ? "endless" : "normal");
    const Clock::time_point began = Clock::now();
    const int32_t watchedBefore = engine::Store().GetInt(MenuUI::kWatchRewardProgressKey, 0);
    pilot.ResetPurchases();
    RunPlayer player(frames, pilot, settings.waves, out);
    const RunResult result = player.Play();
    const int32_t watched = engine::Store().GetInt(MenuUI::kWatchRewardProgressKey, 0) - watchedBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::fprintf(out,
                 "run %llu: reached wave %d, kills %d, level %d, %s, game time %.1f s, materials spent %d, items bought %d\n",
                 static_cast<unsigned long long>(i + 1), result.wavesReached, result.kills, result.level,
                 OutcomeName(result.outcome, result.outlived), result.gameSeconds, pilot.purchases().materialsSpent,
                 pilot.purchases().itemsBought);
    won += result.outcome == Outcome::Won;
    lost += result.outcome == Outcome::Lost;
    wavesReached += result.wavesReached;
    std::fprintf(out, "wall time %.2f s\n", wall);
    std::fprintf(out, "run %llu: rewarded adverts watched %d\n", static_cast<unsigned long long>(i + 1),
                 std::max(0, watched));
    std::fflush(out);
    if (result.outcome == Outcome::SoftLock) code = kSoftLock;
    lastEnded = result.outcome == Outcome::Won || result.outcome == Outcome::Lost;
  }
  std::fprintf(out, "batch: runs %llu, won %d, lost %d, mean wave reached %.2f\n",
               static_cast<unsigned long long>(settings.runs), won, lost,
               settings.runs ? static_cast<double>(wavesReached) / static_cast<double>(settings.runs) : 0.0);
  std::fflush(out);
  return code;
}
