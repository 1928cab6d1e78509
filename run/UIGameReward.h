#pragma once
// The diamond lottery after a wave (menu UIGameReward). A slider fills with the diamonds collected
// toward it across waves (kept in the profile); once 20 are collected the lottery opens: a cursor
// sweeps back and forth over multiplier zones (x5 at the centre down to x2, nothing at the edges).
// The player takes the collected diamonds plainly (no thanks) or, after a rewarded advert, times
// the multiplier under the cursor where it stopped. The diamonds are added and the profile saved
// before the page shows them as taken; a claim is made once. An advert that fails or is not shown
// takes the multiplier back: the no-thanks button then grants the plain amount. The run then goes
// on (continueRun).
//
// Built from its template assets/UI/UIGameReward.json; RegisterTemplateReaders adds its readers:
//   { "type": "UIGameReward", "cursorSpeed": 1.2, "noThanksDelay": 2 }   on the root: the menu
//   { "type": "UIGameRewardPart", "part": "slider" | "sliderFill" | "lottery" | "cursor" |
//     "rewardText" | "rewardAddText" | "noThanks" | "lookAd" | "lotteryButton" | "tip" | "tipValue" }
#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/UIMenuBase.h"

class UIGameReward : public UIMenuBase {
 public:
  static constexpr std::array<float, 4> ZoneLimits = {215.f, 160.f, 115.f, 50.f};
  static constexpr int CollectTarget = 20;
  static constexpr int kRewardAdKind = 3;
  static constexpr float kTipSeconds = 1.5f;

  static void RegisterTemplateReaders();
  // The run goes on: the level-up choices when some wait, else the run controller's next step.
  static inline std::function<void()> continueRun;

  // The multiplier at a cursor position: 5 under 50 from the centre, 4 under 115, 3 under 160,
  // 2 under 215, 0 from 215 out.
  static int ZoneMultiplier(float x);

  // --- template references (each may be missing) ---
  float CursorSpeed = 1.f;           // seconds of one sweep
  float NoThanksDelayShowTime = 1.f;  // seconds before the no-thanks button shows
  engine::Ref<engine::GameObject> Slider;
  engine::Ref<engine::UIImage> SliderImage;
  engine::Ref<engine::GameObject> Lottery;
  engine::Ref<engine::RectTransform> Cursor;
  engine::Ref<engine::Text> RewardText;
  engine::Ref<engine::Text> RewardAddText;
  engine::Ref<engine::GameObject> NoThanks;
  engine::Ref<engine::GameObject> Tip;
  engine::Ref<engine::Text> TipDiamondValue;

  // --- state ---
  bool Claimed = false;
  int RewardAmount = 0;

  void Init() override;
  // Diamonds collected toward the lottery (saved at once).
  void UpdateSlider(int collected);
  float Fill() const;
  void ShowLottery();
  void LookAD();
  void GetReward(bool withAdvert);
  void OnClickNoThanks() { GetReward(false); }

  bool LotteryOpen() const { return lotteryOpen_; }
  bool CursorRunning() const { return cursorRunning_; }
  float CursorX() const { return cursorX_; }
  // Moves the cursor (tests place it).
  void SetCursorX(float x);

  void Update() override;

 private:
  void StopCursor();
  void CloseLottery();
  void Continue();
  void ShowAmount(engine::Text* text, int amount);

  bool lotteryOpen_ = false;
  bool cursorRunning_ = false;
  bool adPending_ = false;
  float sweep_ = 0.f;         // seconds into the back-and-forth sweep
  float noThanksIn_ = -1.f;   // seconds until no-thanks shows; below 0: not waiting
  float closeIn_ = -1.f;      // seconds until the lottery closes after an advert claim
  int shownAdd_ = -1;
  float cursorX_ = 0.f;
  int lottery_ = 0;  // one per opening
};
