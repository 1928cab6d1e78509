#pragma once
// The lobby page's rewards and entries, kept apart from its run launch: the three round rewards of
// the shown difficulty with their tips and the level arrows' red points, the sweep button with
// its free sweeps (MenuSweep), the daily and new-player task buttons with their red points, and
// one button per kept gift offer. The rules live in LobbyRewards; this draws and calls them.
//
// Laid out in code on the page (UIChoicePage::Setup creates it): the round-reward row at the foot
// of the stage, the tips above a pressed reward, the red points on the arrows, the free-sweep
// count and the advert mark on the template's sweep button, the task buttons at the right side and the
// gift offer columns below them and at the left side.
#include <functional>
#include <span>
#include <vector>

#include "data/SaveRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/EventCenter.h"
#include "meta/LobbyRewards.h"

class UIChoicePage;
class MenuSweep;

class ChoicePageRewards : public engine::Component {
 public:
  static constexpr int kRewardAdKind = 3;

  // The readers of the menus this opens (MenuSweep).
  static void RegisterTemplateReaders();
  static ChoicePageRewards& Create(UIChoicePage& page);

  // Whether a task list has a reward to claim; installed by the missions (unset: no red point).
  static inline std::function<bool()> dailyTaskClaimable;
  static inline std::function<bool()> newPlayerTaskClaimable;

  // The short-video platform's sidebar, installed where the platform has one (unset: no sidebar,
  // and the sidebar entry stays hidden).
  struct Sidebar {
    // Asks whether the platform has a sidebar; the answer may come later.
    std::function<void(std::function<void(bool exists)>)> check;
    std::function<bool()> launchedFromSidebar;
    // Opens the platform's sidebar; the answer says whether it opened.
    std::function<void(std::function<void(bool opened)>)> navigate;
    // Hands the platform the page's launch callback (null: cleared).
    std::function<void(std::function<void(bool launched)>)> setLaunchCallback;
  };
  static inline Sidebar sidebar;

  std::vector<engine::Ref<engine::UIImage>> BtnPassRound;
  std::vector<engine::Ref<engine::Text>> TxtPassRound;
  engine::Ref<engine::GameObject> RewardTips;
  engine::Ref<engine::GameObject> LeftRedPoint, RightRedPoint;
  engine::Ref<engine::GameObject> SweepAD;
  engine::Ref<engine::Text> SweepCount;
  engine::Ref<engine::GameObject> DailyTaskRedPoint, NewPlayerTaskRedPoint;
  engine::Ref<engine::GameObject> BtnDYSidebar, DYSidebarPanel, DYSidebarPanelBtn1, DYSidebarPanelBtn2;
  // The season pass entry, in the left column across from Daily Tasks.
  engine::Ref<engine::GameObject> BtnPass;
  engine::Ref<engine::Transform> LeftBtns, RightBtns;
  std::vector<engine::Ref<engine::GameObject>> GiftButtons;
  // The reward index the tips show, or -1.
  int TipsIndex = -1;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Everything again: after the page is shown.
  void Refresh();
  // The rewards and arrows of the shown difficulty: after each selection.
  void OnDifficultyShown();
  void RefreshRoundRewards();
  void RefreshRoundRewardStates();
  void ChangeRedPoint();
  void OnClickRoundReward(int index);
  void ShowRoundRewardTips(int index, std::span<const LobbyRewards::Pair> pairs);
  void HideTips();

  // The sweep of the shown level: refused on a level not cleared or at too little stamina; a free
  // sweep while one is left today, else a rewarded advert first. Nothing is spent here.
  void OnClickSweep();
  void RefreshFreeSweeps();

  void OnClickDailyTask();
  void OnClickNewPlayerTask();
  // Opens the season pass menu (MenuPassData) over the lobby.
  void OnClickPass();
  void RefreshDailyTaskRedPoint();
  void RefreshNewPlayerTaskRedPoint();

  void RefreshSidebar();
  void OnSidebarChecked(bool exists);
  void OnClickGotoDYSidebar();
  void OnClickGetDYReward();

  void RebuildGiftButtons();
  void OpenGiftOffer(const GiftData& offer);
  // The accepted offer: taken out of the kept offers and its goods granted, in one save.
  static void ClaimGiftOffer(const GiftData& offer);

 private:
  void Build();
  int ShownLevel() const;
  void OpenSweep(LobbyRewards::SweepPaid paid, int level);
  void OnMissionEvent(const MetaEventArg&) { RefreshNewPlayerTaskRedPoint(); }
  void OnDailyEvent(const MetaEventArg&) { RefreshDailyTaskRedPoint(); }
  void OnGiftsChanged(const MetaEventArg&) { RebuildGiftButtons(); }

  engine::Ref<UIChoicePage> page_;
  engine::Ref<engine::GameObject> tipSlots_[3];
  bool listening_ = false;
  bool sweepAdPending_ = false;
};
