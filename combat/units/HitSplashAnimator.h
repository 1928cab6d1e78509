#pragma once
// The hit-splash animation of the effect pool's ring: firing its "Hit" trigger replays it (its
// particle system, when the object has one).
#include <string_view>

#include "engine/core/Component.h"

class HitSplashAnimator : public engine::Component {
 public:
  void SetTrigger(std::string_view trigger);
  int timesFired() const { return fired_; }

 private:
  int fired_ = 0;
};
