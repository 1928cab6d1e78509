#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#if defined(__SANITIZE_ADDRESS__)
#define ROUTINE_FRAME_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROUTINE_FRAME_ASAN 1
#endif
#endif
#if defined(ROUTINE_FRAME_ASAN)
#include <sanitizer/asan_interface.h>
#define FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FRAME_POISON(p, n) ((void)(p), (void)(n))
#define FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
// Routine frames by size class (64-byte steps). A freed frame goes on its class's list and is
// handed to the next routine of that class; frames are kept for the life of the program. Routines
// run on the main thread only. Under AddressSanitizer a kept frame is poisoned (all but its link
// to the next kept one) until reused.
class FramePool {
 public:
  static constexpr size_t kStep = 64;
  // Lists for frames up to 4 KB from the start; a bigger class adds its list on its first frame.
  static constexpr size_t kClassesAhead = 64;

  FramePool() : free_(kClassesAhead, nullptr) {}

  void* Take(size_t size) {
    const size_t index = ClassOf(size);
    if (index < free_.size() && free_[index] != nullptr) {
      Kept* frame = free_[index];
      FRAME_UNPOISON(frame + 1, SizeOf(index) - sizeof(Kept));
      free_[index] = frame->next;
      ++inUse_;
      return frame;
    }
    if (index >= free_.size()) free_.resize(index + 1, nullptr);  // before the frame: nothing to undo
    void* frame = ::operator new(SizeOf(index));
    ++made_;
    ++inUse_;
    return frame;
  }

  void Give(void* frame, size_t size) noexcept {
    if (frame == nullptr) return;
    const size_t index = ClassOf(size);  // Take sized the list for this class
    auto* kept = static_cast<Kept*>(frame);
    kept->next = free_[index];
    free_[index] = kept;
    --inUse_;
    // The link stays readable: the leak checker follows it to the frames kept behind this one.
    FRAME_POISON(kept + 1, SizeOf(index) - sizeof(Kept));
  }

  size_t made() const { return made_; }
  size_t inUse() const { return inUse_; }

 private:
  struct Kept {
    Kept* next;
  };
  static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
  static size_t SizeOf(size_t index) { return (index + 1) * kStep; }

  std::vector<Kept*> free_;
  size_t made_ = 0;
  size_t inUse_ = 0;
};

// Never destroyed: a routine ended during static destruction still finds its pool.
FramePool& Frames() {
  static FramePool* pool = new FramePool;
  return *pool;
}
}  // namespace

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

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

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

size_t Routines::FramesMade() { return Frames().made(); }
size_t Routines::FramesInUse() { return Frames().inUse(); }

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
