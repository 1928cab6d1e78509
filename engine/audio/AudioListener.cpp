/*
 * Registers the listener with AudioSystem while enabled; removing it again on destroy is harmless.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }
void AudioListener::OnDestroy() { AudioSystem::RemoveListener(this); }

}  // namespace engine
