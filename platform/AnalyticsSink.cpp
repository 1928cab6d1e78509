/*
 * Collects analytics traffic in one process-wide state created on first use. Events of the three
 * services share a list, which keeps their order relative to each other; other SDK calls go to a
 * second list.
 */
#include "platform/AnalyticsSink.h"

namespace {
struct SinkState {
  std::vector<AnalyticsSink::Event> events;
  std::vector<std::string> calls;
  std::string failNext;
};
SinkState& State() {
  static SinkState state;
  return state;
}
}  // namespace

void AnalyticsSink::LogFirebaseEvent(std::string name, Parameters parameters) {
  SinkState& state = State();
  // The text is moved out and cleared before the throw, so one log fails and the next works. The
  // failed event is not recorded.
  if (!state.failNext.empty()) {
    const std::string what = std::move(state.failNext);
    state.failNext.clear();
    throw std::runtime_error(what);
  }
  state.events.push_back({Service::Firebase, std::move(name), std::move(parameters)});
}

void AnalyticsSink::LogTalkingDataEvent(std::string name, Parameters parameters) {
  State().events.push_back({Service::TalkingData, std::move(name), std::move(parameters)});
}

void AnalyticsSink::LogUmengEvent(std::string name, Parameters parameters) {
  State().events.push_back({Service::Umeng, std::move(name), std::move(parameters)});
}

void AnalyticsSink::RecordCall(std::string call) { State().calls.push_back(std::move(call)); }

// A reference to the live list: later logs and Clear change what the caller sees.
const std::vector<AnalyticsSink::Event>& AnalyticsSink::events() { return State().events; }

const std::vector<std::string>& AnalyticsSink::calls() { return State().calls; }

void AnalyticsSink::Clear() {
  State().events.clear();
  State().calls.clear();
  // Also drops a scripted failure that has not fired yet.
  State().failNext.clear();
}

void AnalyticsSink::FailNextFirebaseLog(std::string what) { State().failNext = std::move(what); }
