#pragma once
// The background music of a run: the tracks of the run's difficulty card, played one after another
// in a rotation that starts at a random track, following the run's phases. A wave start plays the
// next track of the rotation (fading in from 0.35 to 0.7 over 1 s of game time); a pause fades out
// over 0.5 s of real time and pauses; a resume continues the paused track with the same fade in;
// the shop fades out over 0.5 s of game time and stops; the finish stops at once. Each change of
// phase first kills the fade that was running. The next track follows half a second after a track
// ends; tracks play and are timed on real time (game speeds 2 and 4 do not shorten them), and that
// wait stands still while the game is paused.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/motion/Timer.h"
#include "framework/RingQueue.h"
#include "framework/MatchState.h"

class MusicManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr float kStartVolume = 0.35f;
  static constexpr float kFullVolume = 0.7f;
  static constexpr float kFadeInSeconds = 1.f;
  static constexpr float kFadeOutSeconds = 0.5f;
  static constexpr float kTrackGap = 0.5f;

  engine::AudioSource* audioSource = nullptr;
  std::vector<Clip> MusicTracks;
  RingQueue<Clip> TrackQueue;

  // Subscribes to the run's phase changes and loads the tracks of the run's difficulty.
  void Awake() override;
  void OnDestroy() override;

  void OnRunStateChanged(MatchState state, bool cameFromPause);
  void PlayNextTrack();
  // The tracks at these asset paths (a path that names no clip is logged and left out).
  void LoadTracks(const std::vector<std::string>& paths);

  const engine::Timer& nextTrackTimer() const { return nextTrack_; }

  float GetVolume() const;
  void SetVolume(float volume);

 private:
  float SetStartVolume();
  void FadeIn();
  void StopSource();
  void PauseSource();

  engine::Timer nextTrack_;
};
