#include "engine/physics/PhysicsSystem2D.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace engine {
namespace {

constexpr size_t kPrefetchAhead = 8;

// An enabled area as the step sees it: where its pose comes from, and what it last gave the world.
struct Follower {
  TriggerArea2D* area;
  const Transform* transform;
  const GameObject* object;
  AreaId id;
  uint64_t seen;  // change stamp at which the pose was last taken
  int layer;      // the layer last given to the world
  bool solid;     // solid areas take the whole follow (body type, push) every step
};

struct State {
  std::unique_ptr<PhysicsWorld2D> world;
  bool installed = false;
  MainLoop::HookId hook = 0;
  std::vector<Follower> followers;  // by TriggerArea2D::systemSlot_
  std::vector<Body2D*> bodies;      // by Body2D::systemSlot_
  std::vector<TriggerArea2D*> solids;  // rebuilt from the followers when `solidsStale`
  bool solidsStale = false;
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

void PhysicsSystem2D::Add(TriggerArea2D& area) {
  State& s = S();
  if (area.registered_) return;
  area.systemSlot_ = static_cast<uint32_t>(s.followers.size());
  area.registered_ = true;
  // The area was just placed from its transform.
  s.followers.push_back({&area, &area.transform(), &area.gameObject(), area.area(), Transform::latestChangeStamp(),
                         area.gameObject().layer(), area.solid()});
  if (area.solid()) s.solidsStale = true;
}

void PhysicsSystem2D::Remove(TriggerArea2D& area) {
  State& s = S();
  if (!area.registered_) return;
  if (s.followers[area.systemSlot_].solid) s.solidsStale = true;
  s.followers[area.systemSlot_] = s.followers.back();
  s.followers[area.systemSlot_].area->systemSlot_ = area.systemSlot_;
  s.followers.pop_back();
  area.registered_ = false;
}

void PhysicsSystem2D::SolidChanged(TriggerArea2D& area) {
  State& s = S();
  if (!area.registered_) return;
  s.followers[area.systemSlot_].solid = area.solid();
  s.solidsStale = true;
}

void PhysicsSystem2D::Add(Body2D& body) {
  State& s = S();
  if (body.registered_) return;
  body.systemSlot_ = static_cast<uint32_t>(s.bodies.size());
  body.registered_ = true;
  s.bodies.push_back(&body);
}

void PhysicsSystem2D::Remove(Body2D& body) {
  State& s = S();
  if (!body.registered_) return;
  Body2D* last = s.bodies.back();
  s.bodies[body.systemSlot_] = last;
  last->systemSlot_ = body.systemSlot_;
  s.bodies.pop_back();
  body.registered_ = false;
}

void PhysicsSystem2D::FixedStep(float dt) {
  State& s = S();
  for (Body2D* b : s.bodies)
    if (!(b->velocity_ == Vec2{})) b->transform().Translate(b->velocity_ * dt);
  PhysicsWorld2D& w = world();
  const uint64_t now = Transform::latestChangeStamp();
  const size_t count = s.followers.size();
  for (size_t i = 0; i < count; ++i) {
    // The transforms lie apart from the followers: ask for the ones a few areas ahead early.
    if (i + kPrefetchAhead < count) __builtin_prefetch(s.followers[i + kPrefetchAhead].transform);
    Follower& f = s.followers[i];
    if (f.solid) {
      f.area->FollowTransform();
      continue;
    }
    // A layer change stamps the object's own transform: an area whose own transform kept its stamp
    // kept its layer, and one with no later stamp on the way to the root kept its pose too.
    if (f.transform->worldChangeStamp() <= f.seen) continue;
    if (f.transform->changeStamp() > f.seen) {
      const int layer = f.object->layer();
      if (layer != f.layer) {
        f.layer = layer;
        w.SetLayer(f.id, layer);
      }
    }
    f.seen = now;
    const Transform::Pose pose = f.transform->worldPose();
    w.SetTransform(f.id, pose.position, pose.rotation, pose.scale);
  }
  w.Step(dt);
  if (s.solidsStale) {
    s.solids.clear();
    for (const Follower& f : s.followers)
      if (f.solid) s.solids.push_back(f.area);
    s.solidsStale = false;
  }
  for (TriggerArea2D* a : s.solids) a->HandPushToBody();
}

void PhysicsSystem2D::ResetForTests() {
  Uninstall();
  State& s = S();
  s.followers.clear();
  s.solids.clear();
  s.solidsStale = false;
  s.bodies.clear();
  s.world.reset();
}

}  // namespace engine
