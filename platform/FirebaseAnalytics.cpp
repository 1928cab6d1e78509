/*
 * Turns an event into a parameter list for the analytics sink and can install itself behind the
 * common analytics log.
 */
#include "platform/FirebaseAnalytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "platform/AnalyticsLog.h"
#include "platform/AnalyticsSink.h"

// The event name doubles as the parameter's key: "level" with "3" sends {level: 3}, while an empty
// value sends no parameters.
void FirebaseAnalytics::LogEventValue(std::string_view name, std::string_view value) {
  if (value.empty()) return LogEventParams(name, nullptr);
  const std::map<std::string, std::string> parameters{{std::string(name), std::string(value)}};
  LogEventParams(name, &parameters);
}

void FirebaseAnalytics::LogEventParams(std::string_view name, const std::map<std::string, std::string>* parameters) {
  // A standard exception ends here as a log line, so a failed event does not stop the caller.
  try {
    AnalyticsSink::Parameters list;
    if (parameters) list.assign(parameters->begin(), parameters->end());
    AnalyticsSink::LogFirebaseEvent(std::string(name), std::move(list));
  } catch (const std::exception& e) {
    engine::log::Error("###############LogEvent Exception Message:{} ", e.what());
  }
}

void FirebaseAnalytics::InstallAsAnalyticsLog() {
  AnalyticsLog::Install([](std::string_view name, std::string_view value) {
    engine::log::Debug("analytics event {} = {}", name, value);
    LogEvent(name, value);
  });
}
