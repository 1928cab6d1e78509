#pragma once
// The objects of the run scene: the run controller and the run service, the entity spawner, the
// projectile and effect pools, the arena camera on its follow rig with the point it follows, the
// map container, the two NPCs, the wave panel and the shop. Run from the scene's build function.
namespace engine {
class Scene;
}
class MainService;
class UIMatchInfor;

class RunScene {
 public:
  static void Build(engine::Scene& scene);
  // The run's own clips from the game's sounds: the countdown's tick, the level-up, the end of a
  // wave and of a won or lost run.
  static void AssignSounds(MainService& service, UIMatchInfor& panel);
};
