#include "engine/core/MainLoop.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

int MainLoop::maxFixedStepsPerFrame = 8;

namespace {
struct HookEntry {
  MainLoop::HookId id;  // 0 once removed during a walk; the entry goes when the walk ends
  MainLoop::Hook hook;
};
std::array<std::vector<HookEntry>, static_cast<size_t>(LoopPhase::Count)> g_hooks;
// Hooks added while a walk runs wait here, so the walked list never reallocates under the hook
// that is running.
std::vector<std::pair<LoopPhase, HookEntry>> g_added;
MainLoop::HookId g_nextHook = 1;
int g_walking = 0;
bool g_removedWhileWalking = false;

void SettleAfterWalk() {
  if (g_removedWhileWalking) {
    for (auto& list : g_hooks) std::erase_if(list, [](const HookEntry& e) { return e.id == 0; });
    g_removedWhileWalking = false;
  }
  for (auto& [phase, entry] : g_added) g_hooks[static_cast<size_t>(phase)].push_back(std::move(entry));
  g_added.clear();
}

void RunHooks(LoopPhase phase) {
  auto& list = g_hooks[static_cast<size_t>(phase)];
  ++g_walking;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id != 0) list[i].hook();
  if (--g_walking == 0) SettleAfterWalk();
}
}  // namespace

MainLoop::HookId MainLoop::AddHook(LoopPhase phase, Hook hook) {
  const HookId id = g_nextHook++;
  if (g_walking > 0)
    g_added.emplace_back(phase, HookEntry{id, std::move(hook)});
  else
    g_hooks[static_cast<size_t>(phase)].push_back({id, std::move(hook)});
  return id;
}

void MainLoop::RemoveHook(HookId id) {
  if (id == 0) return;
  std::erase_if(g_added, [id](const auto& added) { return added.second.id == id; });
  if (g_walking == 0) {
    for (auto& list : g_hooks) std::erase_if(list, [id](const HookEntry& e) { return e.id == id; });
    return;
  }
  // A hook may remove itself or another while the walk runs: the running one must not be destroyed
  // under itself, and the ones after it must not shift a place and miss this frame.
  for (auto& list : g_hooks)
    for (auto& e : list)
      if (e.id == id) {
        e.id = 0;
        g_removedWhileWalking = true;
      }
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
