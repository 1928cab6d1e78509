#pragma once
// The flickering marker shown where a monster, boss, tree or structure is about to appear. It
// counts down TimeBeforeSpawn sixtieths of a second (60 after its first use), steady at first and
// then flickering, and hands its request back through OnBirthTimeout. An enemy marker whose spot
// is occupied when the countdown ends moves to a new random point and counts down again.
// Markers are pooled by the spawner, which starts them and calls FlickerUpdate every frame.
#include <functional>

#include "combat/arena/ArenaSounds.h"
#include "combat/arena/SpawnRequest.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Prefab;
class SpriteRenderer;
class Transform;
class TriggerArea2D;
}  // namespace engine

class EntityBirth : public engine::Component {
 public:
  using TimeoutCall = std::function<void(EntityBirth*, SpawnRequest*)>;
  static constexpr float DimAlpha = 0.25f;
  static constexpr float kCountdown = 60.f;
  static constexpr float kDimTime = 6.f;
  static constexpr float kSolidPart = 3.25f;

  engine::SpriteRenderer* spriteRenderer = nullptr;  // the first sprite of the object when unset
  ArenaSounds::Clip BirthBeiginSound;
  ArenaSounds::Clip BirthEndSound;
  float TimeBeforeSpawn = kCountdown;  // sixtieths of a second
  engine::Color Color = engine::Color::Clear();
  float SolidTime = 0.f;
  SpawnRequest* Request = nullptr;
  float DimTime = 0.f;
  bool Occupied = false;
  TimeoutCall OnBirthTimeout;

  // A plain marker: a sprite and a trigger circle of radius 40 (when the scene gives no template).
  static const engine::Prefab& DefaultTemplate();

  engine::Transform& CachedTransform();

  void Begin();
  void FlickerUpdate();
  void SetBirthTimeoutCall(TimeoutCall call) { OnBirthTimeout = std::move(call); }
  void SetEntity(SpawnRequest* request);
  void QueueFree();

  // The marker's alpha as shown (the sprite's when there is one).
  float Alpha() const;

  // Slot in the spawner's active list (-1: not active); the spawner's own book-keeping.
  int activeIndex = -1;

  void Awake() override;
  void OnDestroy() override;
  // Finds its sprite and area and listens to the area, once: Awake does it, and the spawner does it
  // for a marker made ahead and held unwoken, so that waking it later adds no listener.
  void Listen();

 private:
  void SetAlpha(float a);
  void OnAreaEntered(engine::TriggerArea2D* other);
  void OnAreaLeft(engine::TriggerArea2D* other);

  engine::Transform* cachedTransform_ = nullptr;
  engine::TriggerArea2D* area_ = nullptr;
  bool listening_ = false;
  float alpha_ = 1.f;
};
