#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_posted;
std::vector<std::function<void()>> g_running;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_posted.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(g_mutex);
    if (g_posted.empty()) return;
    g_running.swap(g_posted);
  }
  for (auto& work : g_running) work();
  g_running.clear();
}

size_t MainThreadQueue::Pending() {
  std::lock_guard lock(g_mutex);
  return g_posted.size();
}

}  // namespace engine
