/*
 * Shows a short Android toast through the Java bridge. Show packs the text into a runnable for the
 * UI thread, where Run makes the toast and shows it; failures there are logged and not returned to
 * the caller.
 */
#include "platform/AndroidToast.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/services/AndroidBridge.h"
#include "platform/HykbContext.h"

void AndroidToast::ToastRunnable::Run() const {
  auto toastClass = engine::AndroidJavaClass::Find(kToastClass);
  if (!toastClass.ok()) {
    engine::log::Error("toast: {}", toastClass.error());
    return;
  }
  auto length = toastClass->GetStatic<int32_t>("LENGTH_SHORT");
  const engine::AndroidJavaObject activity = HykbContext::Instance().GetActivity();
  // Falls back to 0, Android's own value of LENGTH_SHORT, if the field cannot be read.
  auto made = toastClass->CallStatic<engine::JavaValue>("makeText", activity.object(), text, length.ok() ? length.value() : 0);
  const auto* toast = made.ok() ? std::get_if<std::shared_ptr<engine::JavaObject>>(&made.value()) : nullptr;
  // Covers a failed call, a result that is no object, and a null object.
  if (!toast || !*toast) {
    engine::log::Error("toast: no toast was made: {}", made.ok() ? "null" : made.error());
    return;
  }
  if (auto shown = engine::AndroidJavaObject(*toast).Call<void>("show"); !shown.ok())
    engine::log::Error("toast: {}", shown.error());
}

void AndroidToast::Show(std::string text) {
  HykbContext::Instance().RunOnUIThread([runnable = ToastRunnable{std::move(text)}] { runnable.Run(); });
}
