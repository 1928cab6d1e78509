/*
 * Leads a run from the scene's start through its waves to its result. StartRun makes the local
 * player and leaves a pending start, which LaunchStartRoutine turns into loading the map and the
 * UI and, unless it is a restart, opening the shop. ContinueStartGame then leads into each wave,
 * with a clean-up first after the opening one, and GameRoundOver hands the closed wave back to the
 * shop. GameFinish books the result and sets finishing_, which makes later wave steps return
 * early. Stage changes that must wait for a cutscene share stageTimer_, so a new one replaces the
 * old. Work done elsewhere is reached through links, many of them optional.
 */
#include "run/GameManager.h"

#include <cmath>
#include <string>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/SpawnZone.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/EffectPoolManager.h"
#include "combat/units/PlayerRunData.h"
#include "data/CharacterCard.h"
#include "data/ClientStaticConfig.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Tween.h"
#include "engine/render/Screen.h"
#include "framework/MatchSettings.h"
#include "framework/StartupHooks.h"
#include "platform/AnalyticsLog.h"
#include "run/ArenaShop.h"
#include "run/MainService.h"
#include "run/MenuGame.h"
#include "run/PlayerController.h"
#include "run/PlayerManager.h"
#include "run/RunShop.h"

namespace {

// Mission kinds the run reports.
constexpr int32_t kMissionClearDifficulty = 101;
constexpr int32_t kMissionUseCharacter = 102;
constexpr int32_t kMissionWaveWithOneHp = 116;
constexpr int32_t kMissionUseDifferentCharacters = 1002;

constexpr float kNoCutsceneLength = 0.6f;
constexpr engine::Vec2 kLocalPlayerStart{0.f, -400.f};
constexpr int kAIPlayerEdgeDistance = 64;

void ReportMission(int32_t kind, int32_t amount, int32_t value, int32_t parameter) {
  StartupHooks::Run(StartupHooks::ReportMission, "ReportMission", kind, amount, value, parameter);
}

// The fight's mission reports are kept in memory and written at the wave's end and the run's end.
void HoldMissionReports(bool hold) { StartupHooks::Run(StartupHooks::HoldMissionReports, "HoldMissionReports", hold); }

// A link that is not connected is logged and skipped, so the run goes on without it. The link's
// result is dropped, which is why links with a needed result, such as playCutscene, are tested and
// called directly.
template <typename F, typename... Args>
void Call(const F& link, const char* name, Args&&... args) {
  if (link) link(std::forward<Args>(args)...);
  else engine::log::Debug("run controller: {} is not connected; skipped", name);
}

// The run tag of the analytics events: the local character's name and the difficulty's level.
std::string RunTag() {
  // A character named Knight on level 3 gives "Knight_3"; with neither a character nor a
  // difficulty the tag is "_0".
  const PlayerRunData* mine = PlayerRunData::Mine();
  const std::string name = mine && mine->Character ? mine->Character->ItemName : std::string();
  const int level = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->Level() : 0;
  return name + "_" + std::to_string(level);
}

}  // namespace

// --- class-wide rules ---

int GameManager::WaveDataIndex(int wave, int n) {
  // Waves past the table repeat it, but skip its first ten entries where they can. With 20
  // entries, wave 7 uses entry 7, wave 23 has remainder 3 and uses 13, and wave 35 has remainder
  // 15 and uses 15. With 12 entries, wave 14 has remainder 2; entry 12 does not exist, so entry 2
  // is used and an error is logged. An empty table or a negative wave gives -1.
  if (n <= 0 || wave < 0) return -1;
  if (wave < n) return wave;
  const int k = wave % n;
  if (k <= 9) {
    if (k + 10 < n) return k + 10;
    engine::log::Error("wave table: {} entries are too few to repeat from entry {}; entry {} is used", n, k + 10, k);
  }
  return k;
}

