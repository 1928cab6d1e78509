#pragma once
// A fresh ad layer for each test: the ad manager and its listener on their object (started by the
// first frame), the stand-in Pangle network on the bridge, the show facade with its clocks at
// zero, analytics and watched-reward counts recorded, and a configuration of the test's own.
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "ads/AdShowFacade.h"
#include "ads/StandInAdNetwork.h"
#include "data/ClientStaticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/KeyValueStore.h"
#include "platform/AnalyticsLog.h"

// The text the registry reads for the six Pangle wrappers, without keys or slot ids.
inline const std::string kSixPangleWrappers = R"({"EnableADReward": true,
  "CSJRewardADMgr": {}, "CSJFullscreenADMgr": {}, "CSJBannerADMgr": {},
  "CSJInterstitialADMgr": {}, "CSJNewInterstitialADMgr": {}, "CSJNativeADMgr": {}})";

class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::MainThreadQueue::Clear();
    engine::AndroidBridge::Reset();
    engine::SetStore(engine::MakeMemoryStore());
    watched = 0;
    events.clear();
    raised.clear();
    spdlog::default_logger()->sinks().push_back(sink);
    ADMgr::ResetRegistry();
    AdShowFacade::ResetForTests();
    AdShowFacade::Install();
    AdShowFacade::links().countRewardWatch = [this] { ++watched; };
    AnalyticsLog::Install([this](std::string_view name, std::string_view) { events.emplace_back(name); });
    ClientStaticConfig config;
    config.OrderADReward = {"CSJ"};
    config.OrderADBanner = {"CSJ"};
    config.OrderADFullScreen = {"CSJ"};
    config.OrderADInterstitial = {"CSJ"};
    config.OrderADNative = {"CSJ"};
    ClientStaticConfig::SetInstance(config);
    network = &StandInAdNetwork::Install(script);
  }
  void TearDown() override {
    StandInAdNetwork::Uninstall();
    engine::MainLoop::ResetForTests();
    engine::MainThreadQueue::Clear();
    engine::AndroidBridge::Reset();
    ADMgr::ResetRegistry();
    AdShowFacade::ResetForTests();
    AdShowService::Install(nullptr);
    AdShowFacade::links().countRewardWatch = nullptr;
    AnalyticsLog::Install(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    ADMgrListener::Clear();
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    engine::SetStore(nullptr);
  }

  // The manager and its listener, as the configuration scene has them, started.
  ADMgr& AddManager() {
    engine::GameObject& object = engine::GameObject::Create("ADMgr");
    ADMgr& manager = object.AddComponent<ADMgr>();
    object.AddComponent<ADMgrListener>();
    Frames(1);
    return manager;
  }
  // The manager built from `text` and every first load answered.
  ADMgr& Configured(const std::string& text = kSixPangleWrappers) {
    ADMgr& manager = AddManager();
    manager.InitSDK(text);
    Seconds(script.latencySeconds + 0.1);
    return manager;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(kFrame);
  }
  static void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame) + 2); }
  bool Logged(const std::string& text) const {
    for (const auto& line : sink->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t Calls(const std::string& method) const {
    return static_cast<size_t>(std::count(network->calls.begin(), network->calls.end(), method));
  }
  // Every event of the manager as "Kind:type:message", into `raised`.
  void Record(ADMgr& manager) {
    const auto add = [this](ADMgr::AdEvent& event, std::string kind) {
      event += ADMgr::AdEvent::DelegateType::Lambda(this, &event, [this, kind](AdSdkType type, std::string_view message) {
        raised.push_back(kind + ":" + std::to_string(static_cast<int>(type)) + ":" + std::string(message));
      });
    };
    add(manager.OnADLoadOk, "LoadOk");
    add(manager.OnADLoadFail, "LoadFail");
    add(manager.OnADShow, "Show");
    add(manager.OnADClose, "Close");
    add(manager.OnADComplete, "Complete");
    add(manager.OnADClicked, "Clicked");
    add(manager.OnADSkiped, "Skip");
  }
  bool Event(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }

  StandInAdNetwork::Script script{};
  StandInAdNetwork* network = nullptr;
  int watched = 0;
  std::vector<std::string> events;
  std::vector<std::string> raised;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
};
