#pragma once
// The one entry for logging an analytics event by name and value. The platform module installs the
// analytics hosts at start-up; until then events are only written to the debug log.
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

class AnalyticsLog {
 public:
  using Implementation = std::function<void(std::string_view name, std::string_view value)>;

  static void LogEvent(std::string_view name, std::string_view value) {
    if (implementation()) implementation()(name, value);
    else engine::log::Debug("analytics event {} = {}", name, value);
  }
  static void Install(Implementation impl) { implementation() = std::move(impl); }
  static bool Installed() { return static_cast<bool>(implementation()); }

 private:
  static Implementation& implementation() {
    static Implementation impl;
    return impl;
  }
};
