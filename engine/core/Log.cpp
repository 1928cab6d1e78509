/*
 * Sets spdlog's level and pattern once, on the first counters() call, which each logging helper
 * makes before it writes its message.
 */
#include "engine/core/Log.h"

#include <cstdlib>

namespace engine::log {
namespace {
struct Init {
  Init() {
    const char* env = std::getenv("GAME_LOG_LEVEL");
    SetLevel(env ? env : "info");
    spdlog::set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  }
};
}  // namespace

void SetLevel(const char* level) { spdlog::set_level(spdlog::level::from_str(level ? level : "info")); }

Counters& counters() {
  static Counters c;
  static Init init;
  return c;
}

}  // namespace engine::log
