#pragma once
// Put beside a button: each click plays the interface sound of its kind (UISFX).
#include "engine/core/Component.h"
#include "framework/UISFX.h"

namespace engine { class Button; }

class ButtonClickSound : public engine::Component {
 public:
  ButtonSfxType iSFXType = ButtonSfxType::Click;

  ButtonClickSound() = default;
  explicit ButtonClickSound(ButtonSfxType kind) : iSFXType(kind) {}

  // Finds the button on the same object and listens to its clicks.
  void Awake() override;

 private:
  void OnClick();
  engine::Button* button_ = nullptr;
};
