/*
 * Runs one main voice and a fixed set of one-shot voices, all sharing the source's volume, pitch,
 * position and pause state. Play and PlayOneShot start voices through AudioSystem and put the
 * source on its ticking list. From then on AdvanceAudio moves the clocks each frame and MixAudio
 * sends volume and pan to the device. The source leaves the list once no voice is playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Copies the settings only. The copy starts silent and unpaused, because two sources must not
// share a voice's mixer channel.
AudioSource::AudioSource(const AudioSource& other)
    : AudioEmitter(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      loop_(other.loop_),
      useRealTime_(other.useRealTime_),
      playOnAwake_(other.playOnAwake_) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  AudioSystem::StopVoice(main_);
  clip_ = std::move(clip);
  // One-shots survive a clip change, so the source keeps ticking if one is still playing.
  UpdateTicking();
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.f, 1.f); }
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.f, 3.f); }

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // The source's clock follows at once; the device keeps the looping it was started with.
  if (main_.playing) main_.loop = loop;
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(0.f, minDistance);
  // The maximum is raised to the minimum when given lower: (300, 100) becomes 300 and 300.
  maxDistance_ = std::max(minDistance_, maxDistance);
}

void AudioSource::Play() {
  if (!clip_) {
    LOG_WARN_LIMITED("Sound: {} has no clip to play", IsAlive() ? name() : std::string("a source"));
    return;
  }
  paused_ = false;
  // Clearing paused_ applies to the whole source, so paused one-shots resume along with the main
  // clip.
  for (AudioVoice& v : shots_) AudioSystem::SetVoiceHeld(v, false, v.frozen);
  AudioSystem::StartVoice(main_, clip_, loop_);
  UpdateTicking();
  // StartVoice sets the channel's volume to 0; mixing here makes the sound audible without waiting
  // for the frame's mix.
  MixAudio();
}

void AudioSource::Stop() {
  AudioSystem::StopVoice(main_);
  for (AudioVoice& v : shots_) AudioSystem::StopVoice(v);
  paused_ = false;
  UpdateTicking();
}

void AudioSource::Pause() {
  paused_ = true;
  // The frozen flag is passed back unchanged, so pausing does not disturb a hold caused by time
  // scale 0.
  AudioSystem::SetVoiceHeld(main_, true, main_.frozen);
  for (AudioVoice& v : shots_) AudioSystem::SetVoiceHeld(v, true, v.frozen);
}

void AudioSource::UnPause() {
  paused_ = false;
  AudioSystem::SetVoiceHeld(main_, false, main_.frozen);
  for (AudioVoice& v : shots_) AudioSystem::SetVoiceHeld(v, false, v.frozen);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    LOG_WARN_LIMITED("Sound: a one-shot without a clip on {}", IsAlive() ? name() : std::string("a source"));
    return;
  }
  AudioVoice* slot = nullptr;
  for (AudioVoice& v : shots_) {
    if (!v.playing) {
      slot = &v;
      break;
    }
  }
  if (!slot) {
    // All busy: cut off the one with the least left to play.
    slot = &shots_[0];
    for (AudioVoice& v : shots_) {
      // Every slot is playing here, so each has a clip. With 0.5 s left in one and 2 s in another,
      // the first is reused.
      if (v.clip->length() - v.time < slot->clip->length() - slot->time) slot = &v;
    }
  }
  AudioSystem::StartVoice(*slot, std::move(clip), false);
  // StartVoice does not touch gain, so a reused slot would otherwise keep the scale of its
  // previous sound.
  slot->gain = std::max(0.f, volumeScale);
  // On a paused source a new one-shot waits at its start until UnPause or Play.
  if (paused_) AudioSystem::SetVoiceHeld(*slot, true, false);
  UpdateTicking();
  MixAudio();
}

void AudioSource::SetTime(double seconds) {
  if (!main_.playing || !main_.clip) return;
  // The device keeps its own place; only the source's clock moves.
  main_.time = std::clamp(seconds, 0.0, main_.clip->length());
}

int AudioSource::oneShotCount() const {
  int n = 0;
  for (const AudioVoice& v : shots_) n += v.playing ? 1 : 0;
  return n;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  StopTicking();
}

void AudioSource::UpdateTicking() {
  if (main_.playing || oneShotCount() > 0) StartTicking();
  else StopTicking();
}

void AudioSource::AdvanceAudio(float realSeconds, float gameSeconds) {
  // Only sources on game time freeze at time scale 0.
  const bool frozen = !useRealTime_ && Time::timeScale() <= 0.f;
  // At pitch 2, a frame of 0.016 s moves the clocks by 0.032 s.
  const double step = static_cast<double>(useRealTime_ ? realSeconds : gameSeconds) * pitch_;
  AudioSystem::SetVoiceHeld(main_, paused_, frozen);
  AudioSystem::AdvanceVoice(main_, step);
  for (AudioVoice& v : shots_) {
    if (!v.playing) continue;
    AudioSystem::SetVoiceHeld(v, paused_, frozen);
    AudioSystem::AdvanceVoice(v, step);
  }
  // Voices may have ended above, and this can take the source off the list while AudioSystem is
  // walking it.
  UpdateTicking();
}

void AudioSource::MixOne(AudioVoice& voice, float gain, float pan) {
  if (voice.playing) AudioSystem::MixVoice(voice, volume_ * voice.gain * gain, pan);
}

void AudioSource::MixAudio() {
  if (!AudioSystem::hasDevice()) return;
  float gain = 1.f, pan = 0.f;
  if (spatialBlend_ > 0.f && IsAlive()) {
    AudioSystem::Spatialize(transform().position(), spatialBlend_, minDistance_, maxDistance_, gain, pan);
  }
  MixOne(main_, gain, pan);
  for (AudioVoice& v : shots_) MixOne(v, gain, pan);
}

}  // namespace engine
