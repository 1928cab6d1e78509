/*
 * Runs the start-up as a chain of coroutines: Start picks the address, WaitWebRequest settles on
 * one configuration text, and ApplyConfigRoutine passes that text to the StartupHooks and then
 * leaves for the next scene. Both the remote and the built-in branch end in ApplyConfigRoutine, so
 * a failed request delays the start-up but does not end it. Remote and built-in texts go through
 * the same ConfigFault check, with "{}" as the last resort.
 */
#include "framework/FirstScene.h"

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Assets.h"
#include "engine/services/HttpClient.h"
#include "framework/HttpsSetting.h"
#include "framework/MillisecondsSetting.h"
#include "framework/SceneMgr.h"
#include "framework/StartupHooks.h"

namespace {

using Hooks = StartupHooks;

// Why the text cannot serve as the configuration; empty when it can.
std::string ConfigFault(std::string_view text) {
  // With no CheckConfig hook installed, any text counts as usable.
  return Hooks::CheckConfig ? Hooks::CheckConfig(text) : std::string();
}

}  // namespace

std::string FirstScene::ConfigUrl() { return HttpsSetting(kConfigUrlVariable, ""); }

std::chrono::milliseconds FirstScene::ConfigTimeout() {
  return MillisecondsSetting(kConfigTimeoutVariable, kDefaultConfigTimeout);
}

std::string FirstScene::BuiltInConfig() {
  std::optional<std::string> text = engine::Assets::LoadText(kBuiltInConfig);
  if (!text) {
    engine::log::Error("the built-in configuration {}.json is missing; the game's own values are used", kBuiltInConfig);
    // This literal is not checked again, so callers get a text whatever happened to the asset.
    return "{}";
  }
  if (const std::string fault = ConfigFault(*text); !fault.empty()) {
    engine::log::Error("the built-in configuration {}.json cannot be read ({}); the game's own values are used",
                       kBuiltInConfig, fault);
    return "{}";
  }
  return std::move(*text);
}

void FirstScene::Start() {
  engine::Time::SetTargetFrameRate(60);
  // An empty address is the signal for the built-in path; with askRemoteConfig off the variable is
  // not even read.
  StartRoutine(WaitWebRequest(askRemoteConfig ? ConfigUrl() : std::string()));
}

engine::Routine FirstScene::WaitWebRequest(std::string url) {
  if (url.empty()) {
    std::string text = BuiltInConfig();
    if (askRemoteConfig)
      engine::log::Info("built-in configuration used ({} is not set, nothing is fetched)", kConfigUrlVariable);
    else
      engine::log::Info("built-in configuration used (the remote configuration is not asked in this process)");
    engine::log::Debug("configuration: {}", text);
    co_await ApplyConfigRoutine(std::move(text));
    co_return;
  }

  // The callback holds its own reference to this slot, so an answer that arrives after the routine
  // is destroyed still has a valid place to go. An empty optional means the request is pending;
  // the loop below looks at it once a frame.
  auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
  engine::HttpOptions options;
  options.timeout = ConfigTimeout();
  engine::Http().Get(url, [answer](const engine::HttpResponse& r) { *answer = r; }, options);
  while (!answer->has_value()) co_await engine::NextFrame{};

  const engine::HttpResponse& response = **answer;
  std::string text;
  // Stays true unless the answer is both successful and readable: a good status with a malformed
  // body falls back too.
  bool fallback = true;
  if (!response.ok()) {
    engine::log::Warn("configuration request to {} failed: {}", url, response.error);
  } else if (const std::string fault = ConfigFault(response.body); !fault.empty()) {
    engine::log::Warn("configuration from {} (status {}) cannot be read: {}", url, response.status, fault);
  } else {
    engine::log::Info("configuration received from {}", url);
    text = response.body;
    fallback = false;
  }
  if (fallback) {
    text = BuiltInConfig();
    // Counted in real time, so the time scale does not stretch or freeze this wait.
    co_await engine::WaitForSecondsRealtime{kFallbackWait};
    engine::log::Info("built-in configuration used");
  }
  engine::log::Debug("configuration: {}", text);
  co_await ApplyConfigRoutine(std::move(text));
}

// Takes the text by value, which keeps it alive in the coroutine frame while the hooks run on four
// successive frames. The configuration is applied before the ad and payment hooks run, and
// StartupFinished comes before the scene switch.
engine::Routine FirstScene::ApplyConfigRoutine(std::string text) {
  co_await engine::NextFrame{};
  Hooks::Run(Hooks::ApplyConfig, "ApplyConfig", std::string_view(text));
  co_await engine::NextFrame{};
  Hooks::Run(Hooks::InitAds, "InitAds", text);
  co_await engine::NextFrame{};
  Hooks::Run(Hooks::InitPay, "InitPay", text);
  co_await engine::NextFrame{};
  Hooks::Run(Hooks::StartupFinished, "StartupFinished");
  if (SceneMgr* switcher = SceneMgr::Instance()) {
    switcher->LoadLevel(kNextScene);
  } else {
    engine::log::Error("FirstScene: no scene switcher; loading \"{}\" directly", kNextScene);
    engine::SceneManager::LoadSceneAsync(kNextScene);
  }
}
