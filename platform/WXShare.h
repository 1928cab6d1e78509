#pragma once
// The share button of the revive offer. This target keeps no revive action (Init drops it), so a
// click revives nobody; it is not placed in the game.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

class WXShare : public engine::Component {
 public:
  std::function<void()> onShared;

  // The revives obtained by sharing in the run and the action that revives by a share: not kept.
  void Init(int32_t, const std::function<void()>&) {}
  void OnClickShare();
};
