#pragma once
// The controller of the run scene: the run's phase, the start-up of a new or restarted run, the
// start of every wave, the temporary scenes that hold a wave's objects and their clean-up between
// waves, pause and game speed, the end of a wave and of the run, Live-mode opponents, the run's
// screen-clearing skill and the exit through the level portal.
//
// The arena reads the class-wide phase, the scene references and CreateCacheScene through this
// header alone, so every virtual operation here is defined in the header (the class has no key
// function and the arena's code needs nothing compiled in the run's library).
//
// The run classes this controller drives that are built elsewhere are reached through links()
// (each optional: unset, the step is skipped with a debug line).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/units/MatchPhase.h"
#include "combat/units/RunEvents.h"
#include "data/UnitStats.h"
#include "data/WaveData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/BehaviourBase.h"
#include "framework/MatchState.h"

class CameraFollow;
class PlayerEntry;
// The walk and cutscene states of player bodies (combat/arena/PlayerBody.h).
enum class MoveState;
class DifficultyCard;
class EffectPoolManager;
class EntitySpawnerManager;
class FirstPlayerController;
class MainService;
class PlayerController;
class ProjectilesPool;

// Scene references of the local player.
struct PlayerReferences {
  FirstPlayerController* FirstPlayer = nullptr;
  ::CameraFollow* CameraFollow = nullptr;
  engine::Component* Rigidbody = nullptr;
  engine::Component* PickupCollider2D = nullptr;
  // Its position is the player position that monsters aim at.
  engine::Transform* transform = nullptr;
};

class GameManager : public BehaviourBase {
  DECLARE_BEHAVIOUR(GameManager)

 public:
  // The scene object whose transform the camera rig follows; it is put on the local body.
  static constexpr const char* kCameraFollowName = "CameraFollow";

  GameManager() = default;
  // One per run scene: it owns the run's stat copies and cache scenes, so it is not copied.
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The run classes built beside this one, connected by their own code or by the app.
  struct Links {
    // Makes the local player's body at the origin and returns its references (transform set).
    // Unset: the template named by GameData.LocalPlayerPrefabe, with only its transform filled.
    std::function<PlayerReferences(GameManager&)> spawnLocalPlayer;
    // Loads the difficulty's map under MapContainer; the start-up waits for the routine to end.
    std::function<engine::Routine(GameManager&, const DifficultyCard&)> loadMap;
    // MainService.SpawnUI: loads and pushes the run HUD; waited for.
    std::function<engine::Routine()> spawnUI;
    // MainService.OnWaveEnter, OnWaveTimerTimeout, ClearCache, AddAIPlayerDead and OnGameResumed.
    std::function<void()> onWaveEnter, onWaveTimerTimeout, clearServiceCache, addAIPlayerDead, onGameResumed;
    // UIMatchInfor.InitData, EnterLevel, LevelOver and GameFinish.
    std::function<void(const DifficultyCard&)> initMatchInfo;
    std::function<void(const WaveData&)> enterWaveMatchInfo;
    std::function<void()> levelOver;
    std::function<void(bool win)> finishMatchInfo;
    // Stops the match panel's pending close of a cleared wave (the run is ending another way).
    std::function<void()> cancelPendingRoundOver;
    // PlayerController.PlayCutscene (once): the animation's length in seconds.
    std::function<float(PlayerController&, MoveState)> playCutscene;
    // PlayerController.GameRoundOver of a simulated player, AIPlayerController.InitAIData.
    std::function<void(PlayerController&)> playerRoundOver, initAIData;
    // The local player's particle effect takes the map's colour.
    std::function<void(engine::Color)> setPlayerParticleColour;
    // The CameraFollow point back to the player's centre.
    std::function<void()> resetCameraFollow;
    // MenuGame.StartSkillEffect.
    std::function<void()> startSkillEffect;
    // Advertisement.PlayAD with AdShowService.ShowAd of that kind, no callbacks.
    std::function<void(int kind)> playAd;
    // MissionData_SO.ReportStatMissions.
    std::function<void()> reportStatMissions;
    // DYPlatform.StartRecord (true) / StopRecord (false).
    std::function<void(bool start)> screenRecord;
    // The portal's reset at the black of its fade: bank page 0, NPCs hidden, camera back.
    std::function<void()> resetForNextLevel;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  // The manager of the loaded run scene, found once and kept; empty outside a run scene.
  static GameManager* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<GameManager>();
    return instance_.get();
  }

  // The next run scene restarts the current run (pause menu, finish page).
  static inline bool GameIsRetry = false;
  // The finished run was won; false while a run is in progress.
  static inline bool GameIsWin = false;
  // The run's combat time, copied into and restored from the run save.
  static inline float GameCombatTime = 0.f;
  // Weapons search for targets only while it is Playing.
  static MatchState GetMatchState() { return MatchPhase::Get(); }
  // Raises the state change (with whether the state before was Pause), then stores the state.
  static void SetMatchState(MatchState state) { MatchPhase::Set(state); }

