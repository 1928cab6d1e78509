#pragma once
// A transition effect on a graphic of the same object, driven by a factor from 0 (hidden) to 1
// (fully shown), typically tweened: a fade multiplies the alpha by the factor, a wipe shows the
// part of the rectangle the factor covers from one edge. At factor 0 the graphic takes no
// pointer hits, so a hidden page lets touches through.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UITransitionEffect final : public UIBehaviour {
 public:
  enum class Mode : uint8_t { Fade, WipeLeftToRight, WipeRightToLeft, WipeBottomToTop, WipeTopToBottom };

  float effectFactor() const { return factor_; }
  // Clamped to [0, 1].
  void SetEffectFactor(float f) { factor_ = math::Clamp01(f); }
  Mode mode() const { return mode_; }
  void SetMode(Mode m) { mode_ = m; }

  bool shown() const { return factor_ > 0.f; }
  // Alpha multiplier for the graphic.
  float AlphaFactor() const { return mode_ == Mode::Fade ? factor_ : 1.f; }
  // The visible part of `screenRect` for a wipe; false for a fade (nothing to clip).
  bool WipeClip(const Rect& screenRect, Rect& out) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  float factor_ = 1.f;
  Mode mode_ = Mode::Fade;
};

}  // namespace engine
