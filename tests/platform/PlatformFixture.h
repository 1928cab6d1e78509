#pragma once
// A fresh platform layer for each test: a clean engine and bridge, a store in memory, the
// channel at 4 with the start-up unfinished, the shared channel objects emptied, the analytics
// sink cleared and the log captured.
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/ClientStaticConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "platform/AnalyticsSink.h"
#include "platform/ChannelConfig.h"
#include "platform/GoogleServices.h"
#include "platform/HykbContext.h"
#include "platform/TapTapAccount.h"
#include "platform/XiaomiSDK.h"

class PlatformTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::MainThreadQueue::Clear();
    engine::AndroidBridge::Reset();
    engine::Input::Reset();
    engine::SetStore(engine::MakeMemoryStore());
    ChannelConfig::Channel = 4;
    ChannelConfig::StartupFinished = false;
    TapTapAccount::Instance().Reset();
    XiaomiSDK::Instance().Reset();
    HykbContext::Instance().Reset();
    AnalyticsSink::Clear();
    GoogleServices::dependencyStatus = GoogleServices::kAvailable;
    GoogleServices::initializeMobileAds = nullptr;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
    spdlog::default_logger()->sinks().push_back(sink);
    previousLevel = spdlog::default_logger()->level();
    spdlog::default_logger()->set_level(spdlog::level::debug);
    sink->set_level(spdlog::level::debug);
  }
  void TearDown() override {
    engine::MainLoop::ResetForTests();
    engine::MainThreadQueue::Clear();
    engine::AndroidBridge::Reset();
    engine::Input::Reset();
    ChannelConfig::Channel = 4;
    ChannelConfig::StartupFinished = false;
    TapTapAccount::Instance().Reset();
    XiaomiSDK::Instance().Reset();
    HykbContext::Instance().Reset();
    AnalyticsSink::Clear();
    GoogleServices::initializeMobileAds = nullptr;
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    spdlog::default_logger()->set_level(previousLevel);
    engine::SetStore(nullptr);
  }

  // Runs frames; stops early once a quit is asked for. The frames run.
  int Frames(int n) {
    int ran = 0;
    for (; ran < n && !engine::MainLoop::quitRequested(); ++ran) {
      engine::Input::BeginFrame();
      engine::MainLoop::RunFrame(kFrame);
    }
    return ran;
  }
  bool Quit() const { return engine::MainLoop::quitRequested(); }
  // Runs `frames` frames of scripted input as the headless driver plays them (the script's frame
  // numbers are the engine's: the next frame is Time::frameCount() + 1).
  static void Play(const engine::InputScript& script, int frames) {
    engine::HeadlessDriver driver;
    driver.SetScript(&script);
    driver.Run(static_cast<uint64_t>(frames));
    engine::Input::BeginFrame();
  }
  // A press and release on the centre of `object`'s rect.
  static void TapOn(engine::InputScript& script, uint64_t frame, engine::Component& object) {
    script.Tap(frame, engine::RectTransform::Of(object.gameObject()).WorldRect().center());
  }

  // Every captured log line joined, one per line.
  std::string Log() const {
    std::string all;
    for (const std::string& line : sink->last_formatted()) all += line;
    return all;
  }
  bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
  spdlog::level::level_enum previousLevel = spdlog::level::info;
};
