#pragma once
// Completions of background work (HTTP, asset loads) handed to the main thread. Any thread may
// `Post`; the main loop calls `Drain` once per frame on the main thread. A task posted while
// `Drain` runs waits for the next frame, so a task that posts again cannot stall a frame.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> task);
  // Runs every task posted before this call, in posting order. Allocates nothing once warm.
  static void Drain();
  // Tasks waiting for the next `Drain`.
  static size_t Pending();
  // Drops waiting tasks without running them (tests that start from a clean engine).
  static void Clear();
};

}  // namespace engine
