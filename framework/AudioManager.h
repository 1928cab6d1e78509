#pragma once
// The gameplay sounds (hits, shots, steps, pickups, wave and run jingles), played through a fixed
// pool of 15 sound sources. Callers queue requests; at most one queued request starts per frame,
// so a burst of hits in one frame is spread over the following frames. A request is queued when
// it is forced, or when its clip is present and fewer than 32 are waiting; a request without a
// clip is always dropped. A source comes back to the pool when its sound has played out (clip
// length over pitch), counted on real time like the sound itself, so game speeds 2 and 4 never
// cut a sound off. The buy sound plays at once on the manager's own source.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/BehaviourBase.h"
#include "framework/HitFeedbackType.h"
#include "framework/RingQueue.h"

struct SoundRequest {
  std::shared_ptr<engine::AudioClip> Clip;
  float VolumeOffset = 0.f;  // added to 1 for the volume
  float PitchSpread = 0.f;   // the pitch is 1 plus a uniform value in [-spread, +spread]
  engine::Vec2 Position;
  bool Is2D = true;
};

class AudioManager : public BehaviourBase {
  DECLARE_BEHAVIOUR(AudioManager)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kPoolSize = 15;
  static constexpr size_t kMaxPending = 32;

  std::vector<Clip> crit_sounds;
  std::vector<Clip> hurt_sounds;
  std::vector<Clip> player_hurt_sounds;
  std::vector<Clip> burn_sounds;
  std::vector<Clip> dodge_sounds;
  Clip BuySound;
  // Copied 15 times to make the pool (a plain sound source when null).
  const engine::Prefab* SourceTemplate = nullptr;
  // The manager's own source (the buy sound); taken from the manager's object at start.
  engine::AudioSource* audioSource = nullptr;

  // The cached manager, searched in the loaded scenes when the cache is empty or gone.
  static AudioManager* Instance();
  // Empties the cache (the run manager does this when the run scene ends).
  static void ClearInstance() { instance_.reset(); }

  void Start() override;
  void OnUpdate() override;

  void Play2D(const Clip& clip, float volumeOffset, float pitchSpread, bool force);
  void Play(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread, bool force);
  void PlayUnitHitSound(HitFeedbackType kind, engine::Vec2 position, float volumeOffset, float pitchSpread, bool force,
                        const Clip& custom, bool isPlayer);
  void PlayBuyOnShot(float volume);

  size_t pendingCount() const { return PendingRequests.size(); }
  size_t freeCount() const { return FreeSources.size(); }
  // The pooled sources in creation order (empty before start).
  const std::vector<engine::AudioSource*>& pool() const { return pool_; }

 private:
  struct Slot {
    engine::AudioSource* source = nullptr;
    engine::Transform* transform = nullptr;
    double returnAt = 0.0;  // real seconds
  };

  void Enqueue(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread, bool force, bool is2D);
  void ReturnFinished();

  std::array<Slot, kPoolSize> slots_{};
  std::vector<engine::AudioSource*> pool_;
  RingQueue<int> FreeSources{kPoolSize};        // slot indices, oldest first
  std::vector<int> busy_;                       // slot indices in start order
  RingQueue<SoundRequest> PendingRequests{kMaxPending};

  static inline engine::Ref<AudioManager> instance_;
};
