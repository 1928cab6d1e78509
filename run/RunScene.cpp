/*
 * Builds the objects of a run and joins them by plain pointers before their creation hooks run.
 * The run controller is made first and collects pointers to the service, spawner, pools, camera
 * and map container as each is made; the service gets the spawner and its links. Sounds are
 * assigned last but for the shop, because they need both the service and the wave panel to exist.
 */
#include "run/RunScene.h"

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/NPCManager.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/units/EffectPoolManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "framework/AssetFolders.h"
#include "framework/AudioManager.h"
#include "framework/GameSounds.h"
#include "engine/motion/CameraRig.h"
#include "engine/render/Camera.h"
#include "run/CameraController.h"
#include "run/CameraFollow.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/RunLinks.h"
#include "run/RunShop.h"
#include "run/ScreenShark.h"
#include "run/TipManager.h"
#include "run/UIBackPack.h"
#include "run/UIMatchInfor.h"

void RunScene::AssignSounds(MainService& service, UIMatchInfor& panel) {
  // Without the sounds folder the clip fields keep what they had, and the run goes on silently.
  if (!AssetFolders::Present(AssetFolders::kSounds, "the run plays no wave, level-up or end sounds")) return;
  // Wraps one clip in the list the service expects. A clip that fails to load gives an empty list,
  // so the list never holds a null; the two fields assigned directly can be null.
  const auto one = [](std::string_view path) {
    std::vector<AudioManager::Clip> clips;
    if (AudioManager::Clip clip = engine::AudioClip::Load(path)) clips.push_back(std::move(clip));
    return clips;
  };
  panel.TickSounds = engine::AudioClip::Load(GameSounds::Click);
  service.LevelupClip = engine::AudioClip::Load(GameSounds::LevelUp);
  service.EndWaveSounds = one(GameSounds::WaveEnd);
  service.RunWonSounds = one(GameSounds::RunWon);
  service.RunLostSounds = one(GameSounds::RunLost);
}

void RunScene::Build(engine::Scene&) {
  // Every object is made first; their creation hooks run after the build, so the run controller
  // finds the service, the pools and the shop when it starts the run.
  engine::GameObject& run = engine::GameObject::Create("GameManager");
  GameManager& manager = run.AddComponent<GameManager>();

  manager.MainService = &engine::GameObject::Create("MainService").AddComponent<MainService>();
  manager.EntitySpawnerManager = &engine::GameObject::Create("EntitySpawnerManager").AddComponent<EntitySpawnerManager>();
  // The service reaches the spawner through its own pointer, so this has to follow the creation of
  // both.
  manager.MainService->SpawnerManager = manager.EntitySpawnerManager;
  RunLinks::ConnectShared();
  RunLinks::Connect(*manager.MainService);
  engine::GameObject& pools = engine::GameObject::Create("Pools");
  manager.ProjectilesPool = &pools.AddComponent<ProjectilesPool>();
  // The pool is registered by hand here, so that it can be found before its creation hook has run.
  ProjectilesPool::SetInstance(manager.ProjectilesPool);
  manager.EffectPoolManager = &engine::GameObject::Create("EffectPoolManager").AddComponent<EffectPoolManager>();
  engine::GameObject::Create("TipManager").AddComponent<TipManager>();

  engine::GameObject& rig = engine::GameObject::Create("CameraRig");
  engine::CameraRig& follow = rig.AddComponent<engine::CameraRig>();
  manager.MainRenderCamera = &rig.AddComponent<engine::Camera>();
  rig.AddComponent<CameraController>();
  // The shake component sits on the camera's object and is handed the rig that moves it.
  rig.AddComponent<ScreenShark>().Rig = &follow;
  // The point the rig follows; the local player's body carries it once spawned.
  engine::GameObject& point = engine::GameObject::Create(GameManager::kCameraFollowName);
  point.AddComponent<CameraFollow>();
  // The rig follows a separate point, not the player, so it has a target before any player is
  // spawned.
  follow.SetTarget(&point.transform());

  manager.MapContainer = &engine::GameObject::Create("MapContainer").transform();
  // The shop NPC and the level NPC, made out of sight when the scene starts.
  engine::GameObject::Create("NPCManager").AddComponent<NPCManager>();
  UIMatchInfor& panel = engine::GameObject::Create("UIMatchInfor").AddComponent<UIMatchInfor>();
  AssignSounds(*manager.MainService, panel);
  engine::GameObject& backpack = engine::GameObject::Create("UIBackPack");
  // The shop and its backpack view share one object.
  backpack.AddComponent<RunShop>();
  backpack.AddComponent<UIBackPack>();
}
