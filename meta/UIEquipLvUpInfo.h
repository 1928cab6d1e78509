#pragma once
// The weapon page (overlay UIEquipLvUpInfo): the weapon's cell, its four stat rows, its skills
// (row i unlocks at level 1 + 2i; rows without a skill of the weapon are hidden) and the upgrade
// button with the gold price of the next level. The upgrade itself is WeaponUpgrade's: the button
// asks for it, then the page refills and the cell that opened it refreshes. A short burst of
// sparks marks each upgrade and hides itself 5 s after the last one. Laid out in code under the
// template's Wrapper.
#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"
#include "meta/WeaponUpgrade.h"

class UIEquipItem;
class UIWeaponInfoItem;
class WeaponCard;

class UIEquipLvUpInfo : public UIMenuBase {
 public:
  static constexpr size_t kStatRows = 4;  // UIWeaponInfoItem::kKinds
  static constexpr size_t kSkillRows = 3;
  static constexpr float kEffectSeconds = 5.f;
  static constexpr float kDescLockedLeft = 245.f;
  static constexpr float kDescOpenLeft = 140.f;
  static constexpr engine::Color kSkillGrey{0.45f, 0.45f, 0.45f, 1.f};

  static void RegisterTemplateReaders();

  engine::Ref<UIEquipItem> EquipItem;
  std::array<engine::Ref<UIWeaponInfoItem>, kStatRows> Propertys;
  std::array<engine::Ref<engine::Transform>, kSkillRows> Skills;  // children Bg, Icon, Desc, Locked
  engine::Ref<engine::GameObject> UpButton;
  engine::Ref<engine::Text> TxtUpCost;
  engine::Ref<engine::GameObject> UpgradeEffect;

  WeaponCard* data = nullptr;
  std::function<void()> onUpgraded;

  void Setup() override;
  void Init() override;
  void Update() override;

  void SetData(WeaponCard* weapon, std::function<void()> upgraded);
  // Fills the page from the weapon's stored level.
  void Refresh();
  // The upgrade button. Refusals show their toast and change nothing.
  void OnClickLvUp();
  // The last upgrade's outcome (for the page's own checks).
  WeaponUpgrade::Outcome lastOutcome = WeaponUpgrade::Outcome::NoUpgrade;
  float effectSecondsLeft() const { return effectLeft_; }

 private:
  void Build();
  void FillSkill(size_t row, int level);
  void PlayEffect();
  bool built_ = false;
  float effectLeft_ = 0.f;
};
