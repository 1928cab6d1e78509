#pragma once
// The parts of a weapon object and the sprite measures that place them, shared by both kinds.
//   root: the weapon and its shooting behaviour
//     "Sprite": the picture, with the strike area (its box is the weapon's body) and the muzzle
//     "Attach": the grip point
//     "Range": a slot keeper (see Build)
#include "combat/arena/RunLayers.h"
#include "combat/arena/WeaponBase.h"
#include "combat/arena/WeaponShootingBehavior.h"
#include "combat/units/HitBox.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace weapon_parts {

// q = the sprite's size in pixels × 0.25; d = its centre − its pivot, in pixels.
struct SpriteFrame {
  engine::Vec2 q, d;
};
inline SpriteFrame FrameOf(const engine::Sprite& sprite) {
  const engine::Vec2 s{sprite.region.width, sprite.region.height};
  const engine::Vec2 pivot{sprite.pivot.x * s.x, sprite.pivot.y * s.y};
  return {s * 0.25f, s * 0.5f - pivot};
}

// The strike area and the reach are on the players' weapon layer, which touches monsters; simulated
// players of a Live game move them to the neutral layers when they switch a weapon on.
inline void Build(engine::GameObject& root, WeaponBase& weapon, WeaponShootingBehavior& behaviour) {
  constexpr int kWeaponLayer = RunLayers::IndexOf("Player_Weapon");
  static_assert(kWeaponLayer > 0);
  engine::GameObject& sprite = engine::GameObject::Create("Sprite", &root.transform());
  sprite.SetLayer(kWeaponLayer);
  weapon.weaponSprite = &sprite.AddComponent<engine::SpriteRenderer>();
  auto& body = sprite.AddComponent<engine::TriggerArea2D>();
  body.SetBox({40.f, 12.f});
  weapon.BoxCollider = &body;
  weapon.Hitbox = &sprite.AddComponent<HitBox>();
  weapon.Muzzle = &engine::GameObject::Create("Muzzle", &sprite.transform()).transform();
  weapon.Attach = &engine::GameObject::Create("Attach", &root.transform()).transform();
  weapon.RangeLayer = kWeaponLayer;
  // Targets are found by a search of the physics grid (WeaponBase::NearestInReach). The weapon
  // still holds one small area on the default layer, which touches nothing: the physics world tells
  // the contacts of one step in the order of the areas' slots, so the areas made after a weapon keep
  // the slots, and a seeded run the order of its hits and draws, that they had when the weapon's
  // range was an area of its own.
  engine::GameObject& range = engine::GameObject::Create("Range", &root.transform());
  range.AddComponent<engine::TriggerArea2D>().SetCircle(1.f);
  weapon.ShootingBehavior = &behaviour;
}

}  // namespace weapon_parts
