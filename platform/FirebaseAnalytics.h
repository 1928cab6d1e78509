#pragma once
// Firebase Analytics as the game logs to it: an event by name with at most one parameter, named
// after the event, holding its value. An SDK failure is logged and the event is lost; it never
// reaches the caller.
#include <map>
#include <string>
#include <string_view>

class FirebaseAnalytics {
 public:
  static void LogEvent(std::string_view name, std::string_view value) { LogEventValue(name, value); }
  // No parameter for an empty value; otherwise name → value.
  static void LogEventValue(std::string_view name, std::string_view value);
  // One parameter per entry, in the map's order; none without a map.
  static void LogEventParams(std::string_view name, const std::map<std::string, std::string>* parameters);
  // AnalyticsLog's implementation: the debug log, then Firebase.
  static void InstallAsAnalyticsLog();
};
