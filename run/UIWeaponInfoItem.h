#pragma once
// One stat row of a weapon's page: a name, a number and an icon. Row kind 0 is the target, 1 the
// cool-down, 2 and 3 the weapon's two main stats by its class (healer, shield, money maker or
// plain weapon: damage and range).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

class WeaponCard;

class UIWeaponInfoItem : public engine::Component {
 public:
  enum class WeaponClass { Healer, Shield, MoneyMaker, Plain };

  // A new row filling `parent` between the anchors: icon at the left, name, number at the right.
  static UIWeaponInfoItem& Create(engine::Transform& parent, const char* name, engine::Vec2 anchorMin,
                                  engine::Vec2 anchorMax);

  engine::Ref<engine::Text> TxtName;
  engine::Ref<engine::Text> TxtNum;
  engine::Ref<engine::UIImage> Icon;
  const WeaponCard* weapon = nullptr;
  // The index into ItemService's PropSprites last shown (-1: none).
  int iconIndex = -1;

  static constexpr int kKinds = 4;
  // The four rows, kinds 0 to 3 from the top, stacked in `area` with `gap` (a fraction of the
  // area) between them; the target and cool-down rows get their names here.
  static std::array<UIWeaponInfoItem*, kKinds> CreateRows(engine::Transform& area, float gap);
  // The rows under `area` (made on the first call) filled with the weapon.
  static void FillRows(engine::Transform& area, const WeaponCard& weapon);

  static WeaponClass ClassOf(const WeaponCard& weapon);
  void Init(int kind, const WeaponCard& card);

  // Icon colours by sprite index, drawn until the icon art exists.
  static constexpr engine::Color kIconColours[6] = {{0.9f, 0.3f, 0.25f, 1.f}, {0.35f, 0.85f, 0.35f, 1.f},
                                                    {0.95f, 0.55f, 0.7f, 1.f}, {0.5f, 0.65f, 0.9f, 1.f},
                                                    {0.9f, 0.8f, 0.3f, 1.f},  {1.f, 0.82f, 0.2f, 1.f}};

 private:
  void SetIcon(int index);
};