  // The zero-based wave's entry of a wave table of n entries: the wave itself inside the table;
  // past its end k = wave mod n, entry k + 10 when k <= 9 (k when the table is too short for
  // that), entry k otherwise. -1 for an empty table or a negative wave.
  static int WaveDataIndex(int wave, int n);
  // The wave being played is the run's last: not endless and the difficulty's wave count reached
  // (in Live runs also the third wave).
  static bool IsLastWave();
  // The saved game speed (1, 2 or 3; anything else stored reads as 1).
  static float SavedGameSpeed();

  // True pauses (time scale 0, phase Pause, the phase before kept); a pause while paused is
  // ignored. False restores the kept phase at the saved game speed.
  virtual void GamePause(bool pause) { ApplyPause(pause); }
  // The time scale to the saved game speed unless paused.
  void ResetTimeScale();

  // The run's skill: one frame later every living enemy dies (counted: one more use of the run).
  virtual engine::Routine UseSkill(bool counted) { return SkillRoutine(counted); }

  // --- the wave flow ---
  // The shop's start button: the first wave is entered, later ones after the clean-up.
  void ContinueStartGame();
  // Records progress, shows the skill button from the third wave, cleans up and enters the wave.
  void CompleteWork();
  // Plays the entry cutscene; the wave starts when it ends.
  void EnterLevel();
  void StartWave();
  // The match panel's intro is over: the wave is played.
  void StartPlayGame();
  // The match panel found the wave cleared: the wave closes (nothing once the run is ending).
  void GameRoundOver();
  // Ends the run, once.
  void GameFinish(bool win);
  // A saved run was resumed: its combat time, then the run service's resume step.
  void GameResumed();
  // The portal's exit and its reset.
  void GoNextLevel(std::function<void()> onDone);
  void ReadEnterNextLevel();

  // Live runs: the simulated players are replaced.
  void RemoveAIPlayers();
  void AddAIPlayers(int count);

  // A new empty scene with that name, kept until the clean-up between waves unloads it (with
  // everything moved into it).
  engine::Scene* CreateCacheScene(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    cacheScenes_.emplace_back(name, scene);
    return scene;
  }
  const std::vector<std::pair<std::string, engine::Scene*>>& CacheScenes() const { return cacheScenes_; }

  // --- scene references ---
  ::EntitySpawnerManager* EntitySpawnerManager = nullptr;
  ::ProjectilesPool* ProjectilesPool = nullptr;
  ::EffectPoolManager* EffectPoolManager = nullptr;
  ::MainService* MainService = nullptr;
  engine::Transform* MapContainer = nullptr;
  engine::Camera* MainRenderCamera = nullptr;

  ::PlayerReferences PlayerReferences;
  FirstPlayerController* LocalPlayer = nullptr;
  // The local player's body (the controller behind LocalPlayer).
  PlayerController* LocalBody() const { return localBody_; }
  bool IsGameStart() const { return isGameStart_; }
  // The run is ending: GameFinish has run.
  bool IsFinishing() const { return finishing_; }
  MatchState StateBeforePause() const { return stateBeforePause_; }
  // The wave being played (a copy of its table entry).
  const WaveData& CurrentWave() const { return currentWave_; }
  double CombatStartTime = 0.0;

  void Awake() override {
    BehaviourBase::Awake();
    StartRun();
  }
  // The start-up routine runs from the first frame (routines start once the object is enabled).
  void Start() override { LaunchStartRoutine(); }
  void OnDestroy() override {
    BehaviourBase::OnDestroy();
    EndRunScene();
  }

 protected:

 private:
  void ApplyPause(bool pause);
  engine::Routine SkillRoutine(bool counted);
  void StartRun();
  void LaunchStartRoutine();
  void EndRunScene();
  void CountGameEntry();
  engine::Routine GameStartRoutine(bool restart);
  engine::Routine CleanupBetweenWaves();
  void AddCombatTime();
  // A saved run goes on: its combat time and the run service's lists come back.
  void RestoreResumedRun();
  PlayerController* SpawnAIPlayer(PlayerEntry& entry);

  static inline engine::Ref<GameManager> instance_;
  std::vector<std::pair<std::string, engine::Scene*>> cacheScenes_;
  MatchState stateBeforePause_ = MatchState::Wait;
  bool isGameStart_ = false;
  bool finishing_ = false;
  // The run was set up and its start-up routine (new or restarted run) waits for Start.
  bool startPending_ = false;
  bool restartPending_ = false;
  engine::RoutineId stageTimer_ = 0;
  WaveData currentWave_;
  PlayerController* localBody_ = nullptr;
  engine::Transform* cameraFollowPoint_ = nullptr;
  // The local player's stats, copied from the game data so the run never writes into it.
  UnitStats playerStats_;
  // One copy of the simulated players' stats per simulated body.
  std::vector<std::unique_ptr<UnitStats>> aiStats_;
};
