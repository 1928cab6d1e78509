#pragma once
// The run's links to the layers below it: what the arena, the units and the framework need of the
// run scene, installed once at start-up. Each link forwards to the run scene's objects when they are
// there and answers "no run" otherwise.
#include <memory>

namespace engine { class Material; }

class RunWiring {
 public:
  // Installs every link whose implementation exists (see RunWiring.cpp).
  static void Install();

  // The materials the units switch to: the hit flash and the boosted monsters' outline, named as
  // the game database names them.
  static std::shared_ptr<engine::Material> FlashMaterial();
  static std::shared_ptr<engine::Material> OutlineMaterial();
};
