/*
 * Turns pause, resume and quit signals into recorded Umeng calls. UmengManager asks
 * UmengSDKHost::Ready before a pause or resume but not before recording the quit, while
 * UmengAndroidLifeCycleCallBack asks in neither case and keeps its object across scene changes.
 */
#include "platform/UmengManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/AnalyticsSink.h"
#include "platform/UmengSDKHost.h"

namespace {

void PauseOrResume(bool paused) { AnalyticsSink::RecordCall(paused ? "Umeng.onPause" : "Umeng.onResume"); }

}  // namespace

void UmengManager::OnApplicationPause(bool paused) {
  if (UmengSDKHost::Ready()) PauseOrResume(paused);
}

void UmengManager::OnApplicationQuit() { AnalyticsSink::RecordCall("Umeng.onKillProcess"); }

void UmengAndroidLifeCycleCallBack::Awake() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }

void UmengAndroidLifeCycleCallBack::OnApplicationPause(bool paused) { PauseOrResume(paused); }

void UmengAndroidLifeCycleCallBack::OnApplicationQuit() { AnalyticsSink::RecordCall("Umeng.onKillProcess"); }
