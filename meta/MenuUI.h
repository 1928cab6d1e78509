#pragma once
// The main menu (MenuUI), reached from the lobby page's back button: chooses the mode of the next
// run (single, Live, network) and shows the day's rewarded-advert progress. The single start opens
// the lobby with the navigation bar at once; the two network starts first "match" for 3 to 7
// seconds of real time (a paused game does not stop it) and open the lobby without the bar.
// Laid out in code under its template's root (assets/UI/MenuUI.json: the root's "MenuUI"
// component, the backdrop, a "Wrapper" with the title).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/MatchSettings.h"
#include "framework/UIMenuBase.h"

class MenuUI : public UIMenuBase {
 public:
  static constexpr float kMatchingMinSeconds = 3.f, kMatchingMaxSeconds = 7.f;
  static constexpr const char* kLastDayKey = "LastFirstLoginTime";
  static constexpr const char* kWatchRewardProgressKey = "WatchRewardProgress";
  // ModeBtns by the index of ClientStaticConfig::OpenMode.
  static constexpr size_t kSingleMode = 0, kLiveMode = 1, kNetworkMode = 2;

  engine::Ref<engine::GameObject> Feedback;
  engine::Ref<engine::Text> ADProgress;
  engine::Ref<engine::GameObject> ADProgressObject;
  engine::Ref<engine::GameObject> Btns;
  std::vector<engine::Ref<engine::GameObject>> ModeBtns;
  engine::Ref<engine::Text> TxtMatching;  // its parent is the matching panel
  engine::Ref<engine::GameObject> RankBtn;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // On a new day of the game's clock the day's advert count starts again at 0; the no-advert
  // switch follows the count against ClientStaticConfig::PauseADNumber.
  static void ResetDailyAdProgress();
  void RefreshAdProgress();

  void OnClickStartGame();
  void OnClickStartLiveGame();
  void OnClickStartNetWorkGame();
  void OnClickSetting();
  void OnClickOpenFeedBackPanel();
  void OnClickCloseFeedBackPanel();
  void OnClickOpenRankPanel();
  void OnClickPropLock();

  // Pushes the lobby page; with the bar (when ClientStaticConfig::OpenLevelUp) as its overlay.
  static void EnterLobby(bool withBar);

  bool Matching() const { return matchingLeft_ > 0.0; }
  double MatchingSeconds() const { return matchingSeconds_; }

 private:
  void Build();
  void StartMatching();
  void ShowMatching(int elapsed);
  void OnMatchingDone();
  void OnRewardWatched() { RefreshAdProgress(); }

  bool built_ = false;
  bool subscribed_ = false;
  double matchingLeft_ = 0.0, matchingSeconds_ = 0.0;
  int shownElapsed_ = -1;
};
