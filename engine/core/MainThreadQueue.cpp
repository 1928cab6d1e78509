/*
 * Posts append to `waiting` under the mutex; a drain swaps that batch into `running` and runs it
 * unlocked, so tasks may post without deadlock.
 */
#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> waiting;
  std::vector<std::function<void()>> running;  // kept to reuse its capacity
  bool draining = false;
};

// Never destroyed: worker threads may still post while the process shuts down.
Queue& TheQueue() {
  static Queue* q = new Queue;
  return *q;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
  if (!task) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.waiting.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    if (q.draining || q.waiting.empty()) return;  // a task calling Drain again does nothing
    q.draining = true;
    q.running.swap(q.waiting);
  }
  for (auto& task : q.running) {
    // An exception escaping here would leave `draining` set, and every later `Drain` would return
    // early.
    try {
      task();
    } catch (const std::exception& e) {
      log::Error("Main-thread task failed: {}", e.what());
    } catch (...) {
      log::Error("Main-thread task failed");
    }
  }
  // `draining` is still set, so no other drain can swap into `running` while its tasks are
  // destroyed.
  q.running.clear();
  std::lock_guard lock(q.mutex);
  q.draining = false;
}

size_t MainThreadQueue::Pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

void MainThreadQueue::Clear() {
  Queue& q = TheQueue();
  // Outlives the lock below, so a captured object whose destructor posts does not lock the mutex
  // twice.
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.waiting);
  }
}

}  // namespace engine
