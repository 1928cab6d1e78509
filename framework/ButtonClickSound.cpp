/*
 * Subscribes to the neighbouring button once, in Awake, and looks up the sound player at each
 * click, so a click without a player is silent.
 */
#include "framework/ButtonClickSound.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

void ButtonClickSound::Awake() {
  button_ = GetComponent<engine::Button>();
  if (!button_) {
    engine::log::Warn("ButtonClickSound on '{}' has no button beside it", gameObject().name());
    return;
  }
  button_->onClick() += engine::Event<>::DelegateType::Bind<&ButtonClickSound::OnClick>(this);
}

void ButtonClickSound::OnClick() {
  if (UISFX* sfx = UISFX::Instance()) sfx->PlayrAudio(iSFXType);
}
