#pragma once
// The run HUD (menu MenuGame): the floating movement joystick, the player's health and defence
// read-outs with the damage vignette, the skill button, and the weapons shown in the weapon slots.
// Built from its template assets/UI/MenuGame.json; RegisterTemplateReaders adds the template's
// component readers:
//   { "type": "MenuGame" }                         on the root: the menu, registered as MenuGame
//   { "type": "UIJoystick", "frame": path, "handle": path, "tip": path, "group": path,
//     "magnitudeMultiplier": 1, "invertX": false, "invertY": false }
//                                                  the touch area (an Image that takes hits)
//   { "type": "MenuGamePart", "part": "healthSlider" | "healthValue" | "defValue" | "vignette" |
//     "skillButton" | "skillAd" }                  a read-out (an Image or a Text, listed after it)
//
// The arena layer reaches this class (the skill button), so its virtual operations stay in this
// header and use nothing above the arena.
#include <vector>

#include "combat/arena/WeaponBase.h"
#include "combat/units/DamageVignette.h"
#include "combat/units/PlayerRunData.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"

class UIJoystick;

// The bank of the local player's health read-outs.
struct PlayerBankReadouts {
  engine::Ref<::DamageVignette> DamageVignette;
  engine::Ref<engine::UIImage> HealthSlider;  // fill image
  engine::Ref<engine::Text> HealthValue;
  engine::Ref<engine::Text> DefValue;         // its parent is the defence read-out
};

class MenuGame : public UIMenuBase {
 public:
  // More uses than this hide the skill button.
  static constexpr int kSkillUsesShown = 2;

  // The loaded HUD, or null.
  static MenuGame* Instance() {
    UIManagers* menus = UIManagers::Instance();
    return menus ? menus->GetMenu<MenuGame>(MenuId::MenuGame) : nullptr;
  }
  // Adds the template's component readers (once per process is enough).
  static void RegisterTemplateReaders();

  UIJoystick* UIMoveJoystick = nullptr;
  PlayerBankReadouts PlayerBank;
  engine::Ref<engine::GameObject> SkillBtn;
  engine::Ref<engine::GameObject> ImgSkillAd;  // the advert badge of a paid use
  // The weapons of the slots, in carrying order (money weapons have no slot).
  std::vector<WeaponBase*> ShownWeapons;

  // The defence read-out hidden, the vignette at full health, the skill button refreshed. The run
  // service hands the bank to the local player (FirstPlayerController::SetPlayerBank).
  void Init() override {
    UIMenuBase::Init();
    if (PlayerBank.DefValue) {
      if (engine::Transform* parent = PlayerBank.DefValue->transform().parent()) parent->gameObject().SetActive(false);
    }
    if (PlayerBank.DamageVignette) PlayerBank.DamageVignette->UpdateFromHp(1.f, 1.f);
    ShowSkillBtn();
  }
  // Shows or hides the skill button by the run's skill uses: hidden above two uses; a use after
  // the first needs an advert, which the badge shows.
  virtual void ShowSkillBtn() {
    const PlayerRunData* mine = PlayerRunData::Mine();
    const int uses = mine ? mine->TimeSkillCount : 0;
    if (SkillBtn) SkillBtn->SetActive(uses <= kSkillUsesShown);
    if (ImgSkillAd) ImgSkillAd->SetActive(uses != 0);
  }
  // The weapon slots for the local player's weapons of the wave.
  virtual void InitWeapon(const std::vector<WeaponBase*>& weapons) {
    ShownWeapons.clear();
    for (WeaponBase* weapon : weapons)
      if (weapon && weapon->Card() && weapon->Card()->WeaponType != WeaponType::Money) ShownWeapons.push_back(weapon);
  }
};
