/*
 * Plays music on two decks, so that one track can fade out while the next fades in. The public
 * calls change deck state and start or stop voices at once, while fades, pending stops and pauses,
 * and play time move on in AdvanceAudio. MixAudio then sends each playing deck's level, scaled by
 * the source's volume, to the device if there is one. When voices start or end, UpdateTicking
 * keeps the source ticking only while a deck plays.
 */
#include "engine/audio/MusicSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// A copy takes the settings but not the decks, so it starts with no track.
MusicSource::MusicSource(const MusicSource& other)
    : AudioEmitter(other), volume_(other.volume_), loop_(other.loop_), useRealTime_(other.useRealTime_) {}

void MusicSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.f, 1.f); }

// Starts from the deck's present level, so a fade that replaces an unfinished one does not jump.
// From level 0.4 to 0 over 2 seconds, the level is 0.2 after 1 second. With zero or negative
// seconds the level changes here, but `after` still waits for the next AdvanceAudio.
void MusicSource::FadeTo(Deck& deck, float target, float seconds, AfterFade after) {
  deck.from = deck.level;
  deck.target = target;
  deck.after = after;
  deck.fadeSeconds = seconds > 0.f ? seconds : 0.0;
  deck.fadeElapsed = 0.0;
  if (deck.fadeSeconds <= 0.0) deck.level = target;
}

void MusicSource::StopDeck(Deck& deck) {
  AudioSystem::StopVoice(deck.voice);
  deck.level = deck.from = deck.target = 0.f;
  deck.fadeSeconds = deck.fadeElapsed = 0.0;
  deck.after = AfterFade::Nothing;
  deck.held = false;
}

void MusicSource::Play(std::shared_ptr<AudioClip> clip, float fadeIn) {
  StopDeck(decks_[0]);
  StopDeck(decks_[1]);
  if (!clip) {
    LOG_WARN_LIMITED("Music: no track to play");
    UpdateTicking();
    return;
  }
  current_ = 0;
  Deck& d = decks_[current_];
  AudioSystem::StartVoice(d.voice, std::move(clip), loop_);
  d.level = 0.f;
  FadeTo(d, 1.f, fadeIn, AfterFade::Nothing);
  UpdateTicking();
  MixAudio();
}

void MusicSource::CrossFade(std::shared_ptr<AudioClip> clip, float seconds) {
  if (!clip) {
    LOG_WARN_LIMITED("Music: no track to fade to");
    return;
  }
  Deck& old = decks_[current_];
  if (old.voice.playing) FadeTo(old, 0.f, seconds, AfterFade::Stop);
  // With only two decks, a cross-fade begun during another reuses the deck still fading out, and
  // StopDeck cuts that older track short.
  current_ ^= 1;
  Deck& d = decks_[current_];
  StopDeck(d);
  AudioSystem::StartVoice(d.voice, std::move(clip), loop_);
  d.level = 0.f;
  FadeTo(d, 1.f, seconds, AfterFade::Nothing);
  if (!old.voice.playing) StopDeck(old);
  UpdateTicking();
  MixAudio();
}

void MusicSource::Stop(float fadeOut) {
  for (Deck& d : decks_) {
    if (!d.voice.playing) continue;
    // AdvanceAudio does not move a held deck's fade, so a paused track is stopped at once whatever
    // the fade-out.
    if (fadeOut > 0.f && !d.held) FadeTo(d, 0.f, fadeOut, AfterFade::Stop);
    else StopDeck(d);
  }
  UpdateTicking();
}

void MusicSource::Pause(float fadeOut) {
  Deck& d = decks_[current_];
  if (!d.voice.playing || d.held) return;
  if (fadeOut > 0.f) {
    FadeTo(d, 0.f, fadeOut, AfterFade::Pause);
    return;
  }
  d.held = true;
  AudioSystem::SetVoiceHeld(d.voice, true, d.voice.frozen);
}

void MusicSource::Resume(float fadeIn) {
  Deck& d = decks_[current_];
  if (!d.voice.playing) return;
  d.held = false;
  AudioSystem::SetVoiceHeld(d.voice, false, d.voice.frozen);
  // Also replaces a pending stop or pause, so resuming during a fade-out brings the track back up
  // from its present level.
  FadeTo(d, 1.f, fadeIn, AfterFade::Nothing);
  MixAudio();
}

bool MusicSource::isPlaying() const {
  const Deck& d = decks_[current_];
  // A track fading towards a pause still counts as playing until it is held.
  return d.voice.playing && !d.held && d.after != AfterFade::Stop;
}

bool MusicSource::isPaused() const {
  const Deck& d = decks_[current_];
  return d.voice.playing && d.held;
}

const std::shared_ptr<AudioClip>& MusicSource::clip() const { return decks_[current_].voice.clip; }
double MusicSource::time() const { return decks_[current_].voice.time; }
float MusicSource::fadeLevel() const { return decks_[current_].level; }

void MusicSource::OnDisable() { Stop(); }

void MusicSource::OnDestroy() {
  StopDeck(decks_[0]);
  StopDeck(decks_[1]);
  StopTicking();
}

void MusicSource::UpdateTicking() {
  if (decks_[0].voice.playing || decks_[1].voice.playing) StartTicking();
  else StopTicking();
}

void MusicSource::AdvanceAudio(float realSeconds, float gameSeconds) {
  const bool frozen = !useRealTime_ && Time::timeScale() <= 0.f;
  const float step = useRealTime_ ? realSeconds : gameSeconds;
  for (Deck& d : decks_) {
    if (!d.voice.playing) continue;
    AudioSystem::SetVoiceHeld(d.voice, d.held, frozen);
    if (d.held) continue;
    if (d.level != d.target) {
      d.fadeElapsed += step;
      // Within a microsecond counts as done, so summed frame times end a fade on its frame.
      if (d.fadeElapsed + 1e-6 >= d.fadeSeconds) d.level = d.target;
      else d.level = d.from + (d.target - d.from) * static_cast<float>(d.fadeElapsed / d.fadeSeconds);
    }
    if (d.level == d.target && d.after != AfterFade::Nothing) {
      const AfterFade after = d.after;
      d.after = AfterFade::Nothing;
      if (after == AfterFade::Stop) {
        StopDeck(d);
        continue;
      }
      d.held = true;
      AudioSystem::SetVoiceHeld(d.voice, true, frozen);
      continue;
    }
    if (!AudioSystem::AdvanceVoice(d.voice, step)) StopDeck(d);
  }
  UpdateTicking();
}

void MusicSource::MixAudio() {
  if (!AudioSystem::hasDevice()) return;
  for (Deck& d : decks_) {
    if (d.voice.playing) AudioSystem::MixVoice(d.voice, volume_ * d.level, 0.f);
  }
}

}  // namespace engine
