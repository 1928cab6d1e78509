/*
 * Turns the run's phase changes into track starts, fades and stops on one audio source.
 * OnRunStateChanged is the entry point: a wave start calls PlayNextTrack, which then keeps itself
 * going through the nextTrack_ timer until the shop or the finish cancels it. The fades are tweens
 * registered to this component, so one kill by owner reaches whichever is running. TrackQueue
 * holds what is left of the current rotation and is filled again from MusicTracks when it runs
 * empty.
 */
#include "run/MusicManager.h"

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/DifficultyCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/motion/Tween.h"

void MusicManager::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = &gameObject().AddComponent<engine::AudioSource>();
  audioSource->SetLoop(false);
  audioSource->SetPlayOnAwake(false);
  audioSource->SetUseRealTime(true);
  RunEvents::MatchStateChanged += RunEvents::MatchStateChangedEvent::DelegateType::Bind<&MusicManager::OnRunStateChanged>(this);
  if (const DifficultyCard* difficulty = PlayerRunData::Difficulty)
    LoadTracks(difficulty->DifficultyMapInfor.BGMPaths);
}

void MusicManager::OnDestroy() {
  RunEvents::MatchStateChanged -= RunEvents::MatchStateChangedEvent::DelegateType::Bind<&MusicManager::OnRunStateChanged>(this);
  // The timer and the fades call back into this object, so both have to end with it.
  nextTrack_.Cancel();
  engine::Tweens::Kill(this);
}

void MusicManager::LoadTracks(const std::vector<std::string>& paths) {
  // The queue is emptied too, or clips of the previous list would still be played from it.
  MusicTracks.clear();
  TrackQueue.clear();
  for (const std::string& path : paths)
    if (Clip clip = engine::AudioClip::Load(path)) MusicTracks.push_back(std::move(clip));
    else engine::log::Error("MusicManager: no music track at {}", path);
}

float MusicManager::GetVolume() const { return audioSource ? audioSource->volume() : 0.f; }
void MusicManager::SetVolume(float volume) {
  if (audioSource) audioSource->SetVolume(volume);
}
float MusicManager::SetStartVolume() {
  SetVolume(kStartVolume);
  return kStartVolume;
}
void MusicManager::StopSource() {
  if (audioSource) audioSource->Stop();
}
void MusicManager::PauseSource() {
  if (audioSource) audioSource->Pause();
  nextTrack_.Pause();
}

void MusicManager::FadeIn() {
  SetStartVolume();
  engine::Tweens::To([this] { return GetVolume(); }, [this](float v) { SetVolume(v); }, kFullVolume, kFadeInSeconds, this)
      .SetEase(engine::Ease::Linear);
}

void MusicManager::PlayNextTrack() {
  if (MusicTracks.empty() || !audioSource) return;
  if (TrackQueue.empty()) {
    // The draw only picks the starting track: 57 with 4 tracks gives 57 % 4 = 1, so the order is
    // 1, 2, 3, 0.
    const int r = engine::Random::Global().Range(0, 100);
    const size_t n = MusicTracks.size();
    for (size_t i = 0; i < n; ++i) TrackQueue.push(MusicTracks[(static_cast<size_t>(r) + i) % n]);
  }
  const Clip clip = TrackQueue.pop();
  audioSource->SetClip(clip);
  audioSource->Play();
  FadeIn();
  // A wave start may find an older timer still pending; left alone, it would cut into the new
  // track.
  nextTrack_.Cancel();
  nextTrack_ = engine::Timers::Register(static_cast<float>(clip->length()) + kTrackGap, [this] { PlayNextTrack(); },
                                        nullptr, false, true, this);
}

void MusicManager::OnRunStateChanged(MatchState state, bool cameFromPause) {
  // Wait leaves everything as it is, a running fade included.
  if (state == MatchState::Wait) return;
  // A fade of the phase before must not finish into this one.
  engine::Tweens::Kill(this);
  switch (state) {
    case MatchState::Playing:
      if (!cameFromPause) {
        PlayNextTrack();
      } else {
        if (audioSource) audioSource->UnPause();
        nextTrack_.Resume();
        FadeIn();
      }
      break;
    case MatchState::Pause:
      // Source and timer are paused only once the fade has ended, so the track fades out instead
      // of breaking off.
      engine::Tweens::To([this] { return GetVolume(); }, [this](float v) { SetVolume(v); }, 0.f, kFadeOutSeconds, this)
          .SetUpdate(true)
          .OnComplete([this] { PauseSource(); });
      break;
    case MatchState::Shoping:
      // Without this a track ending in the shop would start the next one.
      nextTrack_.Cancel();
      engine::Tweens::To([this] { return GetVolume(); }, [this](float v) { SetVolume(v); }, 0.f, kFadeOutSeconds, this)
          .SetEase(engine::Ease::Linear)
          .OnComplete([this] { StopSource(); });
      break;
    case MatchState::Finish:
      nextTrack_.Cancel();
      StopSource();
      break;
    case MatchState::Wait: break;
  }
}
