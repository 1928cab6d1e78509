/*
 * Derives a rectangle from the parent's rectangle, the anchors, the pivot and the size delta, and
 * writes the matching position into the Transform. Setters of anchors, pivot or size first take
 * over outside position writes, then change their fields, report to LayoutRebuilder and call
 * Resync. Sync refreshes the cached rectangle and anchor reference, and SyncSubtree carries that
 * down to the children. rect() ignores the cache and recomputes through the parents, so it is
 * current even between syncs.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// What a component is to the layout passes (its owner is left unset).
LayoutParts::Entry LayoutEntryOf(Component& c) {
  LayoutParts::Entry e;
  e.element = dynamic_cast<ILayoutElement*>(&c);
  e.controller = dynamic_cast<ILayoutController*>(&c);
  e.selfController = dynamic_cast<ILayoutSelfController*>(&c) != nullptr;
  e.ignorer = dynamic_cast<ILayoutIgnorer*>(&c);
  return e;
}

bool IsLayoutPart(const LayoutParts::Entry& e) { return e.element || e.controller || e.ignorer; }

}  // namespace

// synced_ and parentSeen_ keep their defaults, so the copy is resolved against its own parent at
// its first Sync. lastLocal_ is copied so that an equal Transform position does not pass for an
// outside write. Registered part pointers and layoutParts_ start empty because they belong to the
// original's object.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      anchorRef_(other.anchorRef_),
      lastLocal_(other.lastLocal_),
      rect_(other.rect_) {
  // A copy gets the parts of the original's object: its list of layout parts has room for them
  // from the start, so the first layout pass that meets the copy (in play, for a cell added to a
  // strip) fills the list without a heap call.
  size_t parts = 0;
  for (const auto& c : other.gameObject().components())
    if (c->IsAlive() && IsLayoutPart(LayoutEntryOf(*c))) ++parts;
  layoutCache_.entries.reserve(parts);
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const Transform& t) {
  // Exact type test: cheaper than a cast per component, and the class is final.
  for (const auto& c : t.gameObject().components())
    if (typeid(*c) == typeid(RectTransform) && c->IsAlive()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
  GameObject& o = GameObject::Create(std::move(name), parent);
  return o.AddComponent<RectTransform>();
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpUnclamped(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

Rect RectTransform::ParentRect() const {
  const Transform* p = transform().parent();
  if (!p) return {};
  RectTransform* prt = Find(*p);
  return prt ? prt->rect() : Rect{};
}

// Recurses up to the root through ParentRect. With a parent 200 wide, anchors 0.25 to 0.75 and a
// size delta of 20, the width is 200 * 0.5 + 20 = 120, and a pivot of 0.5 puts x at -60.
Rect RectTransform::rect() const {
  const Rect pr = ParentRect();
  const Vec2 size = Mul({pr.width, pr.height}, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot picks the point between the two anchors. For a parent with x -100 and width 200,
// anchors 0.25 to 0.75 and pivot 0 give -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  const Vec2 along = LerpUnclamped(anchorMin_, anchorMax_, pivot_);
  return {pr.x + pr.width * along.x, pr.y + pr.height * along.y};
}

void RectTransform::TakeOverTransform() {
  // Children first: positions written into their transforms were written against this
  // rectangle as it is now.
  for (Transform* child : transform().children())
    if (RectTransform* crt = Find(*child)) crt->TakeOverOwn();
  TakeOverOwn();
}

void RectTransform::TakeOverOwn() {
  // Under a new parent the stored anchorRef_ belongs to the old one, so only a full Sync can
  // interpret the position.
  if (!synced_ || transform().parent() != parentSeen_) {
    Sync(ParentRect());
    return;
  }
  const Vec2 local = transform().localPosition();
  if (local == lastLocal_) return;
  anchoredPosition_ = local - anchorRef_;
  lastLocal_ = local;
}

// Gives the value a takeover would store, without storing it, so a getter stays correct after a
// tween wrote the Transform.
Vec2 RectTransform::anchoredPosition() const {
  const Vec2 local = transform().localPosition();
  if (local == lastLocal_) return anchoredPosition_;
  if (synced_ && transform().parent() == parentSeen_) return local - anchorRef_;
  return local - AnchorReference(ParentRect());
}

void RectTransform::WriteLocal(Vec2 ap) {
  anchoredPosition_ = ap;
  const Vec2 local = anchorRef_ + ap;
  if (transform().localPosition() != local) transform().SetLocalPosition(local);
  // Recording our own write keeps the next Sync from taking it for an outside one.
  lastLocal_ = local;
}

void RectTransform::Sync(const Rect& pr) {
  const Vec2 local = transform().localPosition();
  const Vec2 ref = AnchorReference(pr);
  if (local != lastLocal_) {
    // Written from outside: a tween, or a re-parent that kept the world position. The anchored
    // position is measured from the anchor reference the position was written against.
    const bool sameParent = synced_ && transform().parent() == parentSeen_;
    anchoredPosition_ = local - (sameParent ? anchorRef_ : ref);
  }
  // Replaced only after the block above has used the old reference. If the reference goes from 0
  // to 50 while a tween moved local from 10 to 30, the anchored position becomes 30 and local ends
  // at 80.
  anchorRef_ = ref;
  parentSeen_ = transform().parent();
  synced_ = true;
  const Vec2 size = Mul({pr.width, pr.height}, anchorMax_ - anchorMin_) + sizeDelta_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  WriteLocal(anchoredPosition_);
}

int RectTransform::SyncSubtree(const Rect& parentRect) {
  Sync(parentRect);
  int count = 1;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    // Inactive children are skipped with their whole subtree, so their cached rectangles stay as
    // they were until a later sync reaches them.
    if (o.IsDestroyedOrDestroying() || !o.activeSelf()) continue;
    if (RectTransform* crt = Find(*child)) count += crt->SyncSubtree(rect_);
  }
  return count;
}

void RectTransform::Resync() {
  const Rect before = rect_;
  Sync(ParentRect());
  // Children depend on this rectangle, not on its position, so a pure move stops here. A pivot
  // change does go down: at width 100, pivot 0.5 to 0 shifts x from -50 to 0.
  if (!(rect_ == before)) SyncSubtree(ParentRect());
}

void RectTransform::ForceUpdate() { SyncSubtree(ParentRect()); }

const LayoutParts& RectTransform::layoutComponents() {
  const auto& comps = gameObject().components();
  // The initial count of -1 forces the first fill. Later the count shows components added or
  // removed, and an empty owner shows a listed part that went while the count stayed equal.
  bool stale = layoutCache_.componentCount != comps.size();
  for (size_t i = 0; !stale && i < layoutCache_.entries.size(); ++i) stale = !layoutCache_.entries[i].owner;
  if (!stale) return layoutCache_;
  // clear() keeps the capacity, including what the copy constructor reserved.
  layoutCache_.entries.clear();
  layoutCache_.componentCount = comps.size();
  for (const auto& c : comps) {
    if (!c->IsAlive()) continue;
    LayoutParts::Entry e = LayoutEntryOf(*c);
    if (!IsLayoutPart(e)) continue;
    e.owner = c.get();
    layoutCache_.entries.push_back(std::move(e));
  }
  return layoutCache_;
}

void RectTransform::OnEnable() { LayoutRebuilder::MarkDirtyFor(*this); }
void RectTransform::OnDisable() { LayoutRebuilder::MarkDirtyFor(*this); }

void RectTransform::SetAnchorMin(Vec2 v) {
  if (v == anchorMin_) return;
  TakeOverTransform();
  anchorMin_ = v;
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  if (v == anchorMax_) return;
  TakeOverTransform();
  anchorMax_ = v;
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  TakeOverTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
}

void RectTransform::SetPivot(Vec2 v) {
  if (v == pivot_) return;
  TakeOverTransform();
  pivot_ = v;
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  TakeOverTransform();
  sizeDelta_ = v;
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  const Rect pr = ParentRect();
  if (!synced_ || transform().parent() != parentSeen_) Sync(pr);
  // The parent's rectangle may have changed since the last Sync, so the reference is computed
  // again. No layout pass is requested, as position is not a layout input here.
  anchorRef_ = AnchorReference(pr);
  WriteLocal(v);
}

Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Mul(sizeDelta_, Vec2{1.f, 1.f} - pivot_);
}

// Moves the lower-left corner and keeps the upper-right one. With position 10, size 100 and pivot
// 0.5 the offsets are -40 and 60; setting -20 gives offset 20, size 80, position 20, and the upper
// offset is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  TakeOverTransform();
  sizeDelta_ -= offset;
  const Vec2 ap = anchoredPosition_ + Mul(offset, Vec2{1.f, 1.f} - pivot_);
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
  // Comes after Resync, which still writes the old anchored position.
  SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  TakeOverTransform();
  sizeDelta_ += offset;
  // Growth is shared by the pivot so that the lower-left corner stays: 20 more at pivot 0.5 moves
  // the position by 10.
  const Vec2 ap = anchoredPosition_ + Mul(offset, pivot_);
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
  SetAnchoredPosition(ap);
}

void RectTransform::Stretch(Vec2 offMin, Vec2 offMax) {
  TakeOverTransform();
  anchorMin_ = {0.f, 0.f};
  anchorMax_ = {1.f, 1.f};
  // offsetMin = ap - size * pivot, offsetMax = ap + size * (1 - pivot)
  sizeDelta_ = offMax - offMin;
  // Offsets 10 and -10 give a size delta of -20 and, at pivot 0.5, position 0: a parent 200 wide
  // is filled to 180.
  const Vec2 ap = offMin + Mul(sizeDelta_, pivot_);
  LayoutRebuilder::MarkDirtyFor(*this);
  Resync();
  SetAnchoredPosition(ap);
}

Vec2 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(Vec2 s) { transform().SetLocalScale(s); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  const Rect pr = ParentRect();
  const float parentSize = a == 0 ? pr.width : pr.height;
  Vec2 sd = sizeDelta_;
  // A wanted size of 150 in a parent of 200 with anchors 0 to 1 gives a delta of -50.
  At(sd, a) = size - parentSize * (a == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.f : 0.f;
  TakeOverTransform();
  Vec2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
  At(amin, axis) = anchor;
  At(amax, axis) = anchor;
  At(sd, axis) = size;
  const bool changed = !(amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_);
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  Vec2 ap = anchoredPosition_;
  const float p = axis == 0 ? pivot_.x : pivot_.y;
  // Measured from the edge to the pivot. For inset 10, size 50 and pivot 0.5 this is 35 from the
  // left edge, or -10 - 25 = -35 from the right.
  At(ap, axis) = end ? -inset - size * (1.f - p) : inset + size * p;
  // When only the inset differs, the rectangle keeps its size and the position write below is
  // enough.
  if (changed) {
    LayoutRebuilder::MarkDirtyFor(*this);
    Resync();
  }
  SetAnchoredPosition(ap);
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  const Rect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.x, r.y});
  out[1] = t.TransformPoint({r.x, r.yMax()});
  out[2] = t.TransformPoint({r.xMax(), r.yMax()});
  out[3] = t.TransformPoint({r.xMax(), r.y});
}

Rect RectTransform::WorldRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  // Under rotation any corner can be the extreme one, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Testing in local space follows rotation exactly, where WorldRect would also accept points in the
// corners of its bounds.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace engine
