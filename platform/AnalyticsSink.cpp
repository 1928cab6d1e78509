#include "platform/AnalyticsSink.h"

namespace {
struct SinkState {
  std::vector<AnalyticsSink::Event> events;
  std::string failNext;
};
SinkState& State() {
  static SinkState state;
  return state;
}
}  // namespace

void AnalyticsSink::LogFirebaseEvent(std::string name, Parameters parameters) {
  SinkState& state = State();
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

const std::vector<AnalyticsSink::Event>& AnalyticsSink::events() { return State().events; }

void AnalyticsSink::Clear() {
  State().events.clear();
  State().failNext.clear();
}

void AnalyticsSink::FailNextFirebaseLog(std::string what) { State().failNext = std::move(what); }
