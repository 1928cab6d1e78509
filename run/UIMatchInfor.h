#pragma once
// The match information panel that runs the wave timer and its spawn schedule.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class UIMatchInfor : public engine::Component {
 public:
  static UIMatchInfor* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<UIMatchInfor>();
    return instance_.get();
  }

  // The countdown before play (seconds); play starts at 0.
  float GameWaitTime = 0.f;

  // Elapsed seconds of the wave timer, truncated.
  int GetCurrentTime() const { return engine::math::TruncToInt(elapsed_); }

 protected:
  float elapsed_ = 0.f;

 private:
  static inline engine::Ref<UIMatchInfor> instance_;
};
