/*
 * Binds the Xiaomi bridge class on Awake and forwards Escape to it. Without a current activity or
 * the class, bridge_ stays empty and the exit key only logs a warning.
 */
#include "platform/XiaomiLogin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void XiaomiLogin::Awake() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  gameObject().SetName(kObjectName);
  Init();
}

void XiaomiLogin::Init() {
  auto activity = engine::AndroidBridge::CurrentActivity();
  // Without an activity it stops before the class lookup and logs nothing.
  if (!activity.ok() || !activity.value()) return;
  auto found = engine::AndroidJavaClass::Find(kBridgeClass);
  if (!found.ok()) {
    engine::log::Error("xiaomi: {}", found.error());
    return;
  }
  // Kept even if the Init call below fails, so bound() tells that the class was found, not that it
  // started.
  bridge_ = found.value();
  if (auto started = bridge_->CallStatic<void>("Init", activity->object()); !started.ok())
    engine::log::Error("xiaomi: the bridge could not be started: {}", started.error());
}

void XiaomiLogin::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnExitKey();
}

void XiaomiLogin::OnExitKey() {
  if (!bridge_) {
    engine::log::Warn("xiaomi: the bridge is not bound; the exit key does nothing");
    return;
  }
  if (auto asked = bridge_->CallStatic<void>("setExitClickListener"); !asked.ok())
    engine::log::Error("xiaomi: the exit dialog could not be asked: {}", asked.error());
}