bool GameManager::IsLastWave() {
  if (PlayerRunData::IsEndless) return false;
  if (MatchSettings::mode == GameMode::Live && PlayerRunData::WaveIndex == 2) return true;
  // WaveIndex counts from 0, so with 20 waves index 19 is the last. The difficulty's own count
  // goes before the general one.
  const int waves = PlayerRunData::Difficulty ? PlayerRunData::Difficulty->MaxWave : PlayerRunData::MaxWave;
  return PlayerRunData::WaveIndex + 1 >= waves;
}

float GameManager::SavedGameSpeed() {
  const float speed = SaveManager::GameSpeed.Get();
  // Comparing floats exactly is fine here, because 1, 2 and 3 are stored without rounding. A
  // stored 0, which would freeze the game, also falls back to 1.
  if (speed == 1.f || speed == 2.f || speed == 3.f) return speed;
  engine::log::Error("the stored game speed {} is not 1, 2 or 3; the game runs at 1", speed);
  return 1.f;
}

// --- pause and speed ---

void GameManager::ApplyPause(bool pause) {
  if (pause) {
    if (MatchPhase::Get() == MatchState::Pause) return;  // the phase before the first pause is kept
    engine::Time::SetTimeScale(0.f);
    // GameRoundOver may change this remembered phase while the game is paused, so the resume does
    // not always return to the phase the pause began in.
    stateBeforePause_ = MatchPhase::Get();
    SetMatchState(MatchState::Pause);
    return;
  }
  // A resume without a pause leaves the phase alone but still applies the speed. The speed is read
  // again here, so one chosen during the pause takes effect now.
  if (MatchPhase::Get() == MatchState::Pause) SetMatchState(stateBeforePause_);
  engine::Time::SetTimeScale(SavedGameSpeed());
}

void GameManager::ResetTimeScale() {
  // While paused the scale has to stay at 0; ApplyPause sets the saved speed on resume.
  if (MatchPhase::Get() != MatchState::Pause) engine::Time::SetTimeScale(SavedGameSpeed());
}

// --- the run scene's start and end ---

void GameManager::StartRun() {
  // Set before the body is made, so code that runs during its creation can already find the run
  // manager.
  instance_ = this;
  const GameData* db = GameData::Instance();
  PlayerEntry* me = PlayerManager::GetMyPlayer();
  if (!db || !me || !me->RunData) {
    engine::log::Error("run controller: {}; the run does not start", !db ? "the game database is not loaded"
                                                                          : "the local player is not registered");
    return;
  }

  // The prefab path fills in only the transform and leaves FirstPlayer at its default. The
  // controller is looked up on the object below, so localBody_ is found either way.
  if (links().spawnLocalPlayer) {
    PlayerReferences = links().spawnLocalPlayer(*this);
  } else if (const engine::Prefab* prefab = UnitTemplates::Find(db->LocalPlayerPrefabe)) {
    PlayerReferences = {};
    PlayerReferences.transform = &engine::Instantiate(*prefab, engine::Vec2{}).transform();
  }
  if (!PlayerReferences.transform) {
    engine::log::Error("run controller: the local player's body could not be made; the run does not start");
    return;
  }
  LocalPlayer = PlayerReferences.FirstPlayer;
  localBody_ = PlayerReferences.transform->gameObject().GetComponent<PlayerController>();
  if (localBody_) {
    // The body works on the manager's own copy, so changes made to its stats during the run do not
    // reach the database.
    playerStats_ = db->PlayerStats;
    localBody_->Stats = &playerStats_;
    localBody_->Info = me;
    me->Controller = localBody_;
  } else {
    engine::log::Error("run controller: the local player's body has no player controller");
  }
  PlayerReferences.transform->SetPosition(kLocalPlayerStart);
  // The camera rig follows a point that rides on the body.
  if (engine::GameObject* point = engine::SceneManager::Find(kCameraFollowName)) {
    cameraFollowPoint_ = &point->transform();
    cameraFollowPoint_->SetParent(PlayerReferences.transform, false);
    cameraFollowPoint_->SetLocalPosition({});
  }
  // The leading :: is needed because a member of the same name hides the class. The member is used
  // when set, otherwise the shared instance.
  if (::MainService* service = MainService ? MainService : MainService::Instance()) service->Player = LocalPlayer;

  SetMatchState(MatchState::Wait);
  GameIsWin = false;
  GameCombatTime = 0.f;
  isGameStart_ = false;
  finishing_ = false;
  engine::Time::SetTimeScale(SavedGameSpeed());

  const bool restart = GameIsRetry;
  if (restart) {
    if (SaveManager* saves = SaveManager::Instance()) saves->ClearTempEquipDatas();
    me->RunData->ResetRun(true);
  }
  CountGameEntry();
  // The start is only noted here; the routine runs when LaunchStartRoutine is called.
  startPending_ = true;
  restartPending_ = restart;
}

