/*
 * Runs queued jobs one at a time on a thread that sleeps until Run or the destructor wakes it.
 */
#include "engine/services/WorkerThread.h"

#include "engine/core/Log.h"

namespace engine {

// thread_ is the last member, so the mutex, queue and flag exist before Loop starts using them.
WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerThread::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerThread::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The lock is released by now, so a job may call Run; an exception leaving the thread function
    // would terminate the process.
    try {
      job();
    } catch (const std::exception& e) {
      log::Error("Background job failed: {}", e.what());
    } catch (...) {
      log::Error("Background job failed");
    }
  }
}

}  // namespace engine
