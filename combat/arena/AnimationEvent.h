#pragma once
// Reports the end of an animation state to the entity that owns the animated object: when the
// state it is attached to is left, the first Entity among the animator's parents hears
// OnAnimationFinished(ExitStateName). Animator-driven entities (structures, turrets) use it.
#include <string>

class Entity;
namespace engine {
class GameObject;
}

class AnimationEvent {
 public:
  std::string ExitStateName = "Death";

  // The animator on `animated` has left the state.
  void OnStateExit(engine::GameObject& animated);

 private:
  Entity* m_Entity = nullptr;
  bool searched_ = false;
};
