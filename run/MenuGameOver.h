#pragma once
// The run's reward page (menu MenuGameOver): the gold and weapon fragments the run earned, a
// double bought with a rewarded advert (a few times a day), and the claim that grants them and
// leaves for the lobby. The wave panel opens it when a run ends or is given up, with the page type:
// 0 the full reward (won or given up), 1 the reward scaled by the best wave (lost).
//
// A run's reward is granted once: the claim grants and saves it, then drops the saved run, so a
// resumed run cannot be claimed again; a second tap of the claim does nothing. The double acts once
// per page and only when its advert completes. The pause menu's leave grants through the same
// ClaimRunReward. The page carries the pass panel (UISettlement), which books the run's combat
// time into the pass when the page opens for the run.
//
// Built from its template assets/UI/MenuGameOver.json; RegisterTemplateReaders adds its readers:
//   { "type": "MenuGameOver" }                 on the root: the menu, registered as MenuGameOver
//   { "type": "MenuGameOverPart", "part": "title0" | "title1" | "maxRecord" | "markup" |
//     "markupText" | "doubleButton" | "doubleTimes" | "getButton" | "items" }
//                                              a part (a button's Button, a text's Text listed first)
#include <functional>
#include <span>
#include <vector>

#include "data/PrefKey.h"
#include "data/RewardEntry.h"
#include "data/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"

class RandomSource;

class MenuGameOver : public UIMenuBase {
 public:
  static constexpr int kFullReward = 0;
  static constexpr int kScaledReward = 1;
  static constexpr int kRewardAdKind = 3;  // rewarded advert
  static constexpr float kCellPitch = 110.f;
  // Doubles left today; the daily reset sets it back to 10.
  static constexpr IntPref DoubleRewardTimes = SaveManager::DoubleRewardTimes;

  static void RegisterTemplateReaders();

  // What the run earned on a difficulty of `level`: gold 100 + 10 x ((level - 1) / 2), raised by the
  // `bonusPercent` reward bonus, and fragments of unlocked weapons drawn from the three rarities;
  // page type 1 scales all by the best wave out of `maxWave`.
  struct Plan {
    int level = 1;
    int bonusPercent = 0;
    int type = kFullReward;
    int bestWave = 0;
    int maxWave = 0;
  };
  static std::vector<RewardEntry> BuildRewards(const Plan& plan, RandomSource& random);
  // The plan of the current run for a page type: its difficulty, the local player's reward bonus
  // and the best wave reached on that difficulty.
  static Plan RunPlan(int type);

  // Grants the rewards (saved before this returns) and then drops the saved run. False when the
  // profile could not be written (the rewards stay in the profile in memory).
  static bool ClaimRunReward(std::span<const RewardEntry> rewards);
  // Leaves for the lobby once the reward is claimed; unset: the scene manager loads "Menu".
  static inline std::function<void()> leaveToLobby;
  // leaveToLobby, or the lobby loaded.
  static void LeaveToLobby();

  // --- template references (each may be missing) ---
  std::vector<engine::Ref<engine::GameObject>> TitleObjects{nullptr, nullptr};
  engine::Ref<engine::Text> TxtMaxRecord;
  engine::Ref<engine::GameObject> MarkupObj;
  engine::Ref<engine::Text> TxtMarkupPrecent;
  engine::Ref<engine::GameObject> BtnDouble;
  engine::Ref<engine::Text> TxtDoubelTimes;
  engine::Ref<engine::GameObject> BtnGet;
  engine::Ref<engine::Transform> ItemParent;

  // --- page state ---
  std::vector<engine::Ref<engine::GameObject>> ItemViews;
  std::vector<RewardEntry> Rewards;
  int TypeId = kFullReward;

  // Starts the page of a run: its type, its rewards, nothing claimed or doubled yet.
  void SetTypeId(int type);
  void InitReward();
  void ShowRewards();
  void OnClickGet();
  void OnClickDouble();

  bool Claimed() const { return claimed_; }
  bool Doubled() const { return doubled_; }

 private:
  void RefreshDoubleTimes();
  void ApplyDouble();
  engine::GameObject& Cell(size_t index);

  bool claimed_ = false;
  bool doubled_ = false;
  bool adPending_ = false;
  int page_ = 0;  // one per SetTypeId
};
