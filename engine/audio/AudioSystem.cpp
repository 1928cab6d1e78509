/*
 * Owns the SDL mixer, its channels and the list of emitters that need a call each frame. A voice
 * always runs on its own clock, and holds a mixer channel only when a device is open and one is
 * free, so timing works the same in silence. Hooks advance the emitters at frame begin and mix
 * them after late update. Decoding fills a clip's length and, with a device, its samples. Channels
 * must be halted and clips released before the mixer closes.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Sizes both the mixer's channel set and the channelUsed table, which must agree.
constexpr int kChannels = 64;
constexpr int kRate = 44100;

struct State {
  AudioOutput output = AudioOutput::Silent;
  bool deviceOpen = false;    // a real device: voices are heard
  bool decoderOpen = false;   // a mixer on the dummy driver, only to decode non-WAV files when silent
  float master = 1.f;
  // Marks channels held by a voice. A channel stays taken after its samples run out, until the
  // voice is stopped.
  std::array<bool, kChannels> channelUsed{};
  std::vector<AudioEmitter*> emitters;
  std::vector<AudioListener*> listeners;
  bool hooked = false;
};

State& S() {
  static State s;
  return s;
}

// Installs the two frame hooks once. They stay installed through Shutdown and a later Init, and
// simply find an empty list when nothing plays.
void EnsureHooks() {
  State& s = S();
  if (s.hooked) return;
  s.hooked = true;
  s.emitters.reserve(64);
  MainLoop::AddHook(LoopPhase::FrameBegin, [] {
    auto& list = S().emitters;
    const float real = Time::unscaledDeltaTime();
    const float game = Time::deltaTime();
    // Backwards: an emitter whose sound ends leaves the list, and the last one takes its place.
    for (size_t i = list.size(); i-- > 0;) {
      // One call may remove more than one emitter, so the index is checked against the current
      // size again.
      if (i < list.size()) list[i]->AdvanceAudio(real, game);
    }
  });
  // Mixing comes after late update so that pan and distance use the positions of this frame.
  MainLoop::AddHook(LoopPhase::PostLateUpdate, [] {
    auto& list = S().emitters;
    for (size_t i = list.size(); i-- > 0;) {
      if (i < list.size()) list[i]->MixAudio();
    }
  });
}

int AllocChannel() {
  State& s = S();
  for (int i = 0; i < kChannels; ++i) {
    if (!s.channelUsed[static_cast<size_t>(i)]) {
      s.channelUsed[static_cast<size_t>(i)] = true;
      return i;
    }
  }
  // -1 means no channel is free; the voice then plays unheard.
  return -1;
}

void FreeChannel(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  // Halted before it is marked free, so the next voice does not take over a channel that is still
  // sounding.
  Mix_HaltChannel(channel);
  S().channelUsed[static_cast<size_t>(channel)] = false;
}

bool OpenMixer(const char* driver) {
  // The hint has to be in place before the audio subsystem starts. Resetting it undoes a "dummy"
  // left by an earlier silent decode.
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("Sound: no audio driver ({})", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // A buffer of 1024 sample frames at 44100 Hz is about 23 ms of sound.
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warn("Sound: cannot open the audio device ({})", Mix_GetError());
    // Balances the SDL_InitSubSystem above, since the caller will not close a mixer that never
    // opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL_mixer starts with 8 channels, too few for the indexes AllocChannel gives out.
  Mix_AllocateChannels(kChannels);
  return true;
}

void CloseMixer() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Looks for "RIFF" at bytes 0 to 3 and "WAVE" at 8 to 11. The four bytes between hold a size and
// are not compared.
bool IsRiff(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
         std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
}

// The mixer converts samples to its own format on loading, so the rate and channels reported are
// the mixer's, not the file's. At 44100 Hz, 16-bit stereo takes 4 bytes a frame, so 176400 bytes
// are 44100 frames, or 1 second.
double ChunkSeconds(const Mix_Chunk* chunk, int& frequency, int& channels) {
  int freq = 0, chans = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &chans) || freq <= 0 || chans <= 0) return 0.0;
  frequency = freq;
  channels = chans;
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * chans;
  return bytesPerFrame > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame / freq : 0.0;
}

}  // namespace

// Leaves the list before the memory goes, or the hooks would call a dead emitter.
AudioEmitter::~AudioEmitter() { StopTicking(); }

void AudioEmitter::StartTicking() {
  // An index below 0 means not listed, which keeps an emitter from being added twice.
  if (tickIndex_ < 0) AudioSystem::AddEmitter(this);
}

void AudioEmitter::StopTicking() {
  if (tickIndex_ >= 0) AudioSystem::RemoveEmitter(this);
}

void AudioSystem::AddEmitter(AudioEmitter* emitter) {
  EnsureHooks();
  auto& list = S().emitters;
  emitter->tickIndex_ = static_cast<int>(list.size());
  list.push_back(emitter);
}

// Removes without shifting: the last emitter moves into the gap. Removing A from A, B, C leaves C,
// B, with C's index set to 0.
void AudioSystem::RemoveEmitter(AudioEmitter* emitter) {
  auto& list = S().emitters;
  const auto i = static_cast<size_t>(emitter->tickIndex_);
  if (i < list.size() && list[i] == emitter) {
    list[i] = list.back();
    list[i]->tickIndex_ = static_cast<int>(i);
    list.pop_back();
  }
  // Must come last: when the emitter is itself the last entry, the lines above have just written
  // its old index back.
  emitter->tickIndex_ = -1;
}

// Can be called again to switch output: an open mixer is closed first. Returns whether the
// requested output was obtained, so a device that fails to open gives false and leaves the system
// silent.
bool AudioSystem::Init(AudioOutput output) {
  State& s = S();
  EnsureHooks();
  if (s.deviceOpen || s.decoderOpen) {
    for (int i = 0; i < kChannels; ++i) FreeChannel(i);
    // Cached clips go while the mixer is still open and deviceOpen still true, because
    // FreeDeviceChunk frees samples only then.
    AudioClip::ClearCache();
    CloseMixer();
    s.deviceOpen = s.decoderOpen = false;
  }
  s.output = AudioOutput::Silent;
  if (output == AudioOutput::Device) {
    if (OpenMixer(nullptr)) {
      s.deviceOpen = true;
      s.output = AudioOutput::Device;
    } else {
      log::Warn("Sound: playing silently");
    }
  }
  // Clips decoded in silence carry no samples and would stay unheard on a device, so they must be
  // loaded anew.
  AudioClip::ClearCache();
  return s.output == output;
}

void AudioSystem::Shutdown() {
  State& s = S();
  // Resetting the indexes lets emitters that outlive the system be stopped, destroyed or started
  // again without touching the emptied list.
  for (AudioEmitter* e : s.emitters) e->tickIndex_ = -1;
  s.emitters.clear();
  for (int i = 0; i < kChannels; ++i) {
    if (s.channelUsed[static_cast<size_t>(i)]) FreeChannel(i);
  }
  AudioClip::ClearCache();
  if (s.deviceOpen || s.decoderOpen) CloseMixer();
  s.deviceOpen = s.decoderOpen = false;
  s.output = AudioOutput::Silent;
}

AudioOutput AudioSystem::output() { return S().output; }
bool AudioSystem::hasDevice() { return S().deviceOpen; }
float AudioSystem::masterVolume() { return S().master; }
void AudioSystem::SetMasterVolume(float volume) { S().master = std::clamp(volume, 0.f, 1.f); }

// Goes through the listeners in the order they were added and gives null when none is active.
AudioListener* AudioSystem::listener() {
  for (AudioListener* l : S().listeners)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::AddListener(AudioListener* listener) {
  auto& list = S().listeners;
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) { std::erase(S().listeners, listener); }

// Restarts the voice from the beginning. The clip is taken by value, so it stays alive even if
// StopVoice drops the voice's own reference to the same clip.
void AudioSystem::StartVoice(AudioVoice& voice, std::shared_ptr<AudioClip> clip, bool loop) {
  StopVoice(voice);
  if (!clip) return;
  voice.clip = std::move(clip);
  voice.time = 0.0;
  voice.playing = true;
  voice.paused = voice.frozen = false;
  voice.loop = loop;
  // Both values lie outside what MixVoice can compute (0 to 128 and -127 to 127), so the first mix
  // sends volume and pan.
  voice.sentVolume = -1;
  voice.sentPan = 1000;
  // The voice is already playing by its clock here; only the audible part is left out.
  if (!S().deviceOpen || !voice.clip->deviceChunk()) return;
  voice.channel = AllocChannel();
  if (voice.channel < 0) {
    LOG_WARN_LIMITED("Sound: every channel is busy; {} plays unheard", voice.clip->path());
    return;
  }
  Mix_Volume(voice.channel, 0);  // the owner mixes it at once
  // For SDL_mixer a loop count of -1 repeats forever and 0 plays once.
  if (Mix_PlayChannel(voice.channel, static_cast<Mix_Chunk*>(voice.clip->deviceChunk()), loop ? -1 : 0) < 0) {
    LOG_WARN_LIMITED("Sound: cannot play {} ({})", voice.clip->path(), Mix_GetError());
    FreeChannel(voice.channel);
    voice.channel = -1;
  }
}

void AudioSystem::StopVoice(AudioVoice& voice) {
  // The channel is halted before the clip is released below, since that may free the samples it is
  // reading.
  if (voice.channel >= 0) FreeChannel(voice.channel);
  voice.channel = -1;
  voice.playing = false;
  voice.paused = voice.frozen = false;
  voice.time = 0.0;
  voice.clip.reset();
}

// A voice is held for two independent reasons, and its channel runs only when neither applies.
// Going from paused and frozen to just paused changes nothing on the device.
void AudioSystem::SetVoiceHeld(AudioVoice& voice, bool paused, bool frozen) {
  const bool wasHeld = voice.paused || voice.frozen;
  voice.paused = paused;
  voice.frozen = frozen;
  const bool held = paused || frozen;
  if (voice.channel < 0 || held == wasHeld) return;
  if (held) Mix_Pause(voice.channel);
  else Mix_Resume(voice.channel);
}

bool AudioSystem::AdvanceVoice(AudioVoice& voice, double seconds) {
  if (!voice.playing) return false;
  if (voice.paused || voice.frozen) return true;
  voice.time += seconds;
  const double length = voice.clip ? voice.clip->length() : 0.0;
  // Within a microsecond of the end counts as the end, so summed frame times end a clip on its frame.
  if (voice.time + 1e-6 < length) return true;
  if (voice.loop && length > 0.0) {
    // The overshoot is kept so loops do not drift: at 2.03 s in a 2 s clip the clock goes on from
    // 0.03 s.
    voice.time = std::fmod(voice.time, length);
    return true;
  }
  StopVoice(voice);
  return false;
}

void AudioSystem::MixVoice(AudioVoice& voice, float volume, float pan) {
  if (voice.channel < 0) return;
  // Volume 0.5 with master 0.5 gives 0.25 of MIX_MAX_VOLUME (128), so 32 is sent.
  const int v = static_cast<int>(std::lround(std::clamp(volume * S().master, 0.f, 1.f) * MIX_MAX_VOLUME));
  if (v != voice.sentVolume) {
    Mix_Volume(voice.channel, v);
    voice.sentVolume = v;
  }
  const int p = static_cast<int>(std::lround(std::clamp(pan, -1.f, 1.f) * 127.f));  // -127..127
  if (p != voice.sentPan) {
    // Only the side away from the sound is lowered. A pan of 0.5 gives p = 64, so left is 127 and
    // right 255; in the centre both are 255.
    const int left = p > 0 ? 255 - p * 2 : 255;
    const int right = p < 0 ? 255 + p * 2 : 255;
    Mix_SetPanning(voice.channel, static_cast<Uint8>(std::clamp(left, 0, 255)),
                   static_cast<Uint8>(std::clamp(right, 0, 255)));
    voice.sentPan = p;
  }
}

// Gain falls linearly from 1 at minDistance to 0 at maxDistance, and blend moves it from plain 2D
// towards that. With distances 200 and 1500, a sound 850 away has heard = 0.5; blend 0.5 makes the
// gain 0.75. If it lies 750 to the right, pan is 0.5 * 0.5 = 0.25.
void AudioSystem::Spatialize(Vec2 position, float blend, float minDistance, float maxDistance, float& gain,
                             float& pan) {
  gain = 1.f;
  pan = 0.f;
  blend = math::Clamp01(blend);
  AudioListener* l = listener();
  // Without a listener the sound plays as plain 2D, at full gain and centred.
  if (blend <= 0.f || !l) return;
  const Vec2 offset = position - l->transform().position();
  const float d = offset.Magnitude();
  float heard = 1.f;
  // With no range to fade over, the division below would be by zero or negative, so hearing is all
  // or nothing.
  if (maxDistance <= minDistance) heard = d <= minDistance ? 1.f : 0.f;
  else if (d > minDistance) heard = 1.f - math::Clamp01((d - minDistance) / (maxDistance - minDistance));
  gain = 1.f + (heard - 1.f) * blend;
  const float width = maxDistance > 0.f ? maxDistance : 1.f;
  pan = std::clamp(offset.x / width, -1.f, 1.f) * blend;
}

size_t AudioSystem::tickingCount() { return S().emitters.size(); }

// Clears emitters, listeners, channels and master volume, but keeps the mixer, output mode, hooks
// and cached clips.
void AudioSystem::ResetForTests() {
  State& s = S();
  for (AudioEmitter* e : s.emitters) e->tickIndex_ = -1;
  s.emitters.clear();
  s.listeners.clear();
  for (int i = 0; i < kChannels; ++i) {
    if (s.channelUsed[static_cast<size_t>(i)]) FreeChannel(i);
  }
  s.master = 1.f;
}

// With a device every format goes through the mixer, because the samples are needed. In silence
// WAV data takes the short way above it and other formats use a dummy mixer. On failure `into` is
// left unchanged.
bool AudioSystem::Decode(const std::vector<uint8_t>& bytes, std::string_view path, AudioClip& into) {
  State& s = S();
  if (bytes.empty()) return false;
  if (!s.deviceOpen && IsRiff(bytes)) {
    // Silent: only the length is needed; SDL reads WAV files without an audio device.
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The stream reads straight from bytes without copying; the 1 passed to the loader makes it
    // close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
      log::Warn("Sound: cannot decode {} ({})", path, SDL_GetError());
      return false;
    }
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    into.frequency_ = spec.freq;
    into.channels_ = spec.channels;
    into.length_ = bytesPerFrame > 0 && spec.freq > 0 ? static_cast<double>(length) / bytesPerFrame / spec.freq : 0.0;
    return true;
  }
  if (!s.deviceOpen && !s.decoderOpen) {
    // Compressed files need the mixer's decoders, which need an open mixer: a dummy one is enough.
    if (!OpenMixer("dummy")) return false;
    // Remembered so later silent decodes reuse the mixer, and so Init or Shutdown closes it.
    s.decoderOpen = true;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    log::Warn("Sound: cannot decode {} ({})", path, Mix_GetError());
    return false;
  }
  into.length_ = ChunkSeconds(chunk, into.frequency_, into.channels_);
  // With a device the clip takes over the chunk and gives it back through FreeDeviceChunk; in
  // silence only the length was wanted.
  if (s.deviceOpen) into.chunk_ = chunk;
  else Mix_FreeChunk(chunk);
  return true;
}

// A clip decoded in silence has no chunk and returns at once.
void AudioSystem::FreeDeviceChunk(AudioClip& clip) {
  if (!clip.chunk_) return;
  // A clip outlives its channels: every voice holds the clip, and stops before releasing it.
  if (S().deviceOpen) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk_));
  clip.chunk_ = nullptr;
}

}  // namespace engine
