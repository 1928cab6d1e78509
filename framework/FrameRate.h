#pragma once
// A frames-per-second readout: every `updateInterval` seconds of game time it writes the mean of
// the per-frame rates since the last refresh into its text, coloured by `textGradient` at
// rate x 0.017. Shown only when the profile's "show frame rate" setting is on; frames with a game
// step of 0 (time scale 0) are not counted.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "framework/BehaviourBase.h"

namespace engine { class Text; }

class FrameRate : public BehaviourBase {
  DECLARE_BEHAVIOUR(FrameRate)

 public:
  float updateInterval = 0.4f;
  std::string textFormat = "<b>FPS:</b> <color=#{0}>{1}</color>";
  engine::ColorGradient textGradient;
  engine::Text* TextUI = nullptr;

  void Start() override;
  void OnUpdate() override;

  int frameRate() const { return frameRate_; }
  const std::string& shownText() const { return shownText_; }
  bool shown() const { return shown_; }

 private:
  std::string shownText_;
  std::string line_;
  float timeLeft_ = 0.f;
  int frameRate_ = 0;
  float accumulated_ = 0.f;
  int frames_ = 0;
  bool shown_ = true;
};
