#pragma once
// The sweep menu (MenuSweep): the rewards of a difficulty level without playing it. The lobby page
// opens it once the sweep is paid for (LobbyRewards) and calls InitSweepReward with the level. The
// rewards can be doubled once for a rewarded advert (a few doublings a day, shared with the run's
// reward page), and are granted on collect; rewards not collected are granted when the menu
// closes, once. The sweep's stamina and free sweep are taken at that grant.
//
// Template: { "type": "MenuSweep" } on the root of assets/UI/MenuSweep.json (its "Wrapper" holds
// the title and the close button); the reward row, the double button with its count and the
// collect button are built in code under the wrapper.
#include <functional>
#include <vector>

#include "data/RewardEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"
#include "meta/LobbyRewards.h"

class RandomSource;

class MenuSweep : public UIMenuBase {
 public:
  static constexpr int kRewardAdKind = 3;
  static constexpr float kCellSeconds = 0.3f;
  static constexpr size_t kCellsPerRow = 5;

  static void RegisterTemplateReaders();
  // The rewards of a sweep of `level`: gold ((level - 1) / 2) x 10 + 100, then fragments of unlocked
  // weapons drawn for rarity 3 ((level - 1) / 10 draws), 2 ((level - 3) / 2 + 0..1) and 1
  // (7 + (level - 1) / 2 + 0..2), divisions truncating toward zero.
  static std::vector<RewardEntry> SweepRewards(int level, RandomSource& random);

  engine::Ref<engine::Transform> ItemParent;
  engine::Ref<engine::GameObject> BtnDouble;
  engine::Ref<engine::Text> TxtDoubelTimes;
  engine::Ref<engine::GameObject> BtnGet;
  std::vector<engine::Ref<engine::GameObject>> Cells;  // reused between sweeps
  std::vector<RewardEntry> Rewards;
  // How this sweep was paid for; set by the lobby before InitSweepReward.
  LobbyRewards::SweepPaid Paid = LobbyRewards::SweepPaid::Advert;
  // Heard after the sweep's rewards are granted (the lobby refreshes its free-sweep count).
  std::function<void()> onGranted;

  void Setup() override;
  void Init() override;
  void Cleanup() override;

  // A new sweep of `difficultyLevel`: its rewards drawn and shown, the double button shown. A
  // previous sweep still not granted is granted first.
  void InitSweepReward(int difficultyLevel);
  void ShowRewards();
  void OnClickDouble();
  // Grants the rewards and closes the menu; refused grants keep the menu open.
  void OnClickGet();

  bool Granted() const { return granted_; }
  bool Doubled() const { return doubled_; }

 private:
  void Build();
  void RefreshDoubleTimes();
  void DoubleRewards();
  // Grants the rewards of the current sweep when it has some still to grant; whether they are granted.
  bool GrantRewards();
  engine::GameObject& Cell(size_t index);

  bool built_ = false;
  bool pending_ = false;  // a sweep's rewards are waiting to be granted
  bool granted_ = false;
  bool doubled_ = false;
  bool adPending_ = false;
  int sweep_ = 0;  // one per InitSweepReward
};
