/*
 * Keeps one map from requested path to decoded clip, failures included as null. Load turns the
 * path into a file, fetches its bytes through Assets and lets AudioSystem decode them into a new
 * clip. When the last holder lets a clip go, its destructor gives the device samples back to
 * AudioSystem.
 */
#include "engine/audio/AudioClip.h"

#include <string>
#include <unordered_map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/services/Assets.h"

namespace engine {
namespace {

struct Cache {
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
};

Cache& C() {
  static Cache c;
  return c;
}

// The dot must come after the last slash: "a.b/click" has no extension, "a/click.wav" has one.
bool HasExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

}  // namespace

AudioClip::AudioClip(std::string path, double lengthSeconds, int frequency, int channels)
    : path_(std::move(path)), length_(lengthSeconds), frequency_(frequency), channels_(channels) {}

AudioClip::~AudioClip() { AudioSystem::FreeDeviceChunk(*this); }

std::string_view AudioClip::name() const {
  std::string_view n = path_;
  // The folder goes first, so a dot in a folder name cannot cut the result short.
  if (const size_t slash = n.find_last_of('/'); slash != std::string_view::npos) n.remove_prefix(slash + 1);
  if (const size_t dot = n.find_last_of('.'); dot != std::string_view::npos) n = n.substr(0, dot);
  return n;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  Cache& c = C();
  std::string key(path);
  if (auto it = c.clips.find(key); it != c.clips.end()) {
    // A null entry is an earlier failure; it is not tried again until ClearCache.
    if (!it->second) LOG_WARN_LIMITED("Sound clip not found: {}", path);
    return it->second;
  }

  std::string file;
  // A path whose extension finds no file still goes on to the loop, so "hit.2" can find
  // "hit.2.wav".
  if (HasExtension(path) && Assets::Exists(path)) {
    file = key;
  } else {
    for (const char* ext : {".wav", ".ogg", ".mp3"}) {
      if (Assets::Exists(key + ext)) {
        file = key + ext;
        break;
      }
    }
  }
  // A miss is remembered too, so asking again costs no file lookups.
  if (file.empty()) {
    LOG_WARN_LIMITED("Sound clip not found: {}", path);
    c.clips.emplace(std::move(key), nullptr);
    return nullptr;
  }
  const auto bytes = Assets::LoadBytes(file);
  auto clip = std::make_shared<AudioClip>(file, 0.0, 0, 0);
  if (!bytes || !AudioSystem::Decode(*bytes, file, *clip)) {
    LOG_WARN_LIMITED("Sound clip unreadable: {}", file);
    c.clips.emplace(std::move(key), nullptr);
    return nullptr;
  }
  // The key is the path as asked for, not the file found, so "click" and "click.wav" are cached as
  // two clips.
  c.clips.emplace(std::move(key), clip);
  return clip;
}

void AudioClip::ClearCache() { C().clips.clear(); }
size_t AudioClip::CachedCount() { return C().clips.size(); }

}  // namespace engine
