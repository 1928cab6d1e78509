#pragma once
// The analytics SDKs of this build: one sink that records every Firebase, TalkingData and Umeng
// event the game logs, with its name and parameters, in order, and every other call the hosts
// make of the SDKs (start-up, profiles, levels, pause and resume) as one line of text. The
// channel dispatcher reports here, and so do the analytics hosts. Tests read and clear it, and can
// make the next Firebase log throw as the SDK does.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class AnalyticsSink {
 public:
  enum class Service { Firebase, TalkingData, Umeng };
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

  // Umeng's event operations.
  static void LogUmengEvent(std::string name, Parameters parameters);
  // Any other SDK call, as "Service.Call arguments".
  static void RecordCall(std::string call);

  static const std::vector<Event>& events();
  static const std::vector<std::string>& calls();
  static void Clear();
  // The next Firebase log throws with this text (once); empty: none.
  static void FailNextFirebaseLog(std::string what);
};
