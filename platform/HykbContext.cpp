/*
 * Serves one shared context, created on first use, and passes actions on to the engine's UI
 * thread.
 */
#include "platform/HykbContext.h"

#include <utility>

#include "engine/services/AndroidJavaProxy.h"

HykbContext& HykbContext::Instance() {
  static HykbContext context;
  return context;
}

engine::AndroidJavaObject HykbContext::GetActivity() {
  if (!activity_) {
    auto activity = engine::AndroidBridge::CurrentActivity();
    // A missing activity is not cached, so the next call asks again.
    if (!activity.ok() || !activity.value()) return engine::AndroidJavaObject(nullptr);
    activity_ = activity.value();
  }
  return *activity_;
}

void HykbContext::RunOnUIThread(std::function<void()> action) { engine::RunOnUiThread(std::move(action)); }
