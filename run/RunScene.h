#pragma once
// The objects of the run scene: the run controller and the run service, the entity spawner, the
// projectile and effect pools, the arena camera on its follow rig with the point it follows, the
// map container, the wave panel and the shop. Run from the scene's build function.
namespace engine {
class Scene;
}

class RunScene {
 public:
  static void Build(engine::Scene& scene);
};
