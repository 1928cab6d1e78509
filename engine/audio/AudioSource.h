#pragma once
// A sound source on a scene object: one clip that plays, pauses and stops (optionally looping),
// and any number of overlapping one-shots on top (up to kMaxOneShots; a new one past that cuts
// off the one nearest its end). Volume, pitch, and a 2D position taken from the object's
// transform with `spatialBlend` (0: plain 2D sound, 1: panned and attenuated from the listener).
// Each source counts its sounds on game time (stands still at time scale 0) or on real time.
// Pitch changes how fast the source's clock runs through the clip; the device plays samples at
// their own rate (SDL_mixer has no resampling per channel), so a pitched sound is timed right but
// heard unpitched.
#include <array>
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace engine {

class AudioSource : public AudioEmitter {
 public:
  static constexpr int kMaxOneShots = 8;

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops what the main clip was playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // clamped to [0, 3]
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend) { spatialBlend_ = blend < 0.f ? 0.f : (blend > 1.f ? 1.f : blend); }
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetDistances(float minDistance, float maxDistance);
  // Real time: the source's sounds keep their pace whatever the time scale.
  bool useRealTime() const { return useRealTime_; }
  void SetUseRealTime(bool realTime) { useRealTime_ = realTime; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start (restarting it when it plays). Without a clip: a warning.
  void Play();
  void Stop();           // the clip and every one-shot
  void Pause();          // the clip and every one-shot keep their place
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

  // The main clip is playing (started, not ended, stopped or paused).
  bool isPlaying() const { return main_.playing && !paused_; }
  bool isPaused() const { return paused_ && (main_.playing || oneShotCount() > 0); }
  // Seconds into the main clip (0 when it does not play).
  double time() const { return main_.time; }
  void SetTime(double seconds);
  int oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void AdvanceAudio(float realSeconds, float gameSeconds) override;
  void MixAudio() override;

 private:
  void UpdateTicking();
  void MixOne(AudioVoice& voice, float gain, float pan);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  float spatialBlend_ = 0.f;
  float minDistance_ = 200.f;
  float maxDistance_ = 1500.f;
  bool loop_ = false;
  bool useRealTime_ = true;
  bool playOnAwake_ = false;
  bool paused_ = false;
  AudioVoice main_;
  std::array<AudioVoice, kMaxOneShots> shots_{};
};

}  // namespace engine
