/*
 * Each test starts and ends with the main loop, tweens and timers reset, and drives them by
 * stepping frames by hand.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"

// A fresh engine, no tweens or timers, frames of 1/60 s (or as given).
class MotionTest : public ::testing::Test {
 protected:
  // Some tests also call Reset between the cases of a loop, so that one case leaves nothing
  // running for the next.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::MainLoop::ResetForTests();
    engine::Tweens::ResetForTests();
    engine::Timers::ResetForTests();
  }
  static void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(seconds);
  }
  static engine::Transform& NewTransform(const char* name = "object") {
    return engine::GameObject::Create(name).transform();
  }
};
