/*
 * Runs a marker's cycle: SetEntity stores the request and calls Begin, FlickerUpdate counts down,
 * and the timeout call gets the request back. The trigger area's events keep Occupied current,
 * which is read only when the countdown ends. QueueFree breaks the cycle off without making the
 * call.
 */
#include "combat/arena/EntityBirth.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/SpawnZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
}

const engine::Prefab& EntityBirth::DefaultTemplate() {
  static const engine::Prefab prefab("EntityBirth", [](engine::GameObject& o) {
    o.AddComponent<engine::SpriteRenderer>().SetPlaceholderSize({80.f, 80.f});
    o.AddComponent<engine::TriggerArea2D>().SetCircle(40.f);
    o.AddComponent<EntityBirth>();
  });
  return prefab;
}

engine::Transform& EntityBirth::CachedTransform() {
  if (!cachedTransform_) cachedTransform_ = &transform();
  return *cachedTransform_;
}

void EntityBirth::Awake() { Listen(); }

void EntityBirth::Listen() {
  if (listening_) return;
  listening_ = true;
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  area_ = GetComponent<engine::TriggerArea2D>();
  if (area_) {
    area_->onTriggerEnter.Add(AreaDelegate::Bind<&EntityBirth::OnAreaEntered>(this));
    area_->onTriggerExit.Add(AreaDelegate::Bind<&EntityBirth::OnAreaLeft>(this));
  }
}

void EntityBirth::OnDestroy() {
  if (area_ && area_->IsAlive()) {
    area_->onTriggerEnter.Remove(AreaDelegate::Bind<&EntityBirth::OnAreaEntered>(this));
    area_->onTriggerExit.Remove(AreaDelegate::Bind<&EntityBirth::OnAreaLeft>(this));
  }
}

void EntityBirth::OnAreaEntered(engine::TriggerArea2D*) { Occupied = true; }
void EntityBirth::OnAreaLeft(engine::TriggerArea2D*) { Occupied = false; }

float EntityBirth::Alpha() const { return spriteRenderer ? spriteRenderer->color().a : alpha_; }

void EntityBirth::SetAlpha(float a) {
  alpha_ = a;
  if (!spriteRenderer) return;
  engine::Color c = spriteRenderer->color();
  c.a = a;
  spriteRenderer->SetColor(c);
}

// Color and the position must be set before this runs: the colour is copied to the sprite and the
// sound plays at the marker's place.
void EntityBirth::Begin() {
  // A countdown of 60 gives about 18.5 sixtieths of steady light.
  SolidTime = TimeBeforeSpawn / kSolidPart;
  alpha_ = Color.a;
  if (spriteRenderer) spriteRenderer->SetColor(Color);
  gameObject().SetActive(true);
  CachedTransform().SetRotation(ArenaRandom::Range(0.f, 360.f));
  ArenaSounds::PlayAt(BirthBeiginSound, CachedTransform().position(), 0.f, 0.2f);
}

void EntityBirth::SetEntity(SpawnRequest* request) {
  // A flag left from the marker's previous use must not count against the new request.
  Occupied = false;
  Request = request;
  Begin();
}

void EntityBirth::QueueFree() {
  // The request is dropped, not recycled, so a caller that still needs it reads Request first.
  Request = nullptr;
  gameObject().SetActive(false);
}

void EntityBirth::FlickerUpdate() {
  if (TimeBeforeSpawn > 0.f) {
    float a = Alpha();
    const float s = engine::Time::deltaTime() * 60.f;
    TimeBeforeSpawn -= s;
    if (a > DimAlpha) {
      SolidTime -= s;
      if (SolidTime <= 0.f) {
        // SolidTime is not refilled, so after each dim spell of 6 sixtieths the marker is bright
        // for a single update and then dims again.
        DimTime = kDimTime;
        a = DimAlpha;
      }
    } else {
      DimTime -= s;
      if (DimTime <= 0.f) a = 1.f;
    }
    SetAlpha(a);
    return;
  }

  // Refilled on both paths below: for the second countdown of a moved marker and for the next use
  // of a finished one.
  TimeBeforeSpawn = kCountdown;
  if (Occupied && Request && Request->Kind == UnitType::ENEMY) {
    const engine::Vec2 p = SpawnZone::GetRandomPointNearEdge(64);
    CachedTransform().SetPosition(p);
    // The entity is placed at the request's position, not the marker's, so both must move
    // together.
    Request->Position = p;
    return;
  }
  ArenaSounds::PlayAt(BirthEndSound, CachedTransform().position(), -0.15f, 0.2f);
  gameObject().SetActive(false);
  // The call is taken out and the member cleared first, because the callback frees this marker for
  // reuse. Clearing it afterwards could wipe a call set for a new birth.
  TimeoutCall call = std::move(OnBirthTimeout);
  OnBirthTimeout = nullptr;
  if (call) call(this, Request);
}
