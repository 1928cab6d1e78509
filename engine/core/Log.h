#pragma once
// Logging for the engine and the game. Messages go through spdlog; a message sent from a
// per-frame path is rate-limited by its call site, so a miss repeated every frame cannot flood the log.
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>

namespace engine::log {

// Sets the level ("debug", "info", "warn", "error", "off"); the default is "info", or $GAME_LOG_LEVEL.
void SetLevel(const char* level);

// Counts of messages written at each level since start, for tests that check a warning was given.
struct Counters {
  std::atomic<uint64_t> debug{0}, info{0}, warn{0}, error{0};
};
Counters& counters();

// One per call site: lets the first few messages through, then one in `every`.
class RateLimit {
 public:
  constexpr explicit RateLimit(uint32_t burst = 5, uint32_t every = 1000) : burst_(burst), every_(every) {}
  bool Allow() {
    const uint32_t n = count_.fetch_add(1, std::memory_order_relaxed);
    return n < burst_ || (n - burst_) % every_ == 0;
  }

 private:
  uint32_t burst_, every_;
  std::atomic<uint32_t> count_{0};
};

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  counters().debug.fetch_add(1, std::memory_order_relaxed);
  spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  counters().info.fetch_add(1, std::memory_order_relaxed);
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  counters().warn.fetch_add(1, std::memory_order_relaxed);
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  counters().error.fetch_add(1, std::memory_order_relaxed);
  spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace engine::log

// Rate-limited forms for paths that may run every frame.
#define ENGINE_LOG_LIMITED(level, ...)                          \
  do {                                                          \
    static ::engine::log::RateLimit engine_log_limit_{};        \
    if (engine_log_limit_.Allow()) ::engine::log::level(__VA_ARGS__); \
  } while (0)
#define LOG_DEBUG_LIMITED(...) ENGINE_LOG_LIMITED(Debug, __VA_ARGS__)
#define LOG_WARN_LIMITED(...) ENGINE_LOG_LIMITED(Warn, __VA_ARGS__)
#define LOG_ERROR_LIMITED(...) ENGINE_LOG_LIMITED(Error, __VA_ARGS__)
