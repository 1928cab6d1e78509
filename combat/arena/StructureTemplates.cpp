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
  shoot.EventTime = 0.2f;
  shoot.EventName = "Shoot";
  shoot.ExitReport = "Shoot";
  StructureAnimator::State death;
  death.Name = "Death";
  death.Length = 0.5f;
  death.Loop = false;
  death.EndEvent = "DeathFinished";
  animator.States = {idle, shoot, death};
}

namespace {

template <typename T>
std::shared_ptr<const engine::Prefab> TurretTemplate(std::string name) {
  const std::string picture = "Sprites/Structures/" + name;
  return std::make_shared<const engine::Prefab>(std::move(name), [picture](engine::GameObject& o) {
    auto& renderer = o.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get(picture));
    renderer.SetPlaceholderSize({48.f, 48.f});
    StructureTemplates::AddDefaultStates(o.AddComponent<StructureAnimator>());
    engine::GameObject::Create("Range", &o.transform()).AddComponent<engine::TriggerArea2D>().SetCircle(1.f);
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &o.transform());
    muzzle.transform().SetLocalPosition({0.f, 20.f});
    if constexpr (std::is_same_v<T, WanderingBot>) {
      engine::GameObject& hit = engine::GameObject::Create("HitBox", &o.transform());
      hit.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
      hit.AddComponent<HitBox>();
    }
    o.AddComponent<T>().Muzzle = &muzzle.transform();
  });
}

std::shared_ptr<const engine::Prefab> MineTemplate() {
  return std::make_shared<const engine::Prefab>("LandMine", [](engine::GameObject& o) {
    o.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get("Sprites/Structures/LandMine"))
        .SetPlaceholderSize({32.f, 32.f});
    StructureTemplates::AddDefaultStates(o.AddComponent<StructureAnimator>());
    o.AddComponent<engine::TriggerArea2D>().SetCircle(30.f);
    o.AddComponent<LandMine>().PressedSpritePath = "Sprites/Structures/LandMinePressed";
  });
}

}  // namespace

void StructureTemplates::RegisterDefaults() {
  UnitTemplates::Register(std::string(kTurret), TurretTemplate<Turret>("Turret"));
  UnitTemplates::Register(std::string(kFlameTurret), TurretTemplate<FlameTurret>("FlameTurret"));
  UnitTemplates::Register(std::string(kGarden), TurretTemplate<Garden>("Garden"));
  UnitTemplates::Register(std::string(kWanderingBot), TurretTemplate<WanderingBot>("WanderingBot"));
  UnitTemplates::Register(std::string(kLandMine), MineTemplate());
}
