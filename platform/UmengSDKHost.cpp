/*
 * Records Umeng's start-up, events and level reports through AnalyticsSink. Awake makes the new
 * host current and runs the start-up, after which Ready is true; the public reports test Ready and
 * are dropped without it.
 */
#include "platform/UmengSDKHost.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/AnalyticsLog.h"
#include "platform/AnalyticsSink.h"
#include "platform/ServiceSettings.h"

UmengSDKHost::UmengSDKHost() : appKey(ServiceSettings::UmengAppKey()) {}

void UmengSDKHost::Awake() {
  // Ready looks at the current host's own flag, so it turns true only once Run below has set it.
  ins_ = this;
  Run();
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void UmengSDKHost::Start() {
  // Taken again, so the host whose Start runs last ends up current.
  ins_ = this;
  AnalyticsLog::LogEvent("scene_Splash", "");
}

void UmengSDKHost::Run() {
  if (hasRun_) return;
  hasRun_ = true;
  AnalyticsSink::RecordCall(fmt::format("Umeng.Init {} App_Android", appKey));
  AnalyticsSink::RecordCall("Umeng.SetLogEnabled false");
}

void UmengSDKHost::Event(std::string_view name, std::string_view label) {
  if (!Ready()) return;
  // An empty label sends the event without parameters rather than with an empty "label".
  if (label.empty()) return Event(name);
  AnalyticsSink::LogUmengEvent(std::string(name), {{"label", std::string(label)}});
}

void UmengSDKHost::Event(std::string_view name) {
  if (Ready()) AnalyticsSink::LogUmengEvent(std::string(name), {});
}

// The call's name becomes part of the record: StartLevel("3") gives "Umeng.StartLevel 3". An empty
// level records nothing.
void UmengSDKHost::Level(const char* call, std::string_view level) {
  if (Ready() && !level.empty()) AnalyticsSink::RecordCall(fmt::format("Umeng.{} {}", call, level));
}

void UmengSDKHost::StartLevel(std::string_view level) { Level("StartLevel", level); }
void UmengSDKHost::FinishLevel(std::string_view level) { Level("FinishLevel", level); }
void UmengSDKHost::FailLevel(std::string_view level) { Level("FailLevel", level); }

void UmengSDKHost::UseItem(std::string_view item, int32_t amount, double price) {
  if (Ready()) AnalyticsSink::RecordCall(fmt::format("Umeng.Use {} {} {}", item, amount, price));
}

// Has no Ready test of its own; each caller makes it first.
void UmengSDKHost::SetPlayerLevel(int32_t level) {
  AnalyticsSink::RecordCall(fmt::format("Umeng.SetPlayerLevel {}", level));
}

void UmengSDKHost::SetUserLevel(int32_t level) {
  if (!Ready()) return;
  SetPlayerLevel(level);
  UseItem("测试道具", 1, 1.0);
}

// Differs from RecordCdKeyMulti only in the level recorded, 100 against 101.
void UmengSDKHost::RecordCdKeyFirst() {
  if (Ready()) SetPlayerLevel(100);
}

void UmengSDKHost::RecordCdKeyMulti() {
  if (Ready()) SetPlayerLevel(101);
}
