/*
 * Turns the wipe factor into a clip rectangle and keeps the effect registered with its
 * RectTransform from Awake to OnDestroy.
 */
#include "engine/ui/UITransitionEffect.h"

namespace engine {

bool UITransitionEffect::WipeClip(const Rect& r, Rect& out) const {
  out = r;
  switch (mode_) {
    case Mode::Fade: return false;
    case Mode::WipeLeftToRight: out.width = r.width * factor_; break;
    case Mode::WipeRightToLeft:
      out.width = r.width * factor_;
      // Needs the width just set, so the right edge stays put: x 100, width 200 and factor 0.25
      // give width 50 at x 250.
      out.x = r.xMax() - out.width;
      break;
    case Mode::WipeBottomToTop: out.height = r.height * factor_; break;
    case Mode::WipeTopToBottom:
      out.height = r.height * factor_;
      out.y = r.yMax() - out.height;
      break;
  }
  return true;
}

void UITransitionEffect::Awake() { rectTransform().RegisterTransitionEffect(this); }

void UITransitionEffect::OnDestroy() {
  // Another effect may have registered since, so the slot is cleared only while it still holds
  // this one.
  if (RectTransform* rt = liveRectTransform(); rt && rt->transitionEffect() == this) rt->RegisterTransitionEffect(nullptr);
}

}  // namespace engine