void GameManager::LaunchStartRoutine() {
  // The flag is cleared before the routine starts, so a second call cannot start the run twice.
  // Nothing happens either when no start is pending.
  if (!startPending_) return;
  startPending_ = false;
  StartRoutine(GameStartRoutine(restartPending_));
}

void GameManager::CountGameEntry() {
  SaveManager::EnterGameTimes.Add(1);
  // A resumed run keeps the weapons it was saved with: the backpack's shapes take theirs back, and
  // a weapon held outside the backpack stays the run's.
  if (PlayerRunData::LoadedFromSave) return;
  if (PlayerRunData* mine = PlayerRunData::Mine()) mine->RemoveAllWeapons();
}

engine::Routine GameManager::GameStartRoutine(bool restart) {
  if (restart) PlayerRunData::WaveIndex = 0;
  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  if (difficulty && links().loadMap) {
    engine::Routine load = links().loadMap(*this, *difficulty);
    co_await load;
  } else {
    engine::log::Debug("run controller: {}; no map is loaded", difficulty ? "no map loader is connected" : "the run has no difficulty");
  }
  // One frame passes after the map and another after the UI, so what each step creates has had a
  // frame before the next step relies on it.
  co_await engine::NextFrame{};
  if (links().spawnUI) {
    engine::Routine ui = links().spawnUI();
    co_await ui;
  }
  co_await engine::NextFrame{};
  if (restart) GameIsRetry = false;
  if (difficulty) Call(links().initMatchInfo, "UIMatchInfor.InitData", *difficulty);
  AnalyticsLog::LogEvent(restart ? "RestartGame" : "StartGame", RunTag());
  if (difficulty && links().setPlayerParticleColour) links().setPlayerParticleColour(difficulty->DifficultyMapInfor.MapColor);

  // Goods come back only for a resumed run. This has to be settled before the shop is shown below.
  ArenaShop::RestoreGoodsAtNextWave(!restart && PlayerRunData::LoadedFromSave);
  if (!restart) {
    if (!PlayerRunData::LoadedFromSave) {
      PlayerRunData::WaveIndex = 0;
      if (SaveManager* saves = SaveManager::Instance()) saves->ClearTempEquipDatas();
      const PlayerRunData* mine = PlayerRunData::Mine();
      const int character = mine && mine->Character ? mine->Character->CardNumber : 0;
      ReportMission(kMissionUseCharacter, 1, character, 0);
      ReportMission(kMissionUseDifferentCharacters, 1, 0, character);
    }
    // The saved props and upgrades return before the player is set up and the shop opens.
    if (PlayerRunData::LoadedFromSave) RestoreResumedRun();
    // No wave has started yet, so the player leaves its bonuses for the next wave waiting; the
    // Init in StartWave takes them.
    if (localBody_) localBody_->Init();
    if (RunShop* shop = RunShop::Instance()) shop->Show(true);
    else engine::log::Error("run controller: the run scene has no shop; the first wave cannot be started");
    Call(links().reportStatMissions, "MissionData_SO.ReportStatMissions");
  }
  Call(links().screenRecord, "DYPlatform.StartRecord", true);
}

