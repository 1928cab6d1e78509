#include "combat/arena/ArenaSounds.h"

// Only the sound manager here: its header and the units' header both name the hit feedback kinds.
#include "framework/AudioManager.h"

void ArenaSounds::PlayAt(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread) {
  if (!clip) return;
  if (recorder_) return recorder_(clip, position, volumeOffset, pitchSpread, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(clip, position, volumeOffset, pitchSpread, false);
}

void ArenaSounds::Play2D(const Clip& clip, float volumeOffset, float pitchSpread) {
  if (!clip) return;
  if (recorder_) return recorder_(clip, {}, volumeOffset, pitchSpread, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(clip, volumeOffset, pitchSpread, false);
}
