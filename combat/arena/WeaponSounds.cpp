/*
 * Forwards clips to the audio manager as flat or positioned sounds, and stays silent when the clip
 * or the manager is missing.
 */
#include "combat/arena/WeaponSounds.h"

#include "framework/AudioManager.h"

void WeaponSounds::Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volumeOffset, float pitchSpread) {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(clip, volumeOffset, pitchSpread, false);
}

void WeaponSounds::PlayAt(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec2 position, float volumeOffset,
                          float pitchSpread) {
  if (!clip) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(clip, position, volumeOffset, pitchSpread, false);
}