void GameManager::EndRunScene() {
  StopAllRoutines();
  HoldMissionReports(false);
  // Cleared only if the shared pool is still this run's, so a pool set by someone else stays in
  // place.
  if (ProjectilesPool::Instance() == ProjectilesPool) ProjectilesPool::SetInstance(nullptr);
  SpawnZone::SetInstance(nullptr);
  if (PlayerEntry* me = PlayerManager::GetMyPlayer(); me && localBody_ && me->Controller == localBody_) {
    me->Controller = nullptr;
  }
  // The player list outlives the scene but the bodies do not, so their pointers are dropped here.
  for (const auto& p : PlayerManager::players)
    if (p && !p->IsLocalPlayer()) p->Controller = nullptr;
  // Another manager may already have taken the place, and then it keeps it.
  if (instance_.get() == this) instance_ = nullptr;
}

// --- the wave flow ---

void GameManager::ContinueStartGame() {
  // The first call of a run enters the wave directly. Once StartWave has set isGameStart_, later
  // calls go through the clean-up between waves.
  if (finishing_) return;
  if (isGameStart_) CompleteWork();
  else EnterLevel();
}

void GameManager::CompleteWork() {
  // The record only ever rises. It is stored as the index, so a value of 4 means the fifth wave.
  if (SaveManager::MaxWave.Get() < PlayerRunData::WaveIndex) SaveManager::MaxWave.Set(PlayerRunData::WaveIndex);
  // Index 2 is the third wave.
  if (PlayerRunData::WaveIndex >= 2) {
    if (MenuGame* hud = MenuGame::Instance()) hud->ShowSkillBtn();
  }
  StartRoutine(CleanupBetweenWaves());
}

engine::Routine GameManager::CleanupBetweenWaves() {
  if (ProjectilesPool) ProjectilesPool->ClearCache();
  if (EffectPoolManager) EffectPoolManager->ClearCache();
  Call(links().clearServiceCache, "MainService.ClearCache");
  if (EntitySpawnerManager) EntitySpawnerManager->ClearCache();
  if (GameData* db = GameData::Instance()) db->ResetCards();

  // Every scene registered since the last clean-up, also several of one name; scenes registered
  // while these unload wait for the next round of the loop.
  while (!cacheScenes_.empty()) {
    // A vector that was moved from has no guaranteed content, so it is cleared explicitly. Scenes
    // registered during the waits below then land in an empty list and are handled in the next
    // round.
    const auto scenes = std::move(cacheScenes_);
    cacheScenes_.clear();
    for (const auto& [name, scene] : scenes) {
      if (!scene || !scene->isLoaded()) continue;
      std::shared_ptr<engine::AsyncOperation> unload = engine::SceneManager::UnloadSceneAsync(scene);
      if (unload) co_await unload;
    }
  }
  // The run may have ended while scenes were unloading; EnterLevel tests for that itself.
  EnterLevel();
}

void GameManager::EnterLevel() {
  if (finishing_) return;
  float length = kNoCutsceneLength;
  if (localBody_ && links().playCutscene) {
    length = links().playCutscene(*localBody_, PlayerRunData::WaveIndex == 0 ? MoveState::CutsceneEnd : MoveState::Idle);
  }
  // A timer still waiting would start the wave a second time.
  if (stageTimer_) StopRoutine(stageTimer_);
  stageTimer_ = Invoke([this] {
    // The id is spent once the timer fires. Clearing it first keeps later code from stopping a
    // routine that has already run.
    stageTimer_ = 0;
    StartWave();
  }, length);
}

