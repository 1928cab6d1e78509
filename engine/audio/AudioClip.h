#pragma once
// A decoded sound: its length, sample rate and, when a sound device is open, the device's copy of
// the samples. Clips are loaded by asset path and cached; a path without an extension finds the
// first of ".wav", ".ogg", ".mp3". A clip that cannot be found or decoded is a warning (rate
// limited) and gives nothing; callers play nothing for it.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string path, double lengthSeconds, int frequency, int channels);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  // The name of the file without folder and extension ("Sounds/UI/click.wav" -> "click").
  std::string_view name() const;
  double length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // The cached clip at `path`, loading it on first use; none (with a warning) when missing.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Drops every cached clip; clips still held by sources stay alive until released.
  static void ClearCache();
  static size_t CachedCount();

  // The device's samples (a Mix_Chunk), null without a device.
  void* deviceChunk() const { return chunk_; }

 private:
  friend class AudioSystem;
  std::string path_;
  double length_ = 0.0;
  int frequency_ = 0;
  int channels_ = 0;
  void* chunk_ = nullptr;
};

}  // namespace engine
