/*
 * Ties one area of the shared physics world to a scene object and turns the world's contact calls
 * into events. Setters store their value in the component and pass it on when the area already
 * exists, so settings made before the first enable reach the world through Desc. Enabling creates
 * the area once; later disables and enables only switch it, until OnDestroy gives it up.
 * FollowTransform carries the object's pose into the world and HandPushToBody carries a push back
 * out, relying on the position FollowTransform recorded.
 */
#include "engine/physics/TriggerArea2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

// The fields left out take their defaults. A copied area_ would leave two components driving one
// area; instead the copy gets its own at its first enable. Counting it here balances the -1 in the
// destructor.
TriggerArea2D::TriggerArea2D(const TriggerArea2D& other)
    : Component(other),
      TriggerListener(),
      shape_(other.shape_),
      radius_(other.radius_),
      size_(other.size_),
      points_(other.points_),
      offset_(other.offset_),
      solid_(other.solid_),
      reportStay_(other.reportStay_) {
  PhysicsSystem2D::NoteAreas(1);
}

TriggerArea2D::TriggerArea2D() { PhysicsSystem2D::NoteAreas(1); }

TriggerArea2D::~TriggerArea2D() { PhysicsSystem2D::NoteAreas(-1); }

void TriggerArea2D::ContactEvent::Add(DelegateType d) {
  // The event must change first, because ApplyHeardPhases works out the phases by looking at which
  // events are empty.
  event_.Add(std::move(d));
  owner_.ApplyHeardPhases();
}

void TriggerArea2D::ContactEvent::Remove(const DelegateType& d) {
  event_.Remove(d);
  owner_.ApplyHeardPhases();
}

void TriggerArea2D::ContactEvent::Clear() {
  event_.Clear();
  owner_.ApplyHeardPhases();
}

void TriggerArea2D::ApplyHeardPhases() {
  // Listeners may be added before the area exists. Nothing is lost by returning here, since
  // OnEnable calls this again right after creating the area.
  if (area_.IsNull()) return;
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (!w.IsValid(area_)) return;
  uint8_t phases = 0;
  if (!onTriggerEnter.Empty_()) phases |= PhaseBit(TriggerPhase::Enter);
  if (!onTriggerStay.Empty_()) phases |= PhaseBit(TriggerPhase::Stay);
  if (!onTriggerExit.Empty_()) phases |= PhaseBit(TriggerPhase::Exit);
  w.SetHeardPhases(area_, phases);
}

Body2D* TriggerArea2D::body() const { return body_.get(); }

AreaDesc TriggerArea2D::Desc() {
  AreaDesc d;
  d.shape = shape_;
  d.radius = radius_;
  d.size = size_;
  d.points = points_;
  d.offset = offset_;
  d.solid = solid_;
  d.reportStay = reportStay_;
  d.userData = this;
  d.listener = this;
  d.layer = gameObject().layer();
  d.position = transform().position();
  d.rotation = transform().rotation();
  d.scale = transform().lossyScale();
  return d;
}

// Passes on only the value the current shape uses; the fields of the other shapes keep what they
// last held.
void TriggerArea2D::ApplyShape() {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (!w.IsValid(area_)) return;
  switch (shape_) {
    case AreaShape::Circle: w.SetCircle(area_, radius_); break;
    case AreaShape::Box: w.SetBox(area_, size_); break;
    case AreaShape::Polygon: w.SetPolygon(area_, points_); break;
  }
}

void TriggerArea2D::SetCircle(float radius) {
  shape_ = AreaShape::Circle;
  radius_ = radius;
  ApplyShape();
}

void TriggerArea2D::SetBox(Vec2 size) {
  shape_ = AreaShape::Box;
  size_ = size;
  ApplyShape();
}

void TriggerArea2D::SetPolygon(std::span<const Vec2> points) {
  shape_ = AreaShape::Polygon;
  points_.assign(points.begin(), points.end());
  ApplyShape();
}

