/*
 * Builds the pass panel in code and animates a level bar from a booked progress to the new one.
 * Attach finds or makes the panel, ScoreSettle books the run and sets the phase, and Update drives
 * that phase on unscaled time. Filling repeats one climb per level and then ends in Waiting, which
 * closes the panel after a delay, or in Held, which lasts until ClosePage. One clock serves both
 * the climb and the wait, so it is reset between them.
 */
#include "run/UISettlement.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "run/UIArea.h"

namespace {

using engine::Color;

constexpr Color kPanel{0.1f, 0.14f, 0.22f, 0.96f};
constexpr Color kBarBack{0.2f, 0.24f, 0.32f, 1.f};
constexpr Color kBar{0.25f, 0.7f, 1.f, 1.f};
constexpr Color kMaxBar{199.f / 255.f, 97.f / 255.f, 20.f / 255.f, 1.f};
constexpr Color kTip{1.f, 0.82f, 0.2f, 1.f};

using ui::Label;

std::string Lv(int level) { return "LV." + std::to_string(level); }

}  // namespace

UISettlement& UISettlement::Attach(engine::Transform& parent) {
  // An existing panel is reused, so calling this again adds no second one. A new panel is built
  // before it is returned, because ScoreSettle uses the parts without null checks.
  if (engine::Transform* found = parent.Find("PassSettlement"))
    if (auto* panel = found->gameObject().GetComponent<UISettlement>()) return *panel;
  engine::RectTransform& rt = ui::Area(parent, "PassSettlement", {0.05f, 0.02f}, {0.95f, 0.16f});
  UISettlement& panel = rt.gameObject().AddComponent<UISettlement>();
  panel.Build();
  return panel;
}

void UISettlement::Build() {
  engine::RectTransform& bg = ui::Area(transform(), "Background", {0.f, 0.f}, {1.f, 1.f});
  bg.gameObject().AddComponent<engine::UIImage>().SetColor({0.f, 0.f, 0.f, 0.4f});
  Background = &bg.gameObject();
  engine::RectTransform& content = ui::Area(transform(), "Content", {0.f, 0.f}, {1.f, 1.f});
  content.gameObject().AddComponent<engine::UIImage>().SetColor(kPanel);
  Content = &content.gameObject();
  engine::Transform& c = content.transform();
  LvTextLeft = &Label(c, "LvTextLeft", {0.f, 0.45f}, {0.18f, 0.95f}, 22.f);
  LvTextRight = &Label(c, "LvTextRight", {0.82f, 0.45f}, {1.f, 0.95f}, 22.f);
  ui::Area(c, "SliderBack", {0.2f, 0.6f}, {0.8f, 0.8f}).gameObject().AddComponent<engine::UIImage>().SetColor(kBarBack);
  // Has the same anchors as SliderBack, so the coloured bar lies over its track.
  engine::UIImage& bar = ui::Area(c, "SliderValue", {0.2f, 0.6f}, {0.8f, 0.8f}).gameObject().AddComponent<engine::UIImage>();
  bar.SetColor(kBar);
  // SetFillAmount works on a filled image; horizontal filling makes the bar grow sideways.
  bar.SetType(engine::UIImage::Type::Filled);
  bar.SetFillMethod(engine::UIImage::FillMethod::Horizontal);
  SliderValue = &bar;
  engine::UIImage& tip = ui::Area(c, "LevelUpTip", {0.3f, 0.08f}, {0.7f, 0.45f}).gameObject().AddComponent<engine::UIImage>();
  tip.SetColor(kTip);
  LevelUpTip = &tip;
  TipObject = &Label(tip.transform(), "TipObject", {0.f, 0.f}, {1.f, 1.f}, 20.f);
  TipObject->SetText(GameUtils::Localize("Txt_Pass_LevelUp"));
  TipObject->SetColor({0.f, 0.f, 0.f, 1.f});
  engine::RectTransform& close = ui::Area(c, "Close", {0.82f, 0.08f}, {0.98f, 0.42f});
  close.gameObject().AddComponent<engine::UIImage>().SetColor({0.54f, 0.23f, 0.23f, 1.f});
  close.gameObject().AddComponent<engine::Button>().onClick() += engine::Event<>::DelegateType::Bind<&UISettlement::ClosePage>(this);
  Label(close.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, 18.f).SetText(GameUtils::Localize("Txt_UI_Close"));
  // The panel stays inactive until ScoreSettle has something to show.
  gameObject().SetActive(false);
}

