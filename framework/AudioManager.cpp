/*
 * Plays sounds through a fixed pool of kPoolSize sources that Start fills. The Play methods only
 * queue a request; OnUpdate first takes back finished sources, then starts at most one request per
 * call, and requests wait while no source is free. A source is known by its index in slots_, which
 * moves between FreeSources and busy_. PlayBuyOnShot skips the queue and plays on audioSource,
 * outside the pool.
 */
#include "framework/AudioManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/GameUtils.h"

AudioManager* AudioManager::Instance() {
  // The cached manager is searched for again once it is gone or being destroyed, so callers don't
  // get a dying one.
  if (!instance_ || instance_->IsDestroyedOrDestroying()) instance_ = engine::FindObjectOfType<AudioManager>();
  return instance_.get();
}

void AudioManager::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = &gameObject().AddComponent<engine::AudioSource>();
  audioSource->SetPlayOnAwake(false);
  audioSource->SetLoop(false);
  pool_.clear();
  busy_.clear();
  busy_.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    engine::AudioSource* source = nullptr;
    if (SourceTemplate) {
      engine::GameObject& copy = engine::Instantiate(*SourceTemplate, &transform());
      source = copy.GetComponent<engine::AudioSource>();
      if (!source) source = &copy.AddComponent<engine::AudioSource>();
    } else {
      source = &engine::GameObject::Create("SoundSource", &transform()).AddComponent<engine::AudioSource>();
    }
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    // Matches the unscaled clock that returnAt is measured on; otherwise a changed time scale
    // would put playback and slot release out of step.
    source->SetUseRealTime(true);
    slots_[static_cast<size_t>(i)] = Slot{source, &source->transform(), 0.0};
    pool_.push_back(source);
    FreeSources.push(i);
  }
}

void AudioManager::Enqueue(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread, bool force,
                           bool is2D) {
  if (!clip) return;
  // Forced requests skip this limit, so the queue can grow beyond kMaxPending.
  if (!force && PendingRequests.size() >= kMaxPending) return;
  PendingRequests.push(SoundRequest{clip, volumeOffset, pitchSpread, position, is2D});
}

void AudioManager::Play2D(const Clip& clip, float volumeOffset, float pitchSpread, bool force) {
  Enqueue(clip, {}, volumeOffset, pitchSpread, force, true);
}

void AudioManager::Play(const Clip& clip, engine::Vec2 position, float volumeOffset, float pitchSpread, bool force) {
  Enqueue(clip, position, volumeOffset, pitchSpread, force, false);
}

void AudioManager::PlayUnitHitSound(HitFeedbackType kind, engine::Vec2 position, float volumeOffset, float pitchSpread,
                                    bool force, const Clip& custom, bool isPlayer) {
  // Stays null for kinds without a list of their own, which then play `custom`.
  const std::vector<Clip>* from = nullptr;
  switch (kind) {
    case HitFeedbackType::CRIT: from = &crit_sounds; break;
    case HitFeedbackType::HURT: from = isPlayer ? &player_hurt_sounds : &hurt_sounds; break;
    case HitFeedbackType::BURN: from = &burn_sounds; break;
    case HitFeedbackType::DODGE: from = &dodge_sounds; break;
    default: break;
  }
  // An empty array gives no clip, which drops the request.
  const Clip clip = from ? (from->empty() ? Clip() : GameUtils::RandomElement(*from)) : custom;
  Play(clip, position, volumeOffset, pitchSpread, force);
}

void AudioManager::PlayBuyOnShot(float volume) {
  if (audioSource && BuySound) audioSource->PlayOneShot(BuySound, volume);
}

void AudioManager::ReturnFinished() {
  const double now = engine::Time::unscaledTime();
  // The predicate also frees the slot, so an index leaves busy_ and enters FreeSources in one step
  // and is never in both.
  std::erase_if(busy_, [&](int i) {
    if (slots_[static_cast<size_t>(i)].returnAt > now + 1e-6) return false;
    FreeSources.push(i);
    return true;
  });
}

void AudioManager::OnUpdate() {
  ReturnFinished();
  if (PendingRequests.empty() || FreeSources.empty()) return;
  const SoundRequest request = PendingRequests.pop();
  const int index = FreeSources.pop();
  Slot& slot = slots_[static_cast<size_t>(index)];
  if (request.Is2D) {
    slot.source->SetSpatialBlend(0.f);
  } else {
    slot.source->SetSpatialBlend(1.f);
    slot.transform->SetPosition(request.Position);
  }
  slot.source->SetClip(request.Clip);
  slot.source->SetVolume(1.f + request.VolumeOffset);
  const float pitch = 1.f + engine::Random::Global().Range(-request.PitchSpread, request.PitchSpread);
  slot.source->SetPitch(pitch);
  slot.source->Play();
  // The pitch changes how long the clip lasts: length 2 at pitch 0.5 holds the slot for 4. The
  // floor of 0.01 keeps a zero or negative pitch, possible with a spread of 1 or more, from
  // breaking the division.
  slot.returnAt = engine::Time::unscaledTime() + request.Clip->length() / static_cast<double>(std::max(pitch, 0.01f));
  busy_.push_back(index);
}