void GameManager::StartWave() {
  if (finishing_) return;
  // Set before the local player's Init further down, which uses it to tell a real wave start from
  // the set-up in the shop.
  isGameStart_ = true;
  if (links().resetCameraFollow) links().resetCameraFollow();
  else if (cameraFollowPoint_) cameraFollowPoint_->SetLocalPosition({});

  if (MatchSettings::mode == GameMode::Live && PlayerRunData::WaveIndex > 0) {
    RemoveAIPlayers();
    // The opponents are replaced at each wave after the first: index 1 brings 20, index 2 brings
    // 25.
    AddAIPlayers(PlayerRunData::WaveIndex * 5 + 15);
  }
  PlayerRunData::ShopBuyAssetCount = std::max(0, ClientStaticConfig::Instance().ShopBuyAssetCount);

  const GameData* db = GameData::Instance();
  const int n = db ? static_cast<int>(db->AllWaveData.size()) : 0;
  const int index = WaveDataIndex(PlayerRunData::WaveIndex, n);
  // Covers a missing database as well, since n is then 0. The wave runs empty instead of reading
  // outside the table.
  if (index < 0) {
    engine::log::Error("run controller: there is no wave data for wave index {}; the wave is empty", PlayerRunData::WaveIndex);
    currentWave_ = WaveData{};
  } else {
    currentWave_ = db->AllWaveData[static_cast<size_t>(index)];
  }
  if (EntitySpawnerManager) EntitySpawnerManager->EnterWave(currentWave_);
  // The run service's per-wave resets (the bonus table emptied among them) come before the
  // player's set-up, so that the bonuses it takes for this wave ("stats_next_wave") last the wave.
  Call(links().onWaveEnter, "MainService.OnWaveEnter");
  if (localBody_) localBody_->Init();
  if (ProjectilesPool) ProjectilesPool->CreateCache();
  if (EffectPoolManager) EffectPoolManager->SetCleanUpState(false);
  Call(links().enterWaveMatchInfo, "UIMatchInfor.EnterLevel", currentWave_);
  ArenaShop::EnterWave();

  // Cooperation teammates come from the lobby without a body; they get theirs at the first wave
  // and keep it for the whole run.
  if (MatchSettings::mode == GameMode::Cooperation && PlayerRunData::WaveIndex == 0) {
    // Only entries without a controller get a body, so nobody receives a second one.
    for (const auto& p : PlayerManager::players)
      if (p && !p->IsLocalPlayer() && !p->Controller) SpawnAIPlayer(*p);
  }
  for (const auto& p : PlayerManager::players) {
    if (!p || p->IsLocalPlayer()) continue;
    // Controllers of another type give null here and are left where they are.
    auto* body = dynamic_cast<PlayerController*>(p->Controller);
    if (!body) continue;
    body->Init();
    body->transform().SetPosition(SpawnZone::GetRandomPointNearEdge(kAIPlayerEdgeDistance));
  }
  Call(links().playAd, "Advertisement.PlayAD", ClientStaticConfig::Instance().EnableStartWaveAD);
}

void GameManager::StartPlayGame() {
  if (finishing_) return;
  // In this phase the player's fixed update and temporary stats start working. Mission reports are
  // held from here until GameRoundOver, GameFinish or EndRunScene releases them.
  SetMatchState(MatchState::Playing);
  HoldMissionReports(true);
  CombatStartTime = engine::Time::time();
  if (EntitySpawnerManager) EntitySpawnerManager->StartStructureTimer();
}

