/*
 * Reports +1 to the physics system at construction, copies included, and -1 at destruction;
 * registers the body while enabled.
 */
#include "engine/physics/Body2D.h"

#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

Body2D::Body2D() { PhysicsSystem2D::NoteBodies(1); }

// Slot and registration are not copied, so the copy starts unregistered.
Body2D::Body2D(const Body2D& other) : Component(other), velocity_(other.velocity_), type_(other.type_) {
  PhysicsSystem2D::NoteBodies(1);
}

Body2D::~Body2D() { PhysicsSystem2D::NoteBodies(-1); }

void Body2D::OnEnable() {
  PhysicsSystem2D::Install();
  PhysicsSystem2D::Add(*this);
}

void Body2D::OnDisable() { PhysicsSystem2D::Remove(*this); }

}  // namespace engine
