/*
 * The first instance to wake claims the shared reference; while it lives, later ones give way.
 */
#include "framework/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void DontDestroy::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}
