#pragma once
// The analytics SDKs of this build: one sink that records every Firebase and TalkingData event
// the game logs, with its name and parameters, in order. The channel dispatcher reports here, and
// so do the analytics hosts. Tests read and clear it, and can make the next Firebase log throw as
// the SDK does.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class AnalyticsSink {
 public:
  enum class Service { Firebase, TalkingData };
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  struct Event {
    Service service;
    std::string name;
    Parameters parameters;
    bool operator==(const Event&) const = default;
  };

  // Firebase Analytics' event log; throws std::runtime_error when a failure was scripted.
  static void LogFirebaseEvent(std::string name, Parameters parameters);
  // TalkingData's event operation.
  static void LogTalkingDataEvent(std::string name, Parameters parameters);

  static const std::vector<Event>& events();
  static void Clear();
  // The next Firebase log throws with this text (once); empty: none.
  static void FailNextFirebaseLog(std::string what);
};
