/*
 * Gives engine tests a reset main loop, a way to step frames of a chosen length, and a component
 * that logs its lifecycle hooks. A test attaches Recorder components, drives frames through the
 * fixture and compares the journal with the expected order of hooks.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

// A fresh engine for each test: no scenes, clocks at zero.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::MainLoop::ResetForTests(); }
  void TearDown() override { engine::MainLoop::ResetForTests(); }
  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(seconds);
  }
};

// Records every hook call as "<name>.<hook>" into a shared journal.
struct Journal {
  // One list for the whole test program; the fixture does not empty it, so a test clears it before
  // comparing.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
};

class Recorder : public engine::Component {
 public:
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Awake() override { Journal::lines().push_back(tag + ".Awake"); }
  void OnEnable() override { Journal::lines().push_back(tag + ".OnEnable"); }
  void Start() override { Journal::lines().push_back(tag + ".Start"); }
  void Update() override { Journal::lines().push_back(tag + ".Update"); }
  void OnDisable() override { Journal::lines().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Journal::lines().push_back(tag + ".OnDestroy"); }
};
