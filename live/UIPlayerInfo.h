#pragma once
// The match lobby panel of the lobby page, shown in Cooperation and Live: a 30-second countdown,
// and either the rows of the players who joined (Cooperation: a simulated teammate every 1 to 5
// seconds until the registry holds four players) or a count of joined players against the room
// size (Live: 1 to 4 more every 0 to 0.5 seconds, up to 100). When the countdown runs out, or
// earlier when everybody is ready, it asks the page to ready the local player and start the run.
// Its timers run on game time and fire on reaching zero.
//
// Built from the lobby page's template (assets/UI/MenuChoicePage.json):
//   { "type": "UIPlayerInfo" }                               the panel's root
//   { "type": "UIPlayerItem", "index": N }                   a row (at least four; row 0 first)
//   { "type": "PlayerInfoPart", "part": "netWorkTime" | "playerNums" }       a Text of the panel
//   { "type": "PlayerInfoPart", "part": "itemName" | "playerName" }          a Text of a row
//   { "type": "PlayerInfoPart", "part": "headIcon" | "ready" }               an object of a row
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "live/UIPlayerItem.h"
#include "meta/UIChoicePage.h"

class PlayerEntry;

class UIPlayerInfo : public engine::Component, public MatchLobbyPanel {
 public:
  static constexpr float kCountdownSeconds = 30.f;
  static constexpr float kMinJoinSeconds = 1.f, kMaxJoinSeconds = 5.f;          // Cooperation
  static constexpr float kMaxFirstLiveJoinSeconds = 1.f, kMaxLiveJoinSeconds = 0.5f;  // Live
  static constexpr int kMinLiveJoins = 1, kMaxLiveJoins = 4;
  static constexpr size_t kTeamSize = 4;  // the local player and three teammates

  engine::Ref<engine::Text> NetWorkTime;
  std::vector<engine::Ref<UIPlayerItem>> Players;
  engine::Ref<engine::Text> TxtPlayerNums;

  float countdown = 0.f;
  float joinTimer = 0.f;
  engine::Ref<UIChoicePage> page;
  int joinedCount = 0;
  int roomSize = 100;
  bool playerReady = false;

  void SetShown(bool shown) override;
  // Stores the page and prepares the panel for the current mode (single mode: the countdown is
  // hidden and nothing more). Cooperation fills row 0 with the local player.
  void Init(UIChoicePage& page) override;
  void SetPlayerReady() override;
  void Stop() override;
  bool IsPlayerReady() const { return playerReady; }
  bool Stopped() const { return stopped_; }

  // Shows row `row` filled from the record (nothing in single mode or for a row it lacks).
  void InitPlayer(size_t row, const PlayerEntry& record);

  void Update() override;
  // One frame of each mode's lobby, `dt` seconds of game time.
  void UpdateCooperationLobby(float dt);
  void UpdateLiveLobby(float dt);

  static void RegisterTemplateReaders();

 private:
  // Every row ready asks for the start. Once the countdown is over a row nobody filled does not
  // count, so an unfilled row does not hold the start up.
  void CheckAllReady(bool countdownOver);
  void ShowCountdown();
  void ShowPlayerNums();
  void AskStart();
  bool stopped_ = true;
  int shownSeconds_ = -1;
};
