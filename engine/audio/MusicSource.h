#pragma once
// Background music: one track at a time on a scene object, with fades in and out and
// cross-fades from one track to the next. Fades and the tracks' play time run on real time
// (the default) or game time. Tracks loop unless told otherwise.
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace engine {

class MusicSource : public AudioEmitter {
 public:
  MusicSource() = default;
  MusicSource(const MusicSource& other);

  // Starts `clip` from its beginning, fading in over `fadeIn` seconds; what played is cut off.
  void Play(std::shared_ptr<AudioClip> clip, float fadeIn = 0.f);
  // The playing track fades out while `clip` fades in, both over `seconds`.
  void CrossFade(std::shared_ptr<AudioClip> clip, float seconds);
  // Fades out over `fadeOut` seconds and then stops (or pauses, keeping its place).
  void Stop(float fadeOut = 0.f);
  void Pause(float fadeOut = 0.f);
  // Continues a paused track, fading in over `fadeIn` seconds.
  void Resume(float fadeIn = 0.f);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // the level a faded-in track reaches
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool useRealTime() const { return useRealTime_; }
  void SetUseRealTime(bool realTime) { useRealTime_ = realTime; }

  // The current track (the one faded in last) plays and is not paused or fading to a stop.
  bool isPlaying() const;
  bool isPaused() const;
  const std::shared_ptr<AudioClip>& clip() const;
  double time() const;
  // The current level of the current track, from 0 to 1 (times `volume`).
  float fadeLevel() const;

  void OnDisable() override;
  void OnDestroy() override;
  void AdvanceAudio(float realSeconds, float gameSeconds) override;
  void MixAudio() override;

 private:
  enum class AfterFade : uint8_t { Nothing, Stop, Pause };
  struct Deck {
    AudioVoice voice;
    float level = 0.f;   // 0..1
    float from = 0.f;    // the level the fade started at
    float target = 0.f;
    double fadeSeconds = 0.0, fadeElapsed = 0.0;
    AfterFade after = AfterFade::Nothing;
    bool held = false;   // paused
  };

  void FadeTo(Deck& deck, float target, float seconds, AfterFade after);
  void StopDeck(Deck& deck);
  void UpdateTicking();

  Deck decks_[2];
  int current_ = 0;
  float volume_ = 1.f;
  bool loop_ = true;
  bool useRealTime_ = true;
};

}  // namespace engine
