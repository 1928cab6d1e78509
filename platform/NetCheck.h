#pragma once
// A small notice that blinks while the device has no network. It switches its own object off when
// made; while something switches it on, it shows the notice (blinking its background twice) and
// blocks touches under it for as long as there is no network, and hides it again once there is.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

class NetCheck : public engine::Component {
 public:
  static constexpr float kBlinkSeconds = 0.15f;
  static constexpr int kBlinkLoops = 4;

  // Whether the device has a network connection of any kind; empty: it has (the desktop).
  static inline std::function<bool()> reachable;

  engine::Ref<engine::CanvasGroup> m_Canvas;
  engine::Ref<engine::Graphic> m_Back;

  void Awake() override;
  void Update() override;
  bool offline() const { return offline_; }

 private:
  bool offline_ = false;
};