void GameManager::GameRoundOver() {
  // A wave that closes after the run ended (a death after the timer ran out) changes nothing.
  if (finishing_) return;
  HoldMissionReports(false);
  PlayerRunData* mine = PlayerRunData::Mine();
  if (localBody_ && localBody_->CurrentStats.health == 1) ReportMission(kMissionWaveWithOneHp, 1, 0, 0);
  if (mine && mine->WaveGoldTicks == 9) {
    const float bonus = mine->GetStat(StatKey("add_wave_gold"));
    if (bonus >= 1.f) mine->AddSilver(bonus);
  }
  // The handler may end the run through GameFinish, so finishing_ is tested again after this call.
  // Otherwise a finished run could be put back into the shop's phase.
  Call(links().onWaveTimerTimeout, "MainService.OnWaveTimerTimeout");
  if (EffectPoolManager) EffectPoolManager->SetCleanUpState(true);
  if (!finishing_ && MatchPhase::Get() == MatchState::Playing) {
    Call(links().levelOver, "UIMatchInfor.LevelOver");
    SetMatchState(MatchState::Shoping);
  } else if (!finishing_ && MatchPhase::Get() == MatchState::Pause && stateBeforePause_ == MatchState::Playing) {
    // Paused in the frame its close came due (a choice opened as the wave was cleared): the wave
    // is over all the same, and the resume returns to the shop's phase, not to a wave that has no
    // timer, no enemies and nothing left to end it.
    Call(links().levelOver, "UIMatchInfor.LevelOver");
    stateBeforePause_ = MatchState::Shoping;
  }
  for (const auto& p : PlayerManager::players) {
    if (!p || p->IsLocalPlayer()) continue;
    if (auto* body = dynamic_cast<PlayerController*>(p->Controller)) Call(links().playerRoundOver, "PlayerController.GameRoundOver", *body);
  }
  Call(links().playAd, "Advertisement.PlayAD", ClientStaticConfig::Instance().EnableEndWaveAD);
  // If the run has ended, GameFinish has already added the time.
  if (!finishing_) AddCombatTime();
}

void GameManager::AddCombatTime() {
  const double now = engine::Time::time();
  // With a start at 100 s and now at 130 s, 30 s are added and the start moves to 130, so a second
  // call straight afterwards adds nothing. Subtracting in double before the cast keeps short spans
  // exact late in a long session.
  GameCombatTime += static_cast<float>(now - CombatStartTime);
  CombatStartTime = now;
}

void GameManager::GameFinish(bool win) {
  if (finishing_) {
    engine::log::Debug("the run has ended already; a second end ({}) is ignored", win ? "won" : "lost");
    return;
  }
  // Set before anything else, so that calls back into the run from the steps below return early
  // and the result is booked once.
  finishing_ = true;
  HoldMissionReports(false);
  // A wave still waiting for its cutscene must not start after the end. The portal's exit uses the
  // same timer, so its callback is dropped too.
  if (stageTimer_) {
    StopRoutine(stageTimer_);
    stageTimer_ = 0;
  }
  if (links().cancelPendingRoundOver) links().cancelPendingRoundOver();

  // Won or lost, a Single run that has ended can no longer be resumed.
  if (MatchSettings::mode == GameMode::Single) {
    if (SaveManager* saves = SaveManager::Instance()) saves->DeleteGameData();
  }
  GameIsWin = win;
  SetMatchState(MatchState::Finish);
  if (PlayerReferences.transform) {
    // Stops what still runs on the body's own object, such as the player's volley routine.
    for (const auto& c : PlayerReferences.transform->gameObject().components())
      if (c && c->IsAlive()) c->StopAllRoutines();
  }

  const DifficultyCard* difficulty = PlayerRunData::Difficulty;
  const int level = difficulty ? difficulty->Level() : 0;
  const PlayerRunData* mine = PlayerRunData::Mine();
  const std::string name = mine && mine->Character ? mine->Character->ItemName : std::string();
  // A Live run ends after its third wave on the difficulty the lobby chose: its end is booked, but
  // it clears no difficulty.
  const bool clears = win && MatchSettings::mode != GameMode::Live;
  if (win) {
    SaveManager::Day_PassGame.Set(1);
    AnalyticsLog::LogEvent("GameSuccess", RunTag());
  }
  if (clears) {
    if (!name.empty()) SaveManager::UpdateCharacterMaxLevel(name, level);
    const GameData* db = GameData::Instance();
    // With 6 difficulties, clearing level 4 opens entry 5, while level 5 has no successor. The
    // test against 0 comes before the cast, because a negative number would turn into a huge
    // index.
    if (db && level + 1 >= 0 && static_cast<size_t>(level + 1) < db->AllDifficulty.size()) {
      const DifficultyCard* next = db->AllDifficulty[static_cast<size_t>(level + 1)];
      // Only a locked difficulty is opened and marked as new, so clearing the same level again
      // does not bring the mark back.
      if (next && SaveManager::GetLockState(next->ItemName) == 0) {
        LocalPrefs::Instance().SetNewDifficulty(1);
        SaveManager::UpdateLockState(next->ItemName, 1);
      }
    }
    ReportMission(kMissionClearDifficulty, 1, level, 0);
  } else if (!win) {
    SaveManager::Day_FailGameTimes.Add(1);
    SaveManager::Day_PassGame.Set(2);
    AnalyticsLog::LogEvent("GameFail", RunTag());
  }
  // An endless run has no last wave, so its result is the wave reached, counted from 1, whether it
  // was won or lost.
  if (PlayerRunData::IsEndless && !name.empty()) {
    SaveManager::UpdateEndLessMaxLevel(name, PlayerRunData::WaveIndex + 1, level);
  }
  Call(links().finishMatchInfo, "UIMatchInfor.GameFinish", win);
  Call(links().screenRecord, "DYPlatform.StopRecord", false);
  AddCombatTime();
}

