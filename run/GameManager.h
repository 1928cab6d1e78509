#pragma once
// The run manager of the battle scene: run phases, the local player's scene references, the arena
// camera, and the cache scenes that hold a wave's pooled objects.
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "framework/BehaviourBase.h"
#include "combat/units/RunEvents.h"
#include "framework/MatchState.h"

class EntitySpawnerManager;
class FirstPlayerController;
class CameraFollow;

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
  // The manager of the loaded run scene, found once and kept; empty outside a run scene.
  static GameManager* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<GameManager>();
    return instance_.get();
  }

  // The run's combat time, copied into and restored from the run save.
  static inline float GameCombatTime = 0.f;
  // Weapons search for targets only while it is Playing.
  static MatchState GetMatchState() { return matchState_; }
  // Raises the state change (with whether the state before was Pause), then stores the state.
  static void SetMatchState(MatchState state) {
    RunEvents::RaiseMatchStateChanged(state, matchState_ == MatchState::Pause);
    matchState_ = state;
  }

  // True pauses the run (time scale 0, Pause); false resumes it (Playing) at the game speed it had
  // before the pause (the saved game speed the run set).
  virtual void GamePause(bool pause) {
    if (pause && engine::Time::timeScale() > 0.f) speedBeforePause_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(pause ? 0.f : speedBeforePause_);
    SetMatchState(pause ? MatchState::Pause : MatchState::Playing);
  }
  // The run's skill (its effect kills every living enemy); its callers wait for it to end. The run
  // flow provides it; here it ends at once.
  virtual engine::Routine UseSkill(bool addTime) {
    (void)addTime;
    co_return;
  }

  ::EntitySpawnerManager* EntitySpawnerManager = nullptr;
  ::PlayerReferences PlayerReferences;
  engine::Camera* MainRenderCamera = nullptr;
  FirstPlayerController* LocalPlayer = nullptr;

  // A new empty scene with that name, recorded so that it is unloaded (with everything moved into
  // it) between waves.
  engine::Scene* CreateCacheScene(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    cacheScenes_[name] = scene;
    return scene;
  }
  const std::map<std::string, engine::Scene*>& CacheScenes() const { return cacheScenes_; }

 protected:
  static inline MatchState matchState_ = MatchState::Wait;

 private:
  static inline engine::Ref<GameManager> instance_;
  float speedBeforePause_ = 1.f;
  std::map<std::string, engine::Scene*> cacheScenes_;
};
