#pragma once
// Every switch between the game's scenes: the loading page covers the screen, the next scene
// loads in the background, everything of the old scene (menus, figure data, addressable assets)
// is released just before the new one activates, and the page uncovers the screen once the new
// scene is live. One switch at a time: a switch asked for while one runs is refused with a log
// line. Lives on an object that survives scene changes; the first instance is kept.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/SingletonBehavior.h"

class SceneMgr : public SingletonBehavior<SceneMgr> {
 public:
  // The switcher placed in the configuration scene; possibly empty (never created here).
  static SceneMgr* Instance() { return instance_.get(); }

  // Starts a switch to `scene`; false (logged) while another switch runs.
  bool LoadLevel(std::string_view scene);
  // Loads the scene now, added to the loaded ones: no page, no release.
  void LoadLevelAdditive(std::string_view scene);
  // Starts unloading the scene; null when it is not loaded.
  std::shared_ptr<engine::AsyncOperation> UnloadLevel(std::string_view scene);

  // A switch runs: from LoadLevel until the new scene is live.
  bool switching() const { return !target_.empty(); }
  const std::string& target() const { return target_; }

  // Figure data and clock, menus, addressable handles; done just before a new scene activates.
  static void ReleaseSceneResources();

 private:
  engine::Routine LoadLevelRoutine(std::string scene, engine::LoadSceneMode mode);
  void EndSwitch();

  std::string target_;
};