void TriggerArea2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (w.IsValid(area_)) w.SetOffset(area_, offset);
}

void TriggerArea2D::SetSolid(bool solid) {
  // Without this return, PhysicsSystem2D would be told of a change when the value stayed the same.
  if (solid_ == solid) return;
  solid_ = solid;
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (w.IsValid(area_)) w.SetSolid(area_, solid);
  PhysicsSystem2D::SolidChanged(*this);
}

void TriggerArea2D::SetReportStay(bool reportStay) {
  reportStay_ = reportStay;
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (w.IsValid(area_)) w.SetReportStay(area_, reportStay);
}

// Does not test area_ itself, so a caller must hold a valid one; the callers here check or create
// it first.
void TriggerArea2D::FollowTransform() {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  const Transform& t = transform();
  placedAt_ = t.position();
  w.SetPose(area_, placedAt_, t.rotation());
  w.SetScale(area_, t.lossyScale());
  const int layer = gameObject().layer();
  if (layer != w.Layer(area_)) w.SetLayer(area_, layer);
  const Body2D* b = body_.get();
  // An area without a body, or under one that is not dynamic, is given type None.
  w.SetBodyType(area_, b && b->type() == BodyType::Dynamic ? BodyType::Dynamic : BodyType::None);
}

void TriggerArea2D::HandPushToBody() {
  Body2D* b = body_.get();
  if (!solid_ || !b || b->type() != BodyType::Dynamic) return;
  // For an area put at (3, 0) that the step left at (3.25, 0), the push is (0.25, 0). placedAt_
  // stays as it was, so this belongs once after each step, with FollowTransform run before the
  // next.
  const Vec2 push = PhysicsSystem2D::world().Position(area_) - placedAt_;
  if (!(push == Vec2{})) b->transform().Translate(push);
}

void TriggerArea2D::OnEnable() {
  PhysicsSystem2D::Install();
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  body_ = gameObject().GetComponentInParent<Body2D>();
  if (!w.IsValid(area_)) {
    area_ = w.CreateArea(Desc());
    ApplyHeardPhases();
  }
  // An area kept through a disable may still hold an old pose and layer, so both are refreshed
  // before it becomes active.
  FollowTransform();
  w.SetEnabled(area_, true);
  PhysicsSystem2D::Add(*this);
}

void TriggerArea2D::OnDisable() {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (w.IsValid(area_)) w.SetEnabled(area_, false);
  PhysicsSystem2D::Remove(*this);
}

void TriggerArea2D::OnDestroy() {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (w.IsValid(area_)) w.DestroyArea(area_);
  area_ = {};
}

bool TriggerArea2D::OverlapPoint(Vec2 point) {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (!w.IsValid(area_)) return false;
  // Brings the area to the object's present transform, so the answer does not lag behind a move
  // made since the last step.
  FollowTransform();
  return w.AreaContainsPoint(area_, point);
}

OutlineDistance TriggerArea2D::DistanceToOutline(Vec2 point) {
  PhysicsWorld2D& w = PhysicsSystem2D::world();
  if (!w.IsValid(area_)) return {0.f, point, false};
  FollowTransform();
  return w.DistanceToOutline(area_, point);
}

// Every area of the shared world carries its component as user data; a destroyed one names nobody.
static TriggerArea2D* OtherOf(const TriggerContact& c) {
  return c.otherDestroyed ? nullptr : static_cast<TriggerArea2D*>(c.otherUserData);
}

void TriggerArea2D::OnAreaEnter(const TriggerContact& c) {
  if (!onTriggerEnter.Empty_()) onTriggerEnter.Invoke(OtherOf(c));
}
void TriggerArea2D::OnAreaStay(const TriggerContact& c) {
  if (!onTriggerStay.Empty_()) onTriggerStay.Invoke(OtherOf(c));
}
void TriggerArea2D::OnAreaExit(const TriggerContact& c) {
  if (!onTriggerExit.Empty_()) onTriggerExit.Invoke(OtherOf(c));
}

}  // namespace engine