bool UISettlement::Shown() const { return phase_ != Phase::Hidden && gameObject().activeSelf(); }

void UISettlement::ScoreSettle(float combatSeconds) {
  // Every call runs the booking again, so a repeated call for the same run would book its seconds
  // twice. With no book function set, the result is empty and the panel hides.
  const std::optional<Progress> booked = book ? book(combatSeconds) : std::nullopt;
  // Cleared so that a level gained in an earlier run can't hold the panel open this time.
  levelledUp_ = false;
  if (!booked) {
    phase_ = Phase::Hidden;
    gameObject().SetActive(false);
    return;
  }
  IsMax = booked->isMax;
  StartLevel = booked->startLevel;
  FillBefore = booked->fillBefore;
  FillAfter = booked->fillAfter;
  gameObject().SetActive(true);
  Background->SetActive(false);
  LevelUpTip->gameObject().SetActive(false);
  clock_ = 0.f;
  // At the top level there is nothing to climb: the bar is full at once and the closing delay
  // starts.
  if (IsMax) {
    LvTextLeft->SetText("LV.Max");
    LvTextRight->SetText("LV.Max");
    SliderValue->SetFillAmount(1.f);
    SliderValue->SetColor(kMaxBar);
    phase_ = Phase::Waiting;
    return;
  }
  SliderValue->SetColor(kBar);
  SliderValue->SetFillAmount(std::clamp(FillBefore, 0.f, 1.f));
  ShowLevels();
  from_ = std::clamp(FillBefore, 0.f, 1.f);
  // Left unclamped, since the whole part carries the levels gained: 2.3 means two full bars and
  // then 0.3 of a third.
  target_ = FillAfter;
  phase_ = Phase::Filling;
}

void UISettlement::ShowLevels() {
  LvTextLeft->SetText(Lv(StartLevel));
  LvTextRight->SetText(Lv(StartLevel + 1));
}

void UISettlement::Update() {
  // Unscaled time keeps the panel moving when the game's time scale is zero.
  const float dt = engine::Time::unscaledDeltaTime();
  switch (phase_) {
    case Phase::Filling:
      return AnimateFill(dt);
    case Phase::Waiting:
      clock_ += dt;
      if (clock_ >= kAutoCloseSeconds) ClosePage();
      return;
    // Hidden and Held do nothing per frame; Held ends through the close button.
    default:
      return;
  }
}

void UISettlement::AnimateFill(float dt) {
  clock_ += dt;
  // One climb lasts kFillSeconds whatever its distance. From 0.6 to 2.3 at level 5, the bar runs
  // 0.6 to 1 (level 6, target 1.3), 0 to 1 (level 7, target 0.3), then 0 to 0.3 and stops.
  const float end = std::min(target_, 1.f);
  const float t = std::min(clock_ / kFillSeconds, 1.f);
  SliderValue->SetFillAmount(from_ + (end - from_) * t);
  if (t < 1.f) return;
  // Reset for the next climb, and also for Waiting, which counts its delay from zero on the same
  // clock.
  clock_ = 0.f;
  // A target of exactly 1 still counts as a level gained; the climb after it has target 0 and ends
  // the animation.
  if (target_ < 1.f) return FinishRoutine();
  // One level gained: the next bar starts empty.
  levelledUp_ = true;
  LevelUpTip->gameObject().SetActive(true);
  // StartLevel moves along with the bar, so after the animation it holds the level reached, not
  // the one booked as the start.
  ++StartLevel;
  ShowLevels();
  target_ -= 1.f;
  from_ = 0.f;
  SliderValue->SetFillAmount(0.f);
}

void UISettlement::FinishRoutine() {
  // levelledUp_ covers the whole animation, so one level gained in any climb is enough to hold the
  // panel.
  if (levelledUp_) {
    TipObject->SetColor({0.f, 1.f, 1.f, 1.f});
    Background->SetActive(true);
    phase_ = Phase::Held;
  } else {
    phase_ = Phase::Waiting;
  }
}

void UISettlement::ClosePage() {
  // Also ends a climb in progress; the booking itself was made in ScoreSettle and isn't affected.
  phase_ = Phase::Hidden;
  gameObject().SetActive(false);
}