void GameManager::RestoreResumedRun() {
  const SaveManager* saves = SaveManager::Instance();
  if (saves && saves->GameSaveData) GameCombatTime = saves->GameSaveData->GameCombatTime;
  // The run service takes back the props waiting in boxes and the upgrades still to choose; the
  // shop the run was left in opens next, at the wave it was left at.
  Call(links().onGameResumed, "MainService.OnGameResumed");
}

void GameManager::GameResumed() {
  const SaveManager* saves = SaveManager::Instance();
  if (saves && saves->GameSaveData) GameCombatTime = saves->GameSaveData->GameCombatTime;
  // The shop's phase begins only when this time is over: the cutscene's length, or 0.6 s when none
  // can be played.
  const float length = localBody_ && links().playCutscene ? links().playCutscene(*localBody_, MoveState::CutsceneEnd)
                                                          : kNoCutsceneLength;
  Invoke([this] {
    SetMatchState(MatchState::Shoping);
    Call(links().onGameResumed, "MainService.OnGameResumed");
    if (localBody_ && links().playCutscene) links().playCutscene(*localBody_, MoveState::Idle);
  }, length);
}

// --- the level portal ---

namespace {

// The portal exit's ease: slow off the ground, fast in the middle, slow at the top.
float InOutQuint(float t) {
  // Values outside 0 to 1 are clamped. A t of 0.25 gives about 0.016, 0.5 gives 0.5 and 0.75 gives
  // about 0.984, so the two halves mirror each other and meet in the middle.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  const float u = t * 2.f;
  if (u < 1.f) return 0.5f * u * u * u * u * u;
  const float v = u - 2.f;
  return 0.5f * (v * v * v * v * v + 2.f);
}

}  // namespace

void GameManager::GoNextLevel(std::function<void()> onDone) {
  // In the Wait phase OnUpdate feeds the local player a zero movement, so the joystick cannot pull
  // the body away while it rises.
  SetMatchState(MatchState::Wait);
  float length = kNoCutsceneLength;
  if (localBody_ && links().playCutscene) length = links().playCutscene(*localBody_, MoveState::CutsceneStart);
  if (PlayerReferences.transform) {
    engine::Transform* body = PlayerReferences.transform;
    // The start is stored once and every step is measured from it. Adding to the current position
    // instead would pile up the offsets.
    const engine::Vec2 from = body->position();
    // 100 units up with an in-out quintic ease.
    engine::Tweens::To([] { return 0.f; }, [body, from](float t) { body->SetPosition(from + engine::Vec2{0.f, 100.f * InOutQuint(t)}); },
                       1.f, length, body)
        .SetEase(engine::Ease::Linear);
  }
  if (stageTimer_) StopRoutine(stageTimer_);
  // The timer runs for 0.9 of the length, so with 0.6 s onDone comes at 0.54 s, shortly before the
  // rise ends. The id is cleared before the callback, which may set a new timer that must not be
  // wiped.
  stageTimer_ = Invoke([this, done = std::move(onDone)] {
    stageTimer_ = 0;
    if (done) done();
  }, 0.9f * length);
}

