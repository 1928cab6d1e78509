/*
 * Looks up the owning entity once, on the first exit, and remembers even a failed search; dead
 * entities hear nothing.
 */
#include "combat/arena/AnimationEvent.h"

#include "combat/units/Entity.h"
#include "engine/core/GameObject.h"

void AnimationEvent::OnStateExit(engine::GameObject& animated) {
  if (!searched_) {
    m_Entity = animated.GetComponentInParent<Entity>();
    searched_ = true;
  }
  if (m_Entity && m_Entity->IsAlive()) m_Entity->OnAnimationFinished(ExitStateName);
}
