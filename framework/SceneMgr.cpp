/*
 * Runs a scene switch as a coroutine, with target_ as its lock: while it holds a name, LoadLevel
 * refuses another switch. LoadLevel starts the routine through the loading page when there is one,
 * and EndSwitch clears the name on both ways out of the routine.
 */
#include "framework/SceneMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "framework/GameUtils.h"
#include "framework/Loading.h"
#include "framework/UIManagers.h"

bool SceneMgr::LoadLevel(std::string_view scene) {
  if (switching()) {
    engine::log::Warn("SceneMgr: switch to '{}' refused; the switch to '{}' is still running", scene, target_);
    return false;
  }
  target_ = std::string(scene);
  // The page receives the callback to run itself, so the callback checks this reference first and
  // carries its own copy of the name.
  engine::Ref<SceneMgr> self(this);
  auto start = [self, name = target_] {
    if (self) self->StartRoutine(self->LoadLevelRoutine(name, engine::LoadSceneMode::Single));
  };
  if (Loading* page = Loading::Instance()) {
    page->ShowLoadingPage(std::move(start));
  } else {
    engine::log::Warn("SceneMgr: no loading page; switching to '{}' uncovered", scene);
    start();
  }
  return true;
}

void SceneMgr::LoadLevelAdditive(std::string_view scene) {
  engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
}

std::shared_ptr<engine::AsyncOperation> SceneMgr::UnloadLevel(std::string_view scene) {
  return engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName(scene));
}

engine::Routine SceneMgr::LoadLevelRoutine(std::string scene, engine::LoadSceneMode mode) {
  std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(scene, mode);
  if (!load) {
    // The engine has logged the unknown name; the old scene stays and the page goes.
    EndSwitch();
    co_return;
  }
  // Holding activation back opens a gap at 0.9 progress in which the old scene's resources are
  // released before the new scene goes live.
  load->allowSceneActivation = false;
  while (load->progress() < 0.9f) co_await engine::NextFrame{};
  ReleaseSceneResources();
  load->allowSceneActivation = true;
  while (!load->isDone()) co_await engine::NextFrame{};
  EndSwitch();
}

void SceneMgr::EndSwitch() {
  // Cleared before the page is hidden, so switching() is already false by then.
  target_.clear();
  if (Loading* page = Loading::Instance()) page->HideLoadingPage();
}

void SceneMgr::ReleaseSceneResources() {
  engine::FigureFactory::Clear();
  engine::FigureClock::Clear();
  if (UIManagers* menus = UIManagers::Instance()) {
    menus->RemoveAllOverlayMenu(true);
    menus->PopAllMenus();
    menus->DestroyAllUI();
  }
  // Comes after the menus are destroyed, so their assets are not released while they still exist.
  GameUtils::ReleaseAllHandles();
}
