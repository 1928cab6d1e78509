/*
 * Builds the prefabs of the arena's placeable structures in code and registers them by path.
 * RegisterDefaults walks the kind table and calls Make, which picks the turret or the mine recipe;
 * each recipe returns a prefab whose build function runs later on an object and gives it a
 * picture, an animator, trigger areas and its controller. The state names and reports set here
 * must match the ones Turret compares against.
 */
#include "combat/arena/StructureTemplates.h"

#include <memory>
#include <string>

#include "combat/arena/LandMine.h"
#include "combat/arena/StructureAnimator.h"
#include "combat/arena/Turret.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/arena/WanderingBot.h"
#include "combat/units/HitBox.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

void StructureTemplates::AddDefaultStates(StructureAnimator& animator) {
  StructureAnimator::State idle;
  idle.Name = "idle";
  idle.Length = 1.f;
  StructureAnimator::State shoot;
  shoot.Name = "Shoot";
  shoot.Trigger = "Shoot";
  shoot.Length = 0.4f;
  shoot.Loop = false;
  shoot.Next = "idle";
  // At speed 1 the shot leaves 0.2 s after the trigger, and the remaining 0.2 s play out before
  // idle returns.
  shoot.EventTime = 0.2f;
  shoot.EventName = "Shoot";
  // Turret::OnAnimationFinished acts on this exact name: it clears IsShooting and draws the next
  // cooldown, so without the report a turret that fired at a living target would not fire again.
  shoot.ExitReport = "Shoot";
  StructureAnimator::State death;
  death.Name = "Death";
  death.Length = 0.5f;
  // With no Next, the last frame is held after DeathFinished is raised.
  death.Loop = false;
  death.EndEvent = "DeathFinished";
  animator.States = {idle, shoot, death};
}

namespace {

// Every object below `o` goes on `layer`.
void SetLayers(engine::GameObject& o, int layer) {
  o.SetLayer(layer);
  for (engine::Transform* child : o.transform().children()) SetLayers(child->gameObject(), layer);
}

template <typename T>
std::shared_ptr<const engine::Prefab> TurretTemplate(std::string name, std::string picture, engine::Vec2 size, int layer) {
  // The build function runs after this call has returned, so it holds copies of picture, size and
  // layer.
  return std::make_shared<const engine::Prefab>(std::move(name), [picture, size, layer](engine::GameObject& o) {
    auto& renderer = o.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get(picture));
    renderer.SetPlaceholderSize(size);
    StructureTemplates::AddDefaultStates(o.AddComponent<StructureAnimator>());
    // Range comes before HitBox because Turret::StartUp takes the first circle it meets as its
    // range; the radius of 1 lasts until Turret::SetData sets the live maxRange.
    engine::GameObject::Create("Range", &o.transform()).AddComponent<engine::TriggerArea2D>().SetCircle(1.f);
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &o.transform());
    muzzle.transform().SetLocalPosition({0.f, 20.f});
    if constexpr (std::is_same_v<T, WanderingBot>) {
      engine::GameObject& hit = engine::GameObject::Create("HitBox", &o.transform());
      hit.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
      hit.AddComponent<HitBox>();
    }
    // Runs once all children exist, since a child added afterwards would keep its own layer.
    SetLayers(o, layer);
    o.AddComponent<T>().Muzzle = &muzzle.transform();
  });
}

std::shared_ptr<const engine::Prefab> MineTemplate(std::string name, std::string picture, engine::Vec2 size, int layer) {
  return std::make_shared<const engine::Prefab>(std::move(name), [picture, size, layer](engine::GameObject& o) {
    o.SetLayer(layer);
    o.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get(picture)).SetPlaceholderSize(size);
    StructureTemplates::AddDefaultStates(o.AddComponent<StructureAnimator>());
    o.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
    // For the picture Sprites/Structures/LandMine this gives Sprites/Structures/LandMinePressed.
    o.AddComponent<LandMine>().PressedSpritePath = picture + "Pressed";
  });
}

constexpr std::pair<std::string_view, StructureTemplates::Kind> kKinds[] = {
    {"Turret", StructureTemplates::Kind::Turret},
    {"FlameTurret", StructureTemplates::Kind::FlameTurret},
    {"Garden", StructureTemplates::Kind::Garden},
    {"WanderingBot", StructureTemplates::Kind::WanderingBot},
    {"LandMine", StructureTemplates::Kind::LandMine},
};

}  // namespace

std::optional<StructureTemplates::Kind> StructureTemplates::KindNamed(std::string_view name) {
  for (const auto& [n, kind] : kKinds)
    if (n == name) return kind;
  return std::nullopt;
}

std::shared_ptr<const engine::Prefab> StructureTemplates::Make(Kind kind, std::string name, std::string sprite,
                                                               engine::Vec2 size, int layer) {
  switch (kind) {
    case Kind::Turret: return TurretTemplate<Turret>(std::move(name), std::move(sprite), size, layer);
    case Kind::FlameTurret: return TurretTemplate<FlameTurret>(std::move(name), std::move(sprite), size, layer);
    case Kind::Garden: return TurretTemplate<Garden>(std::move(name), std::move(sprite), size, layer);
    case Kind::WanderingBot: return TurretTemplate<WanderingBot>(std::move(name), std::move(sprite), size, layer);
    case Kind::LandMine: return MineTemplate(std::move(name), std::move(sprite), size, layer);
  }
  return nullptr;
}

void StructureTemplates::RegisterDefaults() {
  // Same order as kKinds, since one index reads both: row 1 is FlameTurret in each. Kinds and
  // paths would cross if only one were reordered.
  const std::string_view paths[] = {kTurret, kFlameTurret, kGarden, kWanderingBot, kLandMine};
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const auto [name, kind] = kKinds[i];
    const engine::Vec2 size = kind == Kind::LandMine ? engine::Vec2{32.f, 32.f} : engine::Vec2{48.f, 48.f};
    UnitTemplates::Register(std::string(paths[i]),
                            Make(kind, std::string(name), "Sprites/Structures/" + std::string(name), size, 0));
  }
}