void GameManager::ReadEnterNextLevel() {
  if (MenuGame* hud = MenuGame::Instance(); hud && hud->PlayerBank) hud->PlayerBank->SetPlayerPageState(0.f);
  ArenaShop::HideNpcs();
  if (PlayerReferences.transform) {
    // The height follows the screen's width: 1080 puts the body at y 1110.
    PlayerReferences.transform->SetPosition({0.f, static_cast<float>(engine::Screen::width()) + 30.f});
  }
  Call(links().resetForNextLevel, "the portal's reset");
}

// --- Live-mode opponents ---

void GameManager::RemoveAIPlayers() {
  // Walks from the back because RemovePlayer shortens the list; going forwards would skip the
  // entry after each removed one.
  for (size_t i = PlayerManager::players.size(); i-- > 0;) {
    PlayerEntry* p = PlayerManager::players[i].get();
    if (!p || p->IsLocalPlayer()) continue;
    if (p->Controller) engine::Destroy(&p->Controller->gameObject());
    PlayerManager::RemovePlayer(p->AccountId);
  }
  aiStats_.clear();
}

void GameManager::AddAIPlayers(int count) {
  if (MatchSettings::mode != GameMode::Live) return;
  // InitPlayer adds entries first, and the loop below then gives a body to every one that is not
  // local and has none.
  for (int i = 0; i < count; ++i) PlayerManager::InitPlayer();
  for (const auto& p : PlayerManager::players) {
    if (!p || p->IsLocalPlayer() || p->Controller) continue;
    SpawnAIPlayer(*p);
  }
  Call(links().addAIPlayerDead, "MainService.AddAIPlayerDead");
}

PlayerController* GameManager::SpawnAIPlayer(PlayerEntry& entry) {
  const GameData* db = GameData::Instance();
  const engine::Prefab* prefab = db ? UnitTemplates::Find(db->AIPlayerPrefabe) : nullptr;
  if (!prefab) {
    engine::log::Error("run controller: no template for simulated players; player {} has no body", entry.AccountId);
    return nullptr;
  }
  engine::GameObject& object = engine::Instantiate(*prefab, engine::Vec2{});
  auto* body = object.GetComponent<PlayerController>();
  if (!body) {
    engine::log::Error("run controller: the simulated player template has no player controller");
    // The object is of no use without a controller, so it is removed instead of being left in the
    // arena.
    engine::Destroy(&object);
    return nullptr;
  }
  // Each set of stats is allocated on its own, so its address stays the same when the list grows.
  // The body keeps a plain pointer to it.
  aiStats_.push_back(std::make_unique<UnitStats>(db->AIPlayerStats));
  body->Stats = aiStats_.back().get();
  body->Info = &entry;
  entry.Controller = body;
  Call(links().initAIData, "AIPlayerController.InitAIData", *body);
  return body;
}

// --- the skill ---

engine::Routine GameManager::SkillRoutine(bool counted) {
  co_await engine::NextFrame{};
  Call(links().startSkillEffect, "MenuGame.StartSkillEffect");
  // Only a counted use raises the player's tally; the effect and the kills are the same either
  // way.
  if (counted) {
    if (PlayerRunData* mine = PlayerRunData::Mine()) ++mine->TimeSkillCount;
  }
  if (!EntitySpawnerManager) co_return;
  // Copied: a death may change the spawner's list.
  const std::vector<Entity*> enemies = EntitySpawnerManager->GetllAllEnemies();
  for (size_t i = enemies.size(); i-- > 0;) {
    Entity* enemy = enemies[i];
    // One death can bring down others, so each enemy is tested right before its own turn and does
    // not die twice.
    if (enemy && enemy->IsAlive() && !enemy->IsDead) enemy->Die(nullptr, {}, true);
  }
}
