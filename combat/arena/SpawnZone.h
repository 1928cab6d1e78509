#pragma once
// The arena's playable area: a polygon trigger area placed in each map, and the source of every
// random position in the arena. Its vertices are read once before the first frame and scaled by
// the map scale (MapMananger::MapScale) whenever they are used; the centre is the centre of the
// outline's bounds, in world units.
//
// Every random point starts on a uniformly drawn edge (the last vertex pairs with the first) and
// moves toward the centre. Degenerate geometry never gives a non-finite point: an edge whose line
// passes through the centre, or whose ends coincide, gives the centre (or the edge point itself)
// instead of a division by zero.
//
// Draws go through ArenaRandom: an index in [0, n), floats in [a, b].
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class TriggerArea2D;
class Transform;
}  // namespace engine

class SpawnZone : public engine::Component {
 public:
  static constexpr float kProbeRadius = 0.1f;
  static constexpr int kProbeLayer = 2;

  // The current map's zone: the one that set itself up last, else the first of the loaded scenes.
  static SpawnZone* Instance();
  static void SetInstance(SpawnZone* zone) { instance_ = zone; }

  engine::TriggerArea2D* Collider2D = nullptr;  // the outline; the first polygon area of the object when unset
  engine::TriggerArea2D* DistanceProbe = nullptr;
  engine::Transform* DistanceProbeTransform = nullptr;
  engine::Vec2 Center;
  std::vector<engine::Vec2> Points;  // collider space

  void Start() override { Setup(); }
  void OnDestroy() override;
  // What the first frame does: becomes the instance, reads the outline, makes the distance probe.
  void Setup();

  // i when i is below the vertex count, else 0.
  int GetNextPointIndex(int i) const;
  // A random point at least d inside the edge it was drawn from (perpendicular to that edge).
  engine::Vec2 GetRandomPointDistanceEdge(float d);
  // A random point exactly d inside the edge it was drawn from, on the line to the centre.
  engine::Vec2 GetRandPosAtEdge(float d);
  // A random point of the circle (c, r), the circle first pushed toward the centre until it and
  // the margin clear the outline.
  engine::Vec2 GetRandomPointInsideCircle(engine::Vec2 c, float r, float margin);
  // A point of the arena for `p`: `p` itself when it lies inside the outline, otherwise the nearest
  // point of the outline moved `margin` further in, on the line from `p`. Without an outline, `p`.
  engine::Vec2 KeepInside(engine::Vec2 p, float margin) const;
  // GetRandomPointDistanceEdge(50).
  engine::Vec2 GetRandomPoint() { return GetRandomPointDistanceEdge(50.f); }

  // The static helpers of the game's utilities that forward to the current zone; the origin (with
  // a log line) when no zone is loaded.
  static engine::Vec2 GetRandomPointNearEdge(int distance);
  static engine::Vec2 GetRandomPointInCircle(engine::Vec2 centre, float size, int margin);

 private:
  struct EdgePoint {
    engine::Vec2 p;   // the point drawn on the edge (world)
    engine::Vec2 t;   // from p to the centre
    float height;     // distance of the centre from the edge's line (|t| sin β)
    bool lineThroughCentre;
  };
  bool Ready();
  EdgePoint DrawEdgePoint();

  static inline engine::Ref<SpawnZone> instance_;
};
