#pragma once
// Work handed to the main thread by worker threads (HTTP completions, asynchronous loads).
// `Post` may be called from any thread; the main loop runs everything posted, in order, at the
// start of each frame.
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs what was posted before this call; work posted while it runs waits for the next frame.
  static void Drain();
  static size_t Pending();
};

}  // namespace engine
