#pragma once
// The pass panel of the run's reward page: when the page opens for a run, the run's combat time is
// booked into the pass (through `book`, which the game's wiring connects to the pass) and a level
// bar climbs from the old progress to the new one, one full bar per level gained. A level-up
// shows its tip and stays until the panel's close button; otherwise the panel closes by itself
// 2.5 s after the bar stops. Without `book`, or while the pass is off, the panel stays hidden.
//
// Laid out in code under the page's root; all timings are real time.
#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/core/Component.h"

class UISettlement : public engine::Component {
 public:
  static constexpr float kFillSeconds = 1.f;
  static constexpr float kAutoCloseSeconds = 2.5f;

  // What a booking gave the pass.
  struct Progress {
    bool isMax = false;
    int startLevel = 1;
    float fillBefore = 0.f;
    float fillAfter = 0.f;
  };
  // Books a run's combat seconds; none when nothing was booked.
  static inline std::function<std::optional<Progress>(float combatSeconds)> book;

  // The panel under `parent`, made on first use.
  static UISettlement& Attach(engine::Transform& parent);

  engine::Ref<engine::GameObject> Content;
  engine::Ref<engine::GameObject> Background;
  engine::Ref<engine::Text> LvTextLeft, LvTextRight, TipObject;
  engine::Ref<engine::UIImage> SliderValue, LevelUpTip;

  // Books the run's seconds and starts showing; hidden when nothing was booked. Once per page.
  void ScoreSettle(float combatSeconds);
  void ClosePage();
  void Update() override;

  int StartLevel = 1;
  float FillBefore = 0.f, FillAfter = 0.f;
  bool IsMax = false;
  bool LevelledUp() const { return levelledUp_; }
  bool Shown() const;

 private:
  void Build();
  void ShowLevels();
  // One frame of the bar's climb; each full bar is a level gained.
  void AnimateFill(float dt);
  // The bar has stopped: a level-up holds the panel until it is closed, else it closes by itself.
  void FinishRoutine();
  enum class Phase { Hidden, Filling, Waiting, Held };
  Phase phase_ = Phase::Hidden;
  float from_ = 0.f, target_ = 0.f, clock_ = 0.f;
  bool levelledUp_ = false;
};
