#include "engine/core/MainLoop.h"

#include <algorithm>
#include <array>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

int MainLoop::maxFixedStepsPerFrame = 8;

namespace {
struct HookEntry {
  MainLoop::HookId id;
  MainLoop::Hook hook;
};
std::array<std::vector<HookEntry>, static_cast<size_t>(LoopPhase::Count)> g_hooks;
MainLoop::HookId g_nextHook = 1;

void RunHooks(LoopPhase phase) {
  auto& list = g_hooks[static_cast<size_t>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i].hook();
}
}  // namespace

MainLoop::HookId MainLoop::AddHook(LoopPhase phase, Hook hook) {
  const HookId id = g_nextHook++;
  g_hooks[static_cast<size_t>(phase)].push_back({id, std::move(hook)});
  return id;
}

void MainLoop::RemoveHook(HookId id) {
  for (auto& list : g_hooks) std::erase_if(list, [id](const HookEntry& e) { return e.id == id; });
}

void MainLoop::RunFrame(double realSeconds) {
  auto& t = Time::state();
  const float dt = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(t.maximumDeltaTime)));
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;

  MainThreadQueue::Drain();
  RunHooks(LoopPhase::FrameBegin);

  SceneManager::RunStarts();
  // Fixed steps catch up with game time; past the cap the rest is dropped, so a slow machine
  // slows the game instead of falling ever further behind.
  int steps = 0;
  const float frameDelta = t.deltaTime;
  while (t.fixedTime + t.fixedDeltaTime <= t.time) {
    if (steps++ == maxFixedStepsPerFrame) {
      t.fixedTime = t.time;
      break;
    }
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    SceneManager::RunFixedUpdate();
    RunHooks(LoopPhase::FixedStep);
    Routines::ResumeFixedStep();
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
  }

  SceneManager::RunStarts();
  RunHooks(LoopPhase::PreUpdate);
  SceneManager::RunUpdate();
  Routines::ResumeFrame();
  SceneManager::RunLateUpdate();
  RunHooks(LoopPhase::PostLateUpdate);
  SceneManager::RunGUI();
  SceneManager::EndOfFrame();
  RunHooks(LoopPhase::Render);
  RunHooks(LoopPhase::FrameEnd);
}

void MainLoop::ResetForTests() {
  Routines::StopAll();
  SceneManager::Shutdown();
  MainThreadQueue::Drain();
  Time::Reset();
  quitRequested_ = false;
}

void HeadlessDriver::Frame() {
  Input::BeginFrame();
  if (script_) script_->Apply(Time::frameCount() + 1);
  MainLoop::RunFrame(frameSeconds_);
}

uint64_t HeadlessDriver::Run(uint64_t frames) {
  uint64_t n = 0;
  for (; n < frames && !MainLoop::quitRequested(); ++n) Frame();
  return n;
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
  for (uint64_t n = 0; n < maxFrames && !MainLoop::quitRequested(); ++n) {
    if (done()) return true;
    Frame();
  }
  return done();
}

}  // namespace engine
