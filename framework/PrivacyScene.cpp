/*
 * Gates the start on a stored consent flag; Awake and the agree button both lead to one guarded
 * request for the next scene.
 */
#include "framework/PrivacyScene.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "framework/HttpsSetting.h"

bool PrivacyScene::Agreed() { return engine::Store().GetInt(kAgreedKey, 0) == 1; }

std::string PrivacyScene::AgreementAddress() { return HttpsSetting(kAgreementUrlVariable, kDefaultAgreementUrl); }

void PrivacyScene::Awake() {
  if (AutoSwitchScene && Agreed()) {
    if (Page) Page->SetActive(false);
    LoadNext();
  }
}

void PrivacyScene::AgreePrivacy() {
  // A failed write does not hold the player here; it is logged and the switch goes on.
  if (!engine::Store().SetInt(kAgreedKey, 1)) engine::log::Error("the privacy consent could not be stored");
  if (AutoSwitchScene) LoadNext();
}

void PrivacyScene::DisagreePrivacy() { engine::MainLoop::Quit(); }

void PrivacyScene::AgreementURL() {
  const std::string url = AgreementAddress();
  // SDL_OpenURL returns 0 on success, while the replacement returns true.
  const bool opened = openUrl ? openUrl(url) : SDL_OpenURL(url.c_str()) == 0;
  if (!opened) engine::log::Warn("the agreement page {} could not be opened", url);
}

void PrivacyScene::LoadNext() {
  if (leaving_) return;
  // Set before the request so a second press cannot ask twice, and cleared on refusal so a later
  // press can try again.
  leaving_ = true;
  // Loaded at the end of a frame: this may run inside a scene load or a button press.
  if (!engine::SceneManager::LoadSceneAsync(kNextScene)) leaving_ = false;
}
