#include "engine/physics/PhysicsSystem2D.h"

#include <memory>

#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace engine {
namespace {

struct State {
  std::unique_ptr<PhysicsWorld2D> world;
  bool installed = false;
  MainLoop::HookId hook = 0;
  std::vector<TriggerArea2D*> areas;
  std::vector<Body2D*> bodies;
  std::vector<TriggerArea2D*> owners;  // by area slot
};

// Never destroyed, so that components ending during static destruction still find the world.
State& S() {
  static State* s = new State;
  return *s;
}

}  // namespace

void PhysicsSystem2D::Install(const PhysicsWorld2D::Options& options) {
  State& s = S();
  if (!s.world) s.world = std::make_unique<PhysicsWorld2D>(options);
  if (s.installed) return;
  s.hook = MainLoop::AddHook(LoopPhase::FixedStep, [] { FixedStep(Time::fixedDeltaTime()); });
  s.installed = true;
}

void PhysicsSystem2D::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  MainLoop::RemoveHook(s.hook);
  s.installed = false;
}

bool PhysicsSystem2D::installed() { return S().installed; }

PhysicsWorld2D& PhysicsSystem2D::world() {
  State& s = S();
  if (!s.world) s.world = std::make_unique<PhysicsWorld2D>();
  return *s.world;
}

TriggerArea2D* PhysicsSystem2D::ComponentOf(AreaId id) {
  State& s = S();
  if (!s.world || !s.world->IsValid(id) || id.index >= s.owners.size()) return nullptr;
  TriggerArea2D* owner = s.owners[id.index];
  return owner && owner->area() == id ? owner : nullptr;
}

void PhysicsSystem2D::Bind(AreaId id, TriggerArea2D* area) {
  State& s = S();
  if (id.IsNull()) return;
  if (s.owners.size() <= id.index) s.owners.resize(id.index + 1, nullptr);
  s.owners[id.index] = area;
}

template <typename T>
void PhysicsSystem2D::AddTo(std::vector<T*>& list, T& item) {
  if (item.registered_) return;
  item.systemSlot_ = static_cast<uint32_t>(list.size());
  item.registered_ = true;
  list.push_back(&item);
}

template <typename T>
void PhysicsSystem2D::RemoveFrom(std::vector<T*>& list, T& item) {
  if (!item.registered_) return;
  T* last = list.back();
  list[item.systemSlot_] = last;
  last->systemSlot_ = item.systemSlot_;
  list.pop_back();
  item.registered_ = false;
}

void PhysicsSystem2D::Add(TriggerArea2D& area) { AddTo(S().areas, area); }
void PhysicsSystem2D::Remove(TriggerArea2D& area) { RemoveFrom(S().areas, area); }
void PhysicsSystem2D::Add(Body2D& body) { AddTo(S().bodies, body); }
void PhysicsSystem2D::Remove(Body2D& body) { RemoveFrom(S().bodies, body); }

void PhysicsSystem2D::FixedStep(float dt) {
  State& s = S();
  for (Body2D* b : s.bodies)
    if (!(b->velocity_ == Vec2{})) b->transform().Translate(b->velocity_ * dt);
  for (TriggerArea2D* a : s.areas) a->FollowTransform();
  world().Step(dt);
  for (TriggerArea2D* a : s.areas) a->HandPushToBody();
}

void PhysicsSystem2D::ResetForTests() {
  Uninstall();
  State& s = S();
  s.areas.clear();
  s.bodies.clear();
  s.owners.clear();
  s.world.reset();
}

}  // namespace engine
