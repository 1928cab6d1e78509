#pragma once
// A trigger area on a scene object: a circle, box or polygon in the shared world that follows its
// object's transform and layer every fixed step. Enabling the component enables the area; disabling
// it (or its object) and destroying it end its contacts, told at the next fixed step.
// Events name the other area's component; it is null in an exit caused by the other's destruction.
// A solid area is not a trigger: it raises contacts only with triggers, and a solid circle under a
// dynamic `Body2D` is pushed out of other solid circles.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Body2D;

class TriggerArea2D : public Component, private TriggerListener {
 public:
  TriggerArea2D() = default;
  // A copy has the settings, not the area or the listeners.
  TriggerArea2D(const TriggerArea2D& other);

  void SetCircle(float radius);
  void SetBox(Vec2 size);
  void SetPolygon(std::span<const Vec2> points);
  void SetOffset(Vec2 offset);
  void SetSolid(bool solid);
  void SetReportStay(bool reportStay);

  AreaShape shape() const { return shape_; }
  float radius() const { return radius_; }
  Vec2 size() const { return size_; }
  const std::vector<Vec2>& points() const { return points_; }
  Vec2 offset() const { return offset_; }
  bool solid() const { return solid_; }
  AreaId area() const { return area_; }
  Body2D* body() const;

  // Against the area as it is now (false / zero distance while it is disabled or not created).
  bool OverlapPoint(Vec2 point);
  OutlineDistance DistanceToOutline(Vec2 point);

  Event<TriggerArea2D*> onTriggerEnter;
  Event<TriggerArea2D*> onTriggerStay;  // only with SetReportStay(true)
  Event<TriggerArea2D*> onTriggerExit;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem2D;
  void OnAreaEnter(const TriggerContact& c) override;
  void OnAreaStay(const TriggerContact& c) override;
  void OnAreaExit(const TriggerContact& c) override;
  AreaDesc Desc();
  void ApplyShape();
  // Takes the object's pose and layer; remembers where the area was put.
  void FollowTransform();
  // After a step: the push a solid area got goes to its body's object.
  void HandPushToBody();

  AreaShape shape_ = AreaShape::Circle;
  float radius_ = 0.5f;
  Vec2 size_{1.f, 1.f};
  std::vector<Vec2> points_;
  Vec2 offset_;
  bool solid_ = false;
  bool reportStay_ = false;
  AreaId area_;
  Ref<Body2D> body_;
  Vec2 placedAt_;
  uint32_t systemSlot_ = 0;
  bool registered_ = false;
};

}  // namespace engine
