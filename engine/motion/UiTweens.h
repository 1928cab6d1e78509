#pragma once
// Tweens of UI values: a canvas group's alpha and a rect transform's anchored position. Written
// over the UI's member names (alpha()/SetAlpha(float), anchoredPosition()/SetAnchoredPosition(Vec2))
// so that this module needs nothing of the UI module; the UI object is the tween's target, so
// Tweens::Kill(&group) stops it and the tween dies with the object.
#include "engine/motion/Tween.h"

namespace engine {

template <typename Group>
Tween TweenAlpha(Group& group, float alpha, float duration) {
  Group* g = &group;
  return Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration, g);
}

template <typename RectT>
Tween TweenAnchorPos(RectT& rect, Vec2 to, float duration) {
  RectT* r = &rect;
  return Tweens::To([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration, r);
}

template <typename RectT>
Tween TweenAnchorPosX(RectT& rect, float x, float duration) {
  RectT* r = &rect;
  return Tweens::To([r] { return r->anchoredPosition().x; },
                    [r](float v) { r->SetAnchoredPosition({v, r->anchoredPosition().y}); }, x, duration, r);
}

template <typename RectT>
Tween TweenAnchorPosY(RectT& rect, float y, float duration) {
  RectT* r = &rect;
  return Tweens::To([r] { return r->anchoredPosition().y; },
                    [r](float v) { r->SetAnchoredPosition({r->anchoredPosition().x, v}); }, y, duration, r);
}

}  // namespace engine
