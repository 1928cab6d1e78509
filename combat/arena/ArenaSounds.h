#pragma once
// Sounds of arena objects (structures, mines, drops), played through the gameplay sound manager.
// None of them is forced past the manager's queue limit. A test may put a recorder in the
// manager's place.
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine { class AudioClip; }

class ArenaSounds {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // (clip, position, volume offset, pitch spread, 2D).
  using Recorder = std::function<void(const Clip&, engine::Vec2, float, float, bool)>;

  // AudioManager.Play at a position; nothing for a missing clip or without a manager.
  static void PlayAt(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread);
  // AudioManager.Play2D.
  static void Play2D(const Clip& clip, float volumeOffset, float pitchSpread);

  // Null puts the manager back.
  static void SetRecorder(Recorder recorder) { recorder_ = std::move(recorder); }

 private:
  static inline Recorder recorder_;
};
