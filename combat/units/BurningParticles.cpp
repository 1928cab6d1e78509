/*
 * Shows a unit's flames and hands its burning on to one neighbour that is already burning. Awake
 * finds the component's parts and hooks the area's enter and exit events, which maintain inRange_.
 * OnUpdate searches that list for a target, so a unit has to pass through OnAreaEnter before it
 * can be chosen. The optional BurningData ties the two halves together: it picks the flame colour
 * and its Spread counts how many hand-overs remain.
 */
#include "combat/units/BurningParticles.h"

#include <algorithm>

#include "combat/units/PlayerRunData.h"
#include "combat/units/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"

namespace {
const StatKey kBurningSpread{"burning_spread"};
using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
}  // namespace

void BurningParticles::Awake() {
  if (!Particle) Particle = GetComponent<engine::ParticleSystem>();
  if (!Collider) Collider = GetComponent<engine::TriggerArea2D>();
  if (!Owner) Owner = gameObject().GetComponentInParent<Unit>();
  if (RedColor.keys.empty()) RedColor.keys = {{0.f, {1.f, 0.55f, 0.1f, 1.f}}, {1.f, {0.8f, 0.1f, 0.f, 0.f}}};
  if (BlueColor.keys.empty()) BlueColor.keys = {{0.f, {0.3f, 0.7f, 1.f, 1.f}}, {1.f, {0.1f, 0.2f, 0.9f, 0.f}}};
  // Burning starts in the fight: the flames' pool and the room for either colour are made now.
  if (engine::ParticleSystem* flames = Particle.get()) {
    flames->MakePool();
    flames->settings().colorOverLifetime.keys.reserve(std::max(RedColor.keys.size(), BlueColor.keys.size()));
  }
  Listen();
  DeactivateSpread();
}

// listening_ keeps a second call from adding the handlers twice, and it tells OnDestroy whether
// there is anything to remove.
void BurningParticles::Listen() {
  if (listening_ || !Collider) return;
  Collider->onTriggerEnter.Add(AreaDelegate::Bind<&BurningParticles::OnAreaEnter>(this));
  Collider->onTriggerExit.Add(AreaDelegate::Bind<&BurningParticles::OnAreaExit>(this));
  listening_ = true;
}

void BurningParticles::OnDestroy() {
  if (listening_ && Collider) {
    Collider->onTriggerEnter.Remove(AreaDelegate::Bind<&BurningParticles::OnAreaEnter>(this));
    Collider->onTriggerExit.Remove(AreaDelegate::Bind<&BurningParticles::OnAreaExit>(this));
  }
  listening_ = false;
}

// A missing run or a missing stat counts the same as a value below 1: the area is switched off. A
// value of 1 or more leaves the area as it is.
void BurningParticles::InitData() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  const int* spread = mine ? mine->Stats.FindInt(kBurningSpread) : nullptr;
  if (!spread || *spread < 1) DeactivateSpread();
}

void BurningParticles::StartEmitting() {
  if (Particle) Particle->Play();
  UpdateColor();
}

void BurningParticles::StopEmitting() {
  if (Particle) Particle->Stop();
}

void BurningParticles::UpdateColor() {
  if (!BurningData || !Particle) return;
  Particle->settings().colorOverLifetime = BurningData->BurningType == BurningKind::ENGINEERING ? BlueColor : RedColor;
}

void BurningParticles::ActivateSpread() {
  if (Collider) Collider->SetEnabled(true);
}

// Emptying the list along with the area makes OnUpdate return at its first test; afterwards
// OnAreaEnter has to fill it again.
void BurningParticles::DeactivateSpread() {
  if (Collider) Collider->SetEnabled(false);
  inRange_.clear();
}

bool BurningParticles::SpreadActive() const { return Collider && Collider->enabled(); }

void BurningParticles::OnAreaEnter(engine::TriggerArea2D* other) {
  if (!other) return;
  Unit* unit = Unit::OwnerOf(*other);
  Unit* owner = Owner.get();
  if (!unit || unit->IsDead || unit == owner) return;
  inRange_.emplace_back(unit);
  if (owner) owner->WakeBurningSpread();
}

void BurningParticles::OnAreaExit(engine::TriggerArea2D* other) {
  // Destroyed units are dropped before the search, so a null unit from OwnerOf finds no empty
  // reference to match below.
  std::erase_if(inRange_, [](const engine::Ref<Unit>& r) { return !r; });
  if (!other) return;
  Unit* unit = Unit::OwnerOf(*other);
  const auto it = std::find_if(inRange_.begin(), inRange_.end(), [unit](const engine::Ref<Unit>& r) { return r.get() == unit; });
  if (it != inRange_.end()) inRange_.erase(it);
}

void BurningParticles::OnUpdate() {
  // The cheap tests first: the area's state is another object.
  if (inRange_.empty() || !BurningData || BurningData->Spread <= 0 || !SpreadActive()) return;
  Unit* target = nullptr;
  for (const engine::Ref<Unit>& ref : inRange_) {
    Unit* unit = ref.get();
    if (unit && !unit->IsDead && unit->BurningData) {
      target = unit;
      break;
    }
  }
  if (!target) return;
  // With Spread 3, ApplyBurning is called with 2 and this unit is then left with 0, so one applied
  // burning is handed on once. With Spread 1 the target is called with 0, which ends the chain.
  BurningData->Spread = std::max(0, BurningData->Spread - 1);
  target->ApplyBurning(*BurningData);
  BurningData->Spread = 0;
}
