#pragma once
// The HYKB package's context: its screen orientations, the current activity (cached on first
// request) and running an action on the Android UI thread.
#include <functional>
#include <optional>

#include "engine/services/AndroidBridge.h"

class HykbContext {
 public:
  static constexpr int SCREEN_LANDSCAPE = 0;
  static constexpr int SCREEN_PORTRAIT = 1;

  static HykbContext& Instance();
  // The current activity; a null handle when there is none.
  engine::AndroidJavaObject GetActivity();
  void RunOnUIThread(std::function<void()> action);
  // Tests: forgets the cached activity.
  void Reset() { activity_.reset(); }

 private:
  std::optional<engine::AndroidJavaObject> activity_;
};
