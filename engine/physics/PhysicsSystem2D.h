#pragma once
// The scene side of the trigger world: one world shared by every `TriggerArea2D` and `Body2D`, stepped
// in the main loop's fixed step (after the components' FixedUpdate). Each fixed step:
//   1. every active body moves its object by velocity × step;
//   2. every active area takes its object's layer, position, rotation and scale when a transform on
//      the way to the root changed since the area last took them (change stamps; a layer change
//      stamps the object's transform);
//   3. the world steps and tells the areas' listeners (their events);
//   4. solid areas of dynamic bodies hand the push they got back to their body's object.
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

class Body2D;
class TriggerArea2D;

class PhysicsSystem2D {
 public:
  // Adds the fixed-step hook; the world is made with `options` unless it exists already.
  static void Install(const PhysicsWorld2D::Options& options = {});
  static void Uninstall();
  static bool installed();
  static PhysicsWorld2D& world();

  // One step as described above; the hook calls it with the fixed step length.
  static void FixedStep(float dt);

  // Room the step's lists keep: never less than the areas and bodies that exist, enabled or not.
  static size_t areaRoom();
  static size_t bodyRoom();

  // Drops the hook and the world with every area: for tests, after the scenes are gone.
  static void ResetForTests();

 private:
  friend class TriggerArea2D;
  friend class Body2D;
  static void Add(TriggerArea2D& area);
  static void Remove(TriggerArea2D& area);
  static void Add(Body2D& body);
  static void Remove(Body2D& body);
  static void SolidChanged(TriggerArea2D& area);
  // Areas and bodies made or destroyed. The step's lists keep room for every one that exists, so
  // waking one made ahead of a busy moment never grows them.
  static void NoteAreas(int change);
  static void NoteBodies(int change);
};

}  // namespace engine
