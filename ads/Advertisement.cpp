#include "ads/Advertisement.h"

#include <utility>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/services/KeyValueStore.h"

namespace {
// The callbacks waiting for the end of the frame, run by one hook installed at the first use.
std::vector<std::function<void()>>& Waiting() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}
}  // namespace

bool Advertisement::ForeverNOAD() { return engine::Store().GetInt(kForeverNoAdKey, 0) == 1; }

void Advertisement::PlayAD(std::function<void()> callback) {
  if (NOAD || ForeverNOAD() || !callback) return;
  static const engine::MainLoop::HookId hook = engine::MainLoop::AddHook(engine::LoopPhase::FrameEnd, [] {
    if (Waiting().empty()) return;
    std::vector<std::function<void()>> due;
    due.swap(Waiting());
    for (const auto& run : due) run();
  });
  (void)hook;
  Waiting().push_back(std::move(callback));
}
