#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
// From the block pools: a routine started in the middle of play (a wave's closing delay) takes a
// freed block, not the heap.
struct RoutineTask : PooledAllocation {
  RoutineId id = 0;
  const void* ownerKey = nullptr;
  std::shared_ptr<detail::Life> owner;  // null for a detached routine
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine: the one waiting
  uint64_t suspendedAtFrame = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};
}  // namespace detail

namespace {
using detail::RoutineTask;

std::vector<std::unique_ptr<RoutineTask>> g_tasks;
RoutineId g_nextId = 1;
int g_resumeDepth = 0;

void DestroyFrames(RoutineTask& t) {
  // Destroying the root releases the routines it awaits: they live in its frame.
  if (t.root) t.root.destroy();
  t.root = {};
  t.leaf = {};
}

bool Ready(const RoutineTask& t, bool fixedStep) {
  const auto& p = t.leaf.promise();
  using K = Routine::WaitKind;
  if (fixedStep) return p.wait == K::FixedStep;
  if (t.suspendedAtFrame >= Time::frameCount()) return false;  // waits begin on the next frame
  switch (p.wait) {
    case K::Frame: return true;
    case K::GameTime: return Time::time() >= p.until;
    case K::RealTime: return Time::unscaledTime() >= p.until;
    case K::Until: return !p.condition || p.condition();
    case K::Async: return !p.operation || p.operation->isDone();
    default: return false;
  }
}

void Step(RoutineTask& t) {
  t.running = true;
  ++g_resumeDepth;
  t.leaf.resume();
  --g_resumeDepth;
  t.running = false;
  if (t.stopRequested) t.done = true;
  if (t.done) DestroyFrames(t);
}

void Compact() {
  if (g_resumeDepth > 0) return;
  std::erase_if(g_tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->done; });
}

void ResumeWhere(bool fixedStep) {
  // Index loop: routines may start others; those wait for their first resume on a later pass.
  const size_t count = g_tasks.size();
  for (size_t i = 0; i < count && i < g_tasks.size(); ++i) {
    RoutineTask& t = *g_tasks[i];
    if (t.done || t.running) continue;
    if (t.owner && !t.owner->alive) { t.done = true; DestroyFrames(t); continue; }
    if (Ready(t, fixedStep)) Step(t);
  }
  Compact();
}
}  // namespace

// --- Routine ---

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  log::Error("routine ended by an exception");
  std::terminate();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.task) p.task->leaf = p.parent;
    return p.parent;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.parent = parent;
  cp.task = parent.promise().task;
  if (cp.task) cp.task->leaf = child;
  return child;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  p.wait = kind;
  p.until = until;
  p.condition = std::move(condition);
  p.operation = std::move(operation);
  if (p.task) {
    p.task->leaf = h;
    p.task->suspendedAtFrame = Time::frameCount();
  }
}
}  // namespace detail

using detail::WaitAwaiter;
using K = Routine::WaitKind;

WaitAwaiter operator co_await(NextFrame) { return {K::Frame, 0.0, {}, {}}; }
WaitAwaiter operator co_await(WaitForFixedUpdate) { return {K::FixedStep, 0.0, {}, {}}; }
WaitAwaiter operator co_await(WaitForSeconds w) { return {K::GameTime, Time::time() + w.seconds, {}, {}}; }
WaitAwaiter operator co_await(WaitForSecondsRealtime w) { return {K::RealTime, Time::unscaledTime() + w.seconds, {}, {}}; }
WaitAwaiter operator co_await(WaitUntil w) { return {K::Until, 0.0, std::move(w.condition), {}}; }
WaitAwaiter operator co_await(WaitWhile w) {
  auto c = std::move(w.condition);
  return {K::Until, 0.0, [c = std::move(c)] { return !c || !c(); }, {}};
}
WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return {K::Async, 0.0, {}, std::move(op)}; }

// --- Routines ---

RoutineId Routines::Start(Routine routine, const std::shared_ptr<detail::Life>& owner, const void* ownerKey) {
  if (!routine.valid()) return 0;
  auto task = std::make_unique<RoutineTask>();
  task->id = g_nextId++;
  task->ownerKey = ownerKey;
  task->owner = owner;
  task->root = routine.release();
  task->leaf = task->root;
  task->root.promise().task = task.get();
  RoutineTask& t = *task;
  g_tasks.push_back(std::move(task));
  Step(t);  // runs to its first wait
  const RoutineId id = t.id;
  Compact();
  return id;
}

void Routines::Stop(RoutineId id) {
  for (auto& t : g_tasks) {
    if (t->id != id || t->done) continue;
    if (t->running) { t->stopRequested = true; return; }
    t->done = true;
    DestroyFrames(*t);
  }
  Compact();
}

void Routines::StopAllOf(const void* ownerKey) {
  if (!ownerKey) return;
  for (auto& t : g_tasks) {
    if (t->ownerKey != ownerKey || t->done) continue;
    if (t->running) { t->stopRequested = true; continue; }
    t->done = true;
    DestroyFrames(*t);
  }
  Compact();
}

bool Routines::IsRunning(RoutineId id) {
  for (auto& t : g_tasks)
    if (t->id == id) return !t->done && !t->stopRequested;
  return false;
}

size_t Routines::RunningCount() {
  size_t n = 0;
  for (auto& t : g_tasks) n += (!t->done && !t->stopRequested) ? 1 : 0;
  return n;
}

void Routines::ResumeFrame() { ResumeWhere(false); }
void Routines::ResumeFixedStep() { ResumeWhere(true); }

void Routines::StopAll() {
  for (auto& t : g_tasks) {
    if (t->running) { t->stopRequested = true; continue; }
    t->done = true;
    DestroyFrames(*t);
  }
  Compact();
}

}  // namespace engine
