#pragma once
// The sound system: the output (an SDL_mixer device, or silent for headless runs), the listener,
// and the per-frame step of every sound source. Whatever the output, sources keep their own clock:
// each frame a playing sound advances by the frame's game or real time times its pitch, and ends
// when it reaches the clip's length, so game logic and tests see the same play state and timing
// with or without a device. Silent is the default until `Init` opens a device.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioListener;

enum class AudioOutput : uint8_t { Silent, Device };

// One sounding clip: the clip, its place in it and the device channel that plays it (-1: none).
struct AudioVoice {
  std::shared_ptr<AudioClip> clip;
  double time = 0.0;       // seconds into the clip
  float gain = 1.f;        // a one-shot's volume scale or a fade's level
  int channel = -1;
  bool playing = false;    // started and not ended or stopped
  bool paused = false;     // held by its owner
  bool frozen = false;     // held because its clock stands still (game time at time scale 0)
  bool loop = false;
  // What was last sent to the device, so unchanged values are not sent again.
  int sentVolume = -1;
  int sentPan = 1000;
};

// A component that the sound system advances each frame while it has something playing.
class AudioEmitter : public Component {
 public:
  AudioEmitter() = default;
  AudioEmitter(const AudioEmitter& other) : Component(other) {}  // a copy starts silent
  ~AudioEmitter() override;
  // Called once per frame, before the game's updates, with the frame's real and game seconds.
  virtual void AdvanceAudio(float realSeconds, float gameSeconds) = 0;
  // Called once per frame after the game's updates: volume and pan to the device.
  virtual void MixAudio() = 0;

 protected:
  void StartTicking();
  void StopTicking();
  bool ticking() const { return tickIndex_ >= 0; }

 private:
  friend class AudioSystem;
  int tickIndex_ = -1;
};

class AudioSystem {
 public:
  // Opens the output. Device: SDL_mixer on the default driver; when that fails the system stays
  // silent (logged) and this returns false. Cached clips are decoded again for the new output.
  static bool Init(AudioOutput output);
  static void Shutdown();
  static AudioOutput output();
  static bool hasDevice();

  static float masterVolume();
  static void SetMasterVolume(float volume);

  // The listener that positional sounds are heard from (the first enabled one); may be null.
  static AudioListener* listener();

  // --- voices (used by the sources) ---
  static void StartVoice(AudioVoice& voice, std::shared_ptr<AudioClip> clip, bool loop);
  static void StopVoice(AudioVoice& voice);
  static void SetVoiceHeld(AudioVoice& voice, bool paused, bool frozen);
  // Advances a playing voice by `seconds` of its clock; false once it has ended (and is stopped).
  static bool AdvanceVoice(AudioVoice& voice, double seconds);
  // Sends volume (0..1, before the master volume) and pan (-1 left .. 1 right) to the device.
  static void MixVoice(AudioVoice& voice, float volume, float pan);
  // Gain and pan of a sound at `position` heard from the listener. `blend` 0 is a plain 2D sound
  // (gain 1, centre); 1 is fully positional: full gain up to `minDistance`, falling linearly to
  // silence at `maxDistance`, panned by the horizontal offset over `maxDistance`.
  static void Spatialize(Vec2 position, float blend, float minDistance, float maxDistance, float& gain,
                         float& pan);

  // Number of emitters with something playing (for tests and diagnostics).
  static size_t tickingCount();
  // Stops every voice and forgets the emitters and the listener; the output stays as it is.
  static void ResetForTests();

  // --- used by AudioClip and AudioListener ---
  // Decodes a sound file's bytes: length, rate, channels, and the device's copy when open.
  static bool Decode(const std::vector<uint8_t>& bytes, std::string_view path, AudioClip& into);
  static void FreeDeviceChunk(AudioClip& clip);
  static void AddListener(AudioListener* listener);
  static void RemoveListener(AudioListener* listener);

 private:
  friend class AudioEmitter;
  static void AddEmitter(AudioEmitter* emitter);
  static void RemoveEmitter(AudioEmitter* emitter);
};

}  // namespace engine
