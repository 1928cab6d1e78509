/*
 * Scrolls by moving the content's anchored position inside a view, and keeps scrollbars and
 * listeners in step with it. The decisions rest on two boxes in the view's local space,
 * viewBounds_ and contentBounds_, which UpdateBounds must refresh after anything moves or resizes.
 * Drags, the wheel, scrollbars and the normalised setters move the content at once. LateUpdate
 * then applies spring and inertia, derives velocity while dragging and compares with the previous
 * frame's state to decide whether to notify. SetLayoutHorizontal makes room for scrollbars in the
 * viewport, and LateUpdate asks for a new layout when its outcome no longer holds.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor avoids dividing by zero when the elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame does not
  // blow the spring up.
  const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step went past the target. The value then snaps to it and the velocity becomes
  // 0; this divides by dt, so callers must pass dt above zero, as LateUpdate does.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}

}  // namespace

// Copies the settings but not the links to content, viewport and scrollbars, which start out empty
// in the copy. Velocity, drag state and bounds start at their defaults too.
ScrollRectBase::ScrollRectBase(const ScrollRectBase& other)
    : UIBehaviour(other),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      hVisibility_(other.hVisibility_),
      vVisibility_(other.vVisibility_),
      hSpacing_(other.hSpacing_),
      vSpacing_(other.vSpacing_),
      onValueChanged_(other.onValueChanged_) {}

// Grows ever more slowly with the pull and stays below viewSize, keeping the sign of `over`. A
// pull of 100 on a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRectBase::RubberDelta(float over, float viewSize) {
  if (viewSize == 0.f) return 0.f;
  return (1.f - 1.f / (std::fabs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0.f ? -1.f : 1.f);
}

RectTransform& ScrollRectBase::viewRect() {
  if (RectTransform* v = viewport_.get()) return *v;
  return rectTransform();
}

void ScrollRectBase::SetViewport(RectTransform* v) {
  viewport_ = v;
  LayoutRebuilder::MarkDirty();
}

// Removal builds its delegate from the same method and object as the addition did. Additions and
// removals must stay paired, or one bar movement would scroll more than once.
void ScrollRectBase::Listen(Scrollbar* bar, int axis, bool on) {
  if (!bar) return;
  auto d = axis == 0 ? Delegate<float>::Bind<&ScrollRectBase::OnHorizontalBar>(this)
                     : Delegate<float>::Bind<&ScrollRectBase::OnVerticalBar>(this);
  if (on) bar->onValueChanged().Add(d);
  else bar->onValueChanged().Remove(d);
}

void ScrollRectBase::SetHorizontalScrollbar(Scrollbar* s) {
  // The old bar is let go before the reference is overwritten. While inactive nothing is
  // registered, and OnEnable registers whichever bar is set by then.
  if (isActiveAndEnabled()) Listen(hBar_.get(), 0, false);
  hBar_ = s;
  if (isActiveAndEnabled()) Listen(s, 0, true);
  LayoutRebuilder::MarkDirty();
}

void ScrollRectBase::SetVerticalScrollbar(Scrollbar* s) {
  if (isActiveAndEnabled()) Listen(vBar_.get(), 1, false);
  vBar_ = s;
  if (isActiveAndEnabled()) Listen(s, 1, true);
  LayoutRebuilder::MarkDirty();
}

void ScrollRectBase::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
  hVisibility_ = v;
  LayoutRebuilder::MarkDirty();
}
void ScrollRectBase::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
  vVisibility_ = v;
  LayoutRebuilder::MarkDirty();
}
void ScrollRectBase::SetHorizontalScrollbarSpacing(float s) {
  hSpacing_ = s;
  LayoutRebuilder::MarkDirty();
}
void ScrollRectBase::SetVerticalScrollbarSpacing(float s) {
  vSpacing_ = s;
  LayoutRebuilder::MarkDirty();
}

void ScrollRectBase::OnEnable() {
  Listen(hBar_.get(), 0, true);
  Listen(vBar_.get(), 1, true);
  LayoutRebuilder::MarkDirty();
}

void ScrollRectBase::OnDisable() {
  Listen(hBar_.get(), 0, false);
  Listen(vBar_.get(), 1, false);
  dragging_ = false;
  scrolling_ = false;
  // Makes the first LateUpdate after enabling again update the scrollbars and notify, even if
  // nothing moved.
  hasPrev_ = false;
  velocity_ = {};
  LayoutRebuilder::MarkDirty();
}

ScrollRectBase::Bounds ScrollRectBase::ContentBoundsInView() {
  RectTransform* c = content_.get();
  if (!c) return {};
  Vec2 corners[4];
  c->GetWorldCorners(corners);
  const Transform& view = viewRect().transform();
  Bounds b;
  // Starts from a real corner, since starting from zero would stretch the box to the view's
  // origin. Taking the extremes of all four corners also covers rotated content.
  b.min = b.max = view.InverseTransformPoint(corners[0]);
  for (int i = 1; i < 4; ++i) {
    const Vec2 p = view.InverseTransformPoint(corners[i]);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Recomputes both boxes from the current transforms. Without content the content box is zero.
void ScrollRectBase::UpdateBounds() {
  const Rect vr = viewRect().rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  RectTransform* c = content_.get();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  const Bounds raw = ContentBoundsInView();
  Vec2 size = raw.size();
  Vec2 centre = (raw.min + raw.max) * 0.5f;
  const Vec2 pivot = c->pivot();
  // For a view 400 wide, content 300 wide and pivot 0, the excess is 100. The centre moves right
  // by 50, so the left edge stays put and the box grows to the right.
  const Vec2 excess = viewBounds_.size() - size;
  // Content smaller than the view grows to the view's size, away from its pivot.
  if (excess.x > 0.f) {
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size().x;
  }
  if (excess.y > 0.f) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size().y;
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that closes any gap between view edge and content edge once the content
// has moved by `delta`; zero means no gap. For a view from 0 to 100 and content that would span 5
// to 205, offset.x is -5. UpdateBounds makes the content at least as large as the view, so beyond
// rounding there is a gap on one side at most. Gaps up to 0.001 are ignored.
Vec2 ScrollRectBase::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Vec2 min = contentBounds_.min, max = contentBounds_.max;
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    const float maxOffset = viewBounds_.max.x - max.x;
    const float minOffset = viewBounds_.min.x - min.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    const float maxOffset = viewBounds_.max.y - max.y;
    const float minOffset = viewBounds_.min.y - min.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRectBase::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Vec2 now = c->anchoredPosition();
  // A locked axis keeps its present position, whatever the caller worked out for it.
  if (!horizontal_) p.x = now.x;
  if (!vertical_) p.y = now.y;
  if (p == now) return;
  c->SetAnchoredPosition(p);
  // Later CalculateOffset calls measure from contentBounds_, so it has to follow the move.
  UpdateBounds();
}

void ScrollRectBase::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRectBase::BeginDrag(PointerEventData& e) {
  RectTransform* c = content_.get();
  if (!isActiveAndEnabled() || !c) return;
  UpdateBounds();
  // Drag places the content relative to this starting pair instead of adding up small steps, so
  // errors do not build up and the content returns when the pointer does.
  pointerStartLocal_ = viewRect().ScreenToLocal(e.position);
  contentStartPosition_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRectBase::EndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRectBase::Drag(PointerEventData& e) {
  RectTransform* c = content_.get();
  if (!dragging_ || !isActiveAndEnabled() || !c) return;
  const Vec2 local = viewRect().ScreenToLocal(e.position);
  UpdateBounds();
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // contentBounds_ describes the content where it is now, so the delta is the wanted position
  // minus the current one.
  const Vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    // Adding the offset put the content exactly on the edge; this lets part of the pull show
    // again. Pulled 100 past the left edge of a view 200 wide, the offset is -100 and the content
    // ends about 43 past the edge.
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRectBase::OnScroll(PointerEventData& e) {
  RectTransform* c = content_.get();
  if (!isActiveAndEnabled() || !c) return;
  // Pending layout changes are applied first, so the bounds below use current sizes.
  if (LayoutRebuilder::dirty()) Canvas::ForceUpdateCanvases();
  UpdateBounds();
  Vec2 delta = e.scrollDelta;
  // Wheel up is a negative move of the view, so the content goes the other way.
  delta.y = -delta.y;
  if (vertical_ && !horizontal_) {
    // A view that scrolls on one axis takes whichever wheel component is larger, so a sideways
    // wheel still moves a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  // Holds until the end of the next LateUpdate, where it makes the elastic return three times
  // slower.
  scrolling_ = true;
  Vec2 position = c->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content may pass the edge here, and LateUpdate brings it back.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRectBase::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // With no movement added, this is how far the content is out of place right now.
  Vec2 offset = CalculateOffset({});
  // A zero time step is skipped because the spring and the drag velocity divide by it.
  if (dt > 0.f) {
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
      Vec2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = At(velocity_, axis);
        if (movementType_ == MovementType::Elastic && Get(offset, axis) != 0.f) {
          const float smooth = scrolling_ ? elasticity_ * 3.f : elasticity_;
          const float now = Get(c->anchoredPosition(), axis);
          At(position, axis) = SmoothDamp(now, now + Get(offset, axis), v, smooth, dt);
          // Below one unit per second the axis counts as at rest, so the motion ends instead of
          // creeping on.
          if (std::fabs(v) < 1.f) v = 0.f;
        } else if (inertia_) {
          // The rate is the share of speed left after one second, whatever the frame rate: at
          // 0.135 a speed of 1000 falls to 135.
          v *= std::pow(decelerationRate_, dt);
          if (std::fabs(v) < 1.f) v = 0.f;
          At(position, axis) += v * dt;
        } else {
          v = 0.f;
        }
      }
      if (movementType_ == MovementType::Clamped) {
        // Inertia may have carried the content past an edge. The new offset is kept because
        // UpdateScrollbars uses it below.
        offset = CalculateOffset(position - c->anchoredPosition());
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      // Must run before prevPosition_ is updated below, since it measures the movement since then.
      // The blend smooths uneven pointer input: a step of 0.02 s gives the new speed a weight of
      // 0.2. EndDrag leaves the velocity in place, and inertia carries on from it.
      const Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vec2::Lerp(velocity_, fresh, dt * 10.f);
    }
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged_.Invoke(normalizedPosition());
    // Taken after the listeners have run, so a SetNormalizedPosition call made by one of them is
    // not reported again next frame.
    prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
  }
  UpdateScrollbarVisibility();
  scrolling_ = false;
  // The content grew or shrank past the view: the viewport is sized again.
  if (expands_ && (ScrollingNeeded(0) != neededAtLayout_[0] || ScrollingNeeded(1) != neededAtLayout_[1]))
    LayoutRebuilder::MarkDirty();
}

// The share of the hidden length that lies before the view's lower edge. Content from -50 to 250
// in a view from 0 to 200 gives 50 / 100 = 0.5. Content pulled past an edge gives values outside 0
// to 1.
float ScrollRectBase::NormalizedOnAxis(int axis) {
  UpdateBounds();
  const float cs = Get(contentBounds_.size(), axis), vs = Get(viewBounds_.size(), axis);
  // With nothing hidden the division would be by zero or nearly so, and the answer is one of the
  // two ends.
  if (cs <= vs || math::Approximately(cs, vs))
    return Get(viewBounds_.min, axis) > Get(contentBounds_.min, axis) ? 1.f : 0.f;
  return (Get(viewBounds_.min, axis) - Get(contentBounds_.min, axis)) / (cs - vs);
}

float ScrollRectBase::horizontalNormalizedPosition() { return NormalizedOnAxis(0); }
float ScrollRectBase::verticalNormalizedPosition() { return NormalizedOnAxis(1); }
Vec2 ScrollRectBase::normalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRectBase::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

// The inverse of NormalizedOnAxis: finds where the content's lower edge should be and shifts the
// content by the difference. With 100 hidden, a view starting at 0 and value 0.5, that edge goes
// to -50. The value is not clamped.
void ScrollRectBase::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  if (LayoutRebuilder::dirty()) Canvas::ForceUpdateCanvases();
  UpdateBounds();
  const float hidden = Get(contentBounds_.size(), axis) - Get(viewBounds_.size(), axis);
  const float contentMin = Get(viewBounds_.min, axis) - value * hidden;
  Vec2 local = c->transform().localPosition();
  const float wanted = Get(local, axis) + contentMin - Get(contentBounds_.min, axis);
  if (std::fabs(Get(local, axis) - wanted) > 0.01f) {
    At(local, axis) = wanted;
    c->transform().SetLocalPosition(local);
    // Otherwise leftover inertia would carry the content away from the position just set.
    At(velocity_, axis) = 0.f;
    UpdateBounds();
  }
}

void ScrollRectBase::UpdateScrollbars(Vec2 offset) {
  if (Scrollbar* h = hBar_.get()) {
    const float cs = contentBounds_.size().x;
    // The handle shows the visible share and shrinks while the content is pulled past an edge:
    // view 200, content 400 and offset 50 give 0.375 instead of 0.5.
    h->SetSize(cs > 0.f ? math::Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1.f);
    // A notifying setter would come back through OnHorizontalBar and scroll the content again.
    h->SetValueWithoutNotify(NormalizedOnAxis(0));
  }
  if (Scrollbar* v = vBar_.get()) {
    const float cs = contentBounds_.size().y;
    v->SetSize(cs > 0.f ? math::Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1.f);
    v->SetValueWithoutNotify(NormalizedOnAxis(1));
  }
}

bool ScrollRectBase::ScrollingNeeded(int axis) const {
  // UpdateBounds has already grown small content to the view's size, so the margin is there to
  // absorb rounding.
  return Get(contentBounds_.size(), axis) > Get(viewBounds_.size(), axis) + 0.01f;
}

void ScrollRectBase::UpdateScrollbarVisibility() {
  auto one = [](Scrollbar* bar, bool needed, bool enabledAxis, ScrollbarVisibility vis) {
    if (!bar) return;
    // A permanent bar follows whether its axis is enabled; the hiding kinds follow the content
    // size alone.
    const bool show = vis == ScrollbarVisibility::Permanent ? enabledAxis : needed;
    if (bar->gameObject().activeSelf() != show) bar->gameObject().SetActive(show);
  };
  one(vBar_.get(), ScrollingNeeded(1), vertical_, vVisibility_);
  one(hBar_.get(), ScrollingNeeded(0), horizontal_, hVisibility_);
}

// Sizes the viewport on both axes in this one pass, as each bar's room can make the other bar
// necessary.
void ScrollRectBase::SetLayoutHorizontal() {
  RectTransform* view = viewport_.get();
  // The viewport gives up room only when it is a direct child that this scroll view may size.
  const bool viewIsChild = view && view->transform().parent() == &transform();
  Scrollbar* h = hBar_.get();
  Scrollbar* v = vBar_.get();
  const bool hExpand = viewIsChild && h && hVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
  const bool vExpand = viewIsChild && v && vVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
  expands_ = hExpand || vExpand;
  if (!expands_) return;
  // Starts from the full size each time, so the outcome does not depend on room given up in an
  // earlier layout.
  view->Stretch();
  UpdateBounds();
  const float vWidth = v ? v->rectTransform().rect().width : 0.f;
  const float hHeight = h ? h->rectTransform().rect().height : 0.f;
  if (vExpand && ScrollingNeeded(1)) {
    view->SetSizeDelta({-(vWidth + vSpacing_), view->sizeDelta().y});
    // Content anchored to the viewport may have changed size with it, so the horizontal check
    // needs fresh bounds.
    UpdateBounds();
  }
  if (hExpand && ScrollingNeeded(0)) {
    view->SetSizeDelta({view->sizeDelta().x, -(hHeight + hSpacing_)});
    UpdateBounds();
  }
  // The horizontal bar may have made the vertical one needed after all.
  if (vExpand && ScrollingNeeded(1) && view->sizeDelta().x == 0.f && view->sizeDelta().y < 0.f)
    view->SetSizeDelta({-(vWidth + vSpacing_), view->sizeDelta().y});
  // Stretch() centred the pivot's offsets; keep the viewport against the top-left corner.
  const Vec2 sd = view->sizeDelta();
  // Shrinking happens around the pivot, so the viewport is shifted to leave the free room at the
  // right and bottom. A size delta of -20 on both axes with a centred pivot gives a position of
  // (-10, 10).
  view->SetAnchoredPosition({sd.x * view->pivot().x, -sd.y * (1.f - view->pivot().y)});
  UpdateBounds();
  // Recorded from the final bounds; LateUpdate compares against these to notice that the choice of
  // bars is out of date.
  neededAtLayout_[0] = ScrollingNeeded(0);
  neededAtLayout_[1] = ScrollingNeeded(1);
}

void ScrollRectBase::SetLayoutVertical() { UpdateBounds(); }

}  // namespace engine
