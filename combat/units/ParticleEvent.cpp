/*
 * Forwards the stop of a particle system to the callback given to Init, passing the component
 * itself.
 */
#include "combat/units/ParticleEvent.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleEvent::Awake() {
  if (!ParticleSystem) ParticleSystem = GetComponent<engine::ParticleSystem>();
}

void ParticleEvent::Init(const engine::Prefab* from, std::function<void(ParticleEvent&)> callback) {
  Template = from;
  onParticleStoped = std::move(callback);
  if (!ParticleSystem) ParticleSystem = GetComponent<engine::ParticleSystem>();
  if (!ParticleSystem) return;
  // The system's callback holds a weak reference, so a stop told after this component is gone does
  // nothing.
  const engine::Ref<ParticleEvent> self(this);
  ParticleSystem->SetStoppedCallback([self](engine::ParticleSystem&) {
    if (self && self->onParticleStoped) self->onParticleStoped(*self);
  });
}
