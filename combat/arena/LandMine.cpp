/*
 * Runs a mine on the enter and exit events of one trigger area. StartUp finds the parts and binds
 * both events; entering swaps the sprite, and leaving sets off a pooled explosion and kills the
 * mine. No flag records the press: the sprite on show is the state, so changing it elsewhere
 * changes what IsPressed answers.
 */
#include "combat/arena/LandMine.h"

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ArenaSounds.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/WeaponStats.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/Unit.h"
#include "combat/arena/PlayerBody.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Only enemies press and set off a mine (its area's layers, in the template's terms).
bool IsEnemyArea(engine::TriggerArea2D* other) {
  // A null area yields no unit and so counts as no enemy; Explode therefore tests for null itself.
  const Unit* unit = other ? other->gameObject().GetComponentInParent<Unit>() : nullptr;
  return unit && !unit->RunOwner && !unit->IsLocalPlayerController();
}
}  // namespace

void LandMine::StartUp() {
  Structure::StartUp();
  if (!Renderer) Renderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!TriggerArea) TriggerArea = gameObject().GetComponentInChildren<engine::TriggerArea2D>(true);
  if (!PressedSprite && !PressedSpritePath.empty()) PressedSprite = engine::SpriteLibrary::Get(PressedSpritePath);
  if (TriggerArea) {
    using AreaDelegate = engine::Delegate<engine::TriggerArea2D*>;
    TriggerArea->onTriggerEnter += AreaDelegate::Bind<&LandMine::OnStepOn>(this);
    TriggerArea->onTriggerExit += AreaDelegate::Bind<&LandMine::Explode>(this);
  }
}

void LandMine::Init() {
  Structure::Init();
  // UnpressedSprite is empty until a first press stores it, so before that the renderer keeps its
  // own picture.
  if (UnpressedSprite && Renderer) Renderer->SetSprite(UnpressedSprite);
}

bool LandMine::IsPressed() const { return Renderer && Renderer->sprite() == PressedSprite; }

void LandMine::OnStepOn(engine::TriggerArea2D* other) {
  if (IsDead || !IsEnemyArea(other) || IsPressed()) return;
  if (!PressedSounds.empty()) {
    // The upper bound is excluded: three sounds give index 0, 1 or 2.
    const auto i = static_cast<size_t>(ArenaRandom::Range(0, static_cast<int32_t>(PressedSounds.size())));
    ArenaSounds::PlayAt(PressedSounds[i], transform().position(), -0.05f, 2.f);
  }
  if (!Renderer) return;
  // Must be read before the swap below; the IsPressed test above keeps the pressed picture from
  // being stored here.
  UnpressedSprite = Renderer->sprite();
  Renderer->SetSprite(PressedSprite);
}

void LandMine::Explode(engine::TriggerArea2D* other) {
  // An area that was destroyed (null) leaves too.
  if (IsDead || (other && !IsEnemyArea(other))) return;
  ProjectilesPool* pool = ProjectilesPool::Instance();
  // Without a pool or a free explosion only the blast is skipped; the mine still dies below.
  if (PlayerExplosion* explosion = pool ? pool->DequeueExplosion() : nullptr) {
    explosion->CachedTransform().SetPosition(transform().position());
    const int damage = WeaponsStats() ? WeaponsStats()->damage : 0;
    explosion->SetDamage(LocalController(), damage, 1.f, 0.f, 0.f, std::nullopt, false, {});
    if (const PlayerRunData* mine = PlayerRunData::Mine()) explosion->SetArea(*mine, ExplosionAreaFactor);
  }
  Die(nullptr, {}, false);
}
