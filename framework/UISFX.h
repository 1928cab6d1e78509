#pragma once
// Interface sounds on one sound source, each at a pitch of 1 plus a uniform value in
// [-0.1, 0.1]: a click or a close restarts the source with its clip (cutting off the last click or
// close); any other clip plays once on top of what the source plays.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/SingletonUI.h"

enum class ButtonSfxType : int { Click, Close, Other };

class UISFX : public SingletonUI<UISFX> {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  engine::AudioSource* audioSource = nullptr;
  Clip click;
  Clip close;

  // Instance(): the cached one, searched in the loaded scenes when the cache is empty or gone.

  void Awake() override;
  // `clip` is played by Other only.
  void PlayrAudio(ButtonSfxType kind, const Clip& clip = nullptr);
};
