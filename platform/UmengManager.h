#pragma once
// Umeng's life-cycle companions. UmengManager, beside the host, ends the SDK's session when the
// game quits (its object is destroyed at shutdown) and pauses and resumes it only while a host has
// started the SDK. UmengAndroidLifeCycleCallBack does the same without asking the host; beside
// UmengManager it would pause and resume the SDK twice, so it is not placed in this build.
#include "engine/core/Component.h"

class UmengManager : public engine::Component {
 public:
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void OnDestroy() override { OnApplicationQuit(); }
};

class UmengAndroidLifeCycleCallBack : public engine::Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void OnDestroy() override { OnApplicationQuit(); }
};
