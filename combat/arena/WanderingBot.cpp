/*
 * Adds an orbit and a slowing touch to the turret. StartUp wires the hit box, Init draws a new
 * orbit at each placement, and OnUpdate moves the bot along it.
 */
#include "combat/arena/WanderingBot.h"

#include <cmath>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaSounds.h"
#include "combat/units/HitBox.h"
#include "combat/units/RunEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "combat/arena/ArenaHost.h"

void WanderingBot::StartUp() {
  Turret::StartUp();
  if (!BotHitBox) BotHitBox = gameObject().GetComponentInChildren<HitBox>(true);
  FindCentre();
  if (BotHitBox) {
    BotHitBox->OnHitSomeThins = [this](Unit* unit) { OnBotHitUnit(unit); };
    // The box only reports contacts; the slow and the shock come from OnBotHitUnit.
    BotHitBox->Deals_damage = false;
  }
}

void WanderingBot::FindCentre() {
  // A centre already found is kept; Init asks again in case there was none at StartUp.
  if (OrbitCentre) return;
  OrbitCentre = ArenaHost::Current().PlayerTransform();
}

void WanderingBot::Init() {
  Turret::Init();
  FindCentre();
  OrbitAngle = ArenaRandom::Range(0.f, 6.2831855f);
  OrbitRadius = ArenaRandom::Range(100.f, 200.f);
  // At 2 to 2.5 radians per second a full turn takes about 3.1 to 2.5 s.
  OrbitSpeed = ArenaRandom::Range(2.f, 2.5f);
}

void WanderingBot::OnUpdate() { Orbit(engine::Time::deltaTime()); }

void WanderingBot::Orbit(float dt) {
  OrbitAngle += dt * OrbitSpeed;
  const engine::Transform* centre = OrbitCentre.get();
  // Without a centre the bot circles the world origin.
  const engine::Vec2 c = centre ? centre->position() : engine::Vec2{};
  transform().SetPosition({c.x + std::cos(OrbitAngle) * OrbitRadius, c.y + std::sin(OrbitAngle) * OrbitRadius});
  transform().SetZ(0.f);
}

void WanderingBot::OnBotHitUnit(Unit* unit) {
  if (!unit) return;
  ArenaSounds::PlayAt(SlowSound, unit->transform().position(), -0.05f, 0.2f);
  unit->AddDecayingSpeed(-250.f);
  RunEvents::RaiseUnitShocked(unit);
}
