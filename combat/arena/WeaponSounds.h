#pragma once
// The sounds of shots and blasts, through the run scene's sound manager (nothing when there is
// none or no clip). Kept apart from the unit headers the weapon code includes.
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class AudioClip;
}

class WeaponSounds {
 public:
  static void Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volumeOffset, float pitchSpread);
  static void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec2 position, float volumeOffset,
                     float pitchSpread);
};
