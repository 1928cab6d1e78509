#include "engine/services/AndroidJavaProxy.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Posted again until a later frame's drain, as the bridge's messages are.
struct UiTask {
  std::shared_ptr<std::function<void()>> action;
  uint64_t postedInFrame;
  void operator()() const {
    if (Time::frameCount() <= postedInFrame) {
      MainThreadQueue::Post(UiTask{action, postedInFrame});
      return;
    }
    if (*action) (*action)();
  }
};
}  // namespace

void RunOnUiThread(std::function<void()> action) {
  if (!action) return;
  MainThreadQueue::Post(UiTask{std::make_shared<std::function<void()>>(std::move(action)), Time::frameCount()});
}

}  // namespace engine
