#pragma once
// One weapon slot of the run HUD: the tier background, the weapon's icon with its tier outline
// colour, and the cooldown fill over it, which runs from full to empty as the weapon reloads.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class WeaponBase;
class WeaponCard;

namespace engine {
class Transform;
class UIImage;
}  // namespace engine

class UIGameWeaponItem : public engine::Component {
 public:
  static constexpr float kSlotSize = 64.f;
  static constexpr float kOutline = 4.f;

  engine::Ref<engine::UIImage> Bg;       // the tier background
  engine::Ref<engine::UIImage> Outline;  // the tier outline round the icon
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::UIImage> Cooling;  // the cooldown fill
  engine::Ref<WeaponBase> Weapon;

  // A slot with its images, under `parent` at slot position `index` of a row.
  static UIGameWeaponItem& Create(engine::Transform& parent, int index);
  // The outline colour of a card's tier: black below level 2, else the tier's colour.
  static engine::Color OutlineColour(const WeaponCard& card);

  // Moves the slot to position `index` of its row.
  void SetSlot(int index);
  // The weapon shown, or none (the cooldown fill hidden).
  void Init(WeaponBase* weapon);
  // The cooldown fill = cooldown left / cooldown of a shot.
  void Update() override;
};
