#pragma once
// A moving body: each fixed step it moves its object by velocity × step (before the trigger areas
// take their positions). Areas on the object or its children find it when they are enabled; solid
// circles of a `Dynamic` body are pushed out of other solid circles, a `Kinematic` body never is.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Body2D final : public Component {
 public:
  Body2D();
  Body2D(const Body2D& other);
  ~Body2D() override;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  // `Kinematic` or `Dynamic`; `None` counts as `Kinematic`.
  BodyType type() const { return type_; }
  void SetType(BodyType type) { type_ = type == BodyType::None ? BodyType::Kinematic : type; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem2D;
  Vec2 velocity_;
  BodyType type_ = BodyType::Dynamic;
  uint32_t systemSlot_ = 0;
  bool registered_ = false;
};

}  // namespace engine
