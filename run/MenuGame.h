#pragma once
// The run HUD (menu MenuGame): the floating movement joystick, the bank of the local player's
// read-outs (UIPlayerBank), the wave panel with its countdown, the game-speed buttons with their
// rewarded-ad unlocks, the pause button, the skill button, and the weapons shown in the weapon
// slots. Built from its template assets/UI/MenuGame.json; RegisterTemplateReaders adds the
// template's component readers:
//   { "type": "MenuGame" }                         on the root: the menu, registered as MenuGame
//   { "type": "UIJoystick", "frame": path, "handle": path, "tip": path, "group": path,
//     "magnitudeMultiplier": 1, "invertX": false, "invertY": false }
//                                                  the touch area (an Image that takes hits)
//   { "type": "UIPlayerBank" }                     the bank, on an object above all its parts
//   { "type": "MenuGamePart", "part": "healthSlider" | "healthValue" | "defValue" | "vignette" |
//     "levelSlider" | "levelText" | "materialsValue" | "bonusGoldLabel" | "playerInfor" |
//     "healthCanvas" | "moveEnd" |
//     "skillButton" | "skillAd" | "pauseButton" | "wavePanel" | "weaponParent" | "skillEffect" }
//                                                  a part (an Image, a Text, a CanvasGroup or a
//                                                  Button, listed after it)
//   { "type": "MenuGameSpeed", "index": 0..2, "ad": path, "colors": [normal, selected] }
//                                                  a speed button (an Image and a Button before it;
//                                                  the ad mark at `ad`)
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "combat/arena/WeaponBase.h"
#include "combat/units/PlayerRunData.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "framework/UISelectButton.h"
#include "run/UIGameWeaponItem.h"
#include "run/UIPlayerBank.h"

class UIJoystick;

class MenuGame : public UIMenuBase {
 public:
  // More uses than this hide the skill button.
  static constexpr int kSkillUsesShown = 2;
  static constexpr int kSpeedCount = 3;
  // The time scales of the speed buttons (the third is 3, though its advert is named for 4).
  static constexpr std::array<float, kSpeedCount> GameSpeeds{1.f, 2.f, 3.f};
  // The names the reward-advert reports give the two speed adverts.
  static constexpr const char* kSpeed2AdName = "2倍加速";
  static constexpr const char* kSpeed4AdName = "4倍加速";
  // The bonus of the speed-1 advert in silver, of the others in percent damage.
  static constexpr float kSpeedAdSilver = 50.f;
  static constexpr int kSpeedAdDamage = 25;
  static constexpr const char* kNoEnemyToast = "有怪物在使用吧！";
  static constexpr float kNoEnemyToastSeconds = 3.f;
  static constexpr int kRewardedAd = 3;
  // The skill's sweep: from this anchored height to that one in this many seconds of game time.
  static constexpr float kSweepFromY = -400.f;
  static constexpr float kSweepToY = 600.f;
  static constexpr float kSweepSeconds = 0.5f;

  // What the HUD needs of the platform services.
  struct Links {
    // VantisManager.ReporterRewardAd: a stage (1 offered, 2 accepted, 3 shown, 4 rewarded) of the
    // rewarded advert `adName`, with the unit id drawn for that offer. Unset: not reported.
    std::function<void(std::string_view adName, int stage, int unitId)> reportRewardAd;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  // The loaded HUD, or null.
  static MenuGame* Instance() {
    UIManagers* menus = UIManagers::Instance();
    return menus ? menus->GetMenu<MenuGame>(MenuId::MenuGame) : nullptr;
  }
  // Adds the template's component readers (once per process is enough).
  static void RegisterTemplateReaders();

  UIJoystick* UIMoveJoystick = nullptr;
  engine::Ref<UIPlayerBank> PlayerBank;
  engine::Ref<engine::GameObject> SkillBtn;
  engine::Ref<engine::GameObject> ImgSkillAd;  // the advert badge of a paid use
  std::array<engine::Ref<UISelectButton>, kSpeedCount> BtnsSpeed;
  // The skill's sweep graphic, shown while it runs.
  engine::Ref<engine::RectTransform> RectSkillEffect;
  // Where the match panel draws its countdown, wave title, banners and wave strip.
  engine::Ref<engine::RectTransform> WavePanel;
  // Where the weapon slots are laid out, one after the other.
  engine::Ref<engine::RectTransform> WeaponParent;
  // The weapons of the slots, in carrying order (money weapons have no slot), and their slots.
  std::vector<WeaponBase*> ShownWeapons;
  std::vector<engine::Ref<UIGameWeaponItem>> WeaponItems;
  // The selected speed button.
  int SpeedIndex = 0;

  // Each time the menu is shown: the speed buttons follow the saved speed and the unlocks, the
  // skill button is hidden, the match panel draws into the wave panel. The run service hands
  // the bank to the local player (FirstPlayerController::SetPlayerBank).
  void Init() override;
  // Shows or hides the skill button by the run's skill uses: hidden above two uses; a use after
  // the first needs an advert, which the badge shows.
  virtual void ShowSkillBtn() {
    const PlayerRunData* mine = PlayerRunData::Mine();
    const int uses = mine ? mine->TimeSkillCount : 0;
    if (SkillBtn) SkillBtn->SetActive(uses <= kSkillUsesShown);
    if (ImgSkillAd) ImgSkillAd->SetActive(uses != 0);
  }
  // The weapon slots, rebuilt for the local player's weapons of the wave (money weapons get none).
  virtual void InitWeapon(const std::vector<WeaponBase*>& weapons);

  // --- buttons ---
  // An unlocked speed is saved and applied through the run controller (not while paused); a
  // locked one pauses the run and offers its advert, which unlocks and applies it once watched.
  void AddSpeed(int index);
  // Unless the run has finished: the run pauses and the pause menu opens over the HUD.
  void GamePause();
  // The skill: refused with a toast while no enemy lives; the first use is free, later ones need
  // a rewarded advert.
  void OnClickUseSkill();

  // The sweep of the skill across the screen (the skill calls it one frame after its use).
  void StartSkillEffect();

  // The selected look on button `selected`; ad marks on locked speeds; the third button only once
  // the second speed was ever unlocked.
  void RefreshSpeedButtons(int selected);
  // Whether the profile has speed `index` unlocked (the first always is).
  static bool SpeedUnlocked(int index);

  void OnDestroy() override;

 private:
  void SpeedAdConfirmed(int index, int unitId);
  void SpeedAdRewarded(int index, int unitId);
  void UseSkillNow();
  engine::Routine Sweep();

  engine::RoutineId sweep_ = 0;
  std::vector<engine::Ref<UIGameWeaponItem>> spareWeaponItems_;  // hidden slots, taken before new ones
};
