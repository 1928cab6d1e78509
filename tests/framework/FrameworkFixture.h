/*
 * Shared helpers for framework tests: a fixture that resets the engine on both sides of each test,
 * a log recorder and a temporary asset folder. The last two work by scope: they change global
 * state when constructed and undo it when destroyed, so they are held as locals or members.
 */
#pragma once
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/MainLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Assets.h"

// A fresh engine for each test: no scenes, no build list, clocks at zero.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainLoop::ResetForTests();
    engine::SceneManager::ClearBuildList();
  }
  void TearDown() override {
    engine::MainLoop::ResetForTests();
    engine::SceneManager::ClearBuildList();
  }
  static void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(seconds);
  }
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The ring keeps the last 256 lines; older ones drop out, and neither Contains nor Lines sees
  // them.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Removes just this object's sink, so captures may overlap.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  bool Contains(const std::string& text) const {
    for (const auto& line : sink_->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t Lines() const { return sink_->last_formatted().size(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// A private asset root for one test, removed afterwards.
class TempAssets {
 public:
  TempAssets() {
    // The process id keeps test processes running at the same time apart, and the counter does the
    // same for instances within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("framework_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(root_);
    engine::Assets::SetRoot(root_.string());
  }
  ~TempAssets() {
    engine::Assets::SetRoot("");
    std::error_code ec;
    // The error_code overload does not throw for a file that cannot be removed, which matters in a
    // destructor.
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when Write
    // returns.
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
};
