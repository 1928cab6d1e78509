#pragma once
// The character preview of the lobby page: the skeleton figure "Character_001" with the selected
// character's skin, the weapon the character carries beside it and an idle animation. The menus
// that change the character or its weapon drive it (the lobby page's current preview, CurShowPlayer()).
// Until weapon art exists the two weapons are drawn as shapes: a long blade for a melee weapon, a
// barrel for a ranged one; a label under the figure names the character.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Figure;
class Text;
}  // namespace engine
class UIMenuBase;
class WeaponCard;

class ShowPlayer : public engine::Component {
 public:
  static constexpr const char* kFigure = "Character_001";
  static constexpr int kFigureScale = 25;
  static constexpr const char* IdleAnimations[4] = {"Win_02_Hand", "Wait", "Idle", "Walk"};

  static void RegisterTemplateReaders();
  // The preview of the lobby page (the first one under it), or null.
  static ShowPlayer* CurShowPlayer(UIMenuBase* lobby);

  engine::Ref<engine::GameObject> WeaponContainer;
  engine::Ref<engine::GameObject> BonesContainer;
  engine::Ref<engine::GameObject> MeleeInstance;
  engine::Ref<engine::GameObject> RangedInstance;
  engine::Ref<engine::Text> CharacterName;
  std::vector<const WeaponCard*> WeaponList;
  int Skin = 0;

  // Builds the figure under BonesContainer and plays "Idle" (once; later calls do nothing).
  void Init();
  // The skin: the display of the figure's "Body" slot (a character card's ID).
  void UpdateSkin(int skin);
  // The character's name under the figure.
  void ShowName(std::string_view text);
  // The weapons shown: each card from the last to the first arms its copy (melee or ranged) and the
  // other copy is put away; with none both are put away.
  void ShowWeapon(const std::vector<const WeaponCard*>& weapons);
  // An empty name plays a random idle animation; the one playing is not restarted; a "Hand" or
  // "Wait" animation puts both weapons away, any other arms the stored weapons again.
  void PlayAnimation(std::string name);
  const std::string& CurrentAnimation() const { return animation_; }
  bool MeleeShown() const { return MeleeInstance && MeleeInstance->activeSelf(); }
  bool RangedShown() const { return RangedInstance && RangedInstance->activeSelf(); }
  const WeaponCard* ArmedWeapon() const { return armed_; }

  void Awake() override;

 private:
  void Build();
  void ShowWeaponCard(const WeaponCard& card);
  void Arm(const WeaponCard& card);
  engine::Ref<engine::Figure> figure_;
  const WeaponCard* armed_ = nullptr;
  std::string animation_;
  bool built_ = false;
};
