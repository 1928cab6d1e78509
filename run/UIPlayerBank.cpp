/*
 * Keeps the run HUD's labels and bars in step with the local player's run. Start shows the current
 * values and then subscribes to the run events, whose handlers rewrite single read-outs; OnDestroy
 * takes the same handlers off again. Update shrinks labels that a silver or gold change has
 * enlarged. Health is pushed in from outside through UpdateHealthUI, and a routine slides the
 * health read-out to the shop position and back.
 */
#include "run/UIPlayerBank.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "combat/units/DamageVignette.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWarmUp.h"
#include "engine/ui/UIImage.h"

namespace {

using FloatEvent = RunEvents::FloatEvent;
using ExperienceEvent = RunEvents::ExperienceEvent;
using VoidEvent = RunEvents::VoidEvent;
using IntEvent = RunEvents::IntEvent;

// Gives 0 for a zero or negative divisor. The result isn't clamped: 150 of 100 gives 1.5.
float Ratio(float value, float of) { return of > 0.f ? value / of : 0.f; }

// Switches off the label's parent, so the whole read-out disappears and not just its number.
void HideShieldReadout(engine::Text* def) {
  if (!def) return;
  if (engine::Transform* parent = def->transform().parent()) parent->gameObject().SetActive(false);
}

}  // namespace

void UIPlayerBank::Start() {
  // Has to be recorded before the first move, because MoveHealth returns the read-out to this
  // height.
  if (HealthCanvas) healthHomeY_ = HealthCanvas->anchoredPosition().y;
  HideShieldReadout(DefValue.get());
  if (DamageVignette) DamageVignette->UpdateFromHp(1.f, 1.f);
  // Without run data the texts keep what the template gave them, but the bank still subscribes
  // below and catches up with later events.
  if (const PlayerRunData* mine = PlayerRunData::Mine()) {
    if (MaterialsValue) MaterialsValue->SetText(fmt::format("{}", mine->Silver));
    // The run keeps no bonus gold of its own: the label starts at nothing won.
    if (BonusGoldLabel) BonusGoldLabel->SetText("0");
    if (LevelSlider)
      LevelSlider->SetFillAmount(Ratio(mine->Experience, static_cast<float>(mine->GetNextLevelExperience())));
    RefreshLevelText();
  }
  Subscribe();
}

void UIPlayerBank::Subscribe() {
  // The flag keeps a second call from adding every handler twice. A handler added here needs its
  // matching Remove in Unsubscribe.
  if (subscribed_) return;
  subscribed_ = true;
  RunEvents::MaterialsChanged += IntEvent::DelegateType::Bind<&UIPlayerBank::OnMaterialsChanged>(this);
  RunEvents::LevelUp += VoidEvent::DelegateType::Bind<&UIPlayerBank::RefreshLevelText>(this);
  RunEvents::ExperienceChanged += ExperienceEvent::DelegateType::Bind<&UIPlayerBank::OnExperienceChanged>(this);
  RunEvents::GoldChanged += FloatEvent::DelegateType::Bind<&UIPlayerBank::OnGoldChanged>(this);
  RunEvents::SilverChanged += FloatEvent::DelegateType::Bind<&UIPlayerBank::OnSilverChanged>(this);
}

void UIPlayerBank::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // Each Remove rebuilds the delegate from the same method and object as in Subscribe. The events
  // outlive this component, so a handler left behind would be called on a destroyed bank.
  RunEvents::MaterialsChanged.Remove(IntEvent::DelegateType::Bind<&UIPlayerBank::OnMaterialsChanged>(this));
  RunEvents::LevelUp.Remove(VoidEvent::DelegateType::Bind<&UIPlayerBank::RefreshLevelText>(this));
  RunEvents::ExperienceChanged.Remove(ExperienceEvent::DelegateType::Bind<&UIPlayerBank::OnExperienceChanged>(this));
  RunEvents::GoldChanged.Remove(FloatEvent::DelegateType::Bind<&UIPlayerBank::OnGoldChanged>(this));
  RunEvents::SilverChanged.Remove(FloatEvent::DelegateType::Bind<&UIPlayerBank::OnSilverChanged>(this));
}

void UIPlayerBank::OnDestroy() { Unsubscribe(); }

void UIPlayerBank::Update() {
  const float dt = engine::Time::deltaTime();
  ShrinkPop(MaterialsValue.get(), dt);
  ShrinkPop(BonusGoldLabel.get(), dt);
}

void UIPlayerBank::Pop(engine::Text* label) {
  // The scale is set, not multiplied, so quick changes in a row restart the pop at 1.7 and don't
  // pile up.
  if (label) label->transform().SetLocalScale({kPopScale, kPopScale});
}

void UIPlayerBank::ShrinkPop(engine::Text* label, float dt) {
  if (!label) return;
  const float x = label->transform().localScale().x;
  if (x <= 1.f) return;
  // The scale drops by 1 per second, so a pop from 1.7 lasts about 0.7 s. Reading x is enough
  // because Pop sets both axes alike.
  const float next = x - dt;
  label->transform().SetLocalScale({next, next});
}

void UIPlayerBank::RefreshLevelText() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (LevelText && mine) LevelText->SetText(fmt::format(kLevelFormat, mine->Level));
}

void UIPlayerBank::WarmUpLevelTexts() {
  const PlayerRunData* mine = PlayerRunData::Mine();
  if (!LevelText || !mine) return;
  // The views point into these strings, so the array must live until WarmUpText returns. At level
  // 4 it holds "LV.5" to "LV.14".
  std::array<std::string, kLevelsAhead> texts;
  std::array<std::string_view, kLevelsAhead> views;
  for (int i = 0; i < kLevelsAhead; ++i) {
    texts[static_cast<size_t>(i)] = fmt::format(kLevelFormat, mine->Level + 1 + i);
    views[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
  }
  engine::WarmUpText(*LevelText, views);
}

void UIPlayerBank::OnExperienceChanged(float current, float next) {
  // 30 of 120 fills a quarter of the bar. The level number isn't touched here; the LevelUp event
  // refreshes it.
  if (LevelSlider) LevelSlider->SetFillAmount(Ratio(current, next));
}

void UIPlayerBank::OnSilverChanged(float total) {
  Pop(MaterialsValue.get());
  // The silver label follows this event, as OnMaterialsChanged does nothing. Fractions are cut
  // off: 12.9 shows as 12.
  if (MaterialsValue) MaterialsValue->SetText(fmt::format("{}", engine::math::TruncToInt(total)));
}

void UIPlayerBank::OnGoldChanged(float total) {
  Pop(BonusGoldLabel.get());
  if (BonusGoldLabel) BonusGoldLabel->SetText(fmt::format("{}", engine::math::TruncToInt(total)));
}

void UIPlayerBank::UpdateHealthUI(float current, float max) {
  // Health below zero shows as an empty bar and a 0: -5 of 100 gives fill 0. The number isn't
  // rounded, so 37.5 is shown with its fraction.
  if (HealthSlider) HealthSlider->SetFillAmount(std::max(0.f, Ratio(current, max)));
  if (HealthValue) HealthValue->SetText(fmt::format("{}", std::max(0.f, current)));
  HideShieldReadout(DefValue.get());
}

void UIPlayerBank::SetPlayerPageState(float alpha) {
  if (PlayerInfor) PlayerInfor->SetAlpha(alpha);
}

void UIPlayerBank::SetHealthCanvasMove(bool toShop) {
  // MoveEnd is needed just for the way to the shop; the way home uses the recorded height.
  if (!HealthCanvas || (toShop && !MoveEnd)) {
    engine::log::Error("run HUD bank: no health read-out or no place to move it to; it stays");
    return;
  }
  // A move still under way is stopped first, or two routines would pull the read-out in different
  // directions. The new one starts from wherever it stands.
  if (healthMove_) StopRoutine(healthMove_);
  healthMove_ = StartRoutine(MoveHealth(toShop));
}

engine::Routine UIPlayerBank::MoveHealth(bool toShop) {
  // Back home: its x as it is now, the template's height.
  const engine::Vec2 home{HealthCanvas ? HealthCanvas->anchoredPosition().x : 0.f, healthHomeY_};
  float elapsed = 0.f;
  while (elapsed < kHealthMoveSeconds) {
    // The references are read again after every wait, since the objects can be destroyed between
    // frames.
    engine::RectTransform* canvas = HealthCanvas.get();
    if (!canvas || (toShop && !MoveEnd)) co_return;
    const float k = elapsed / kHealthMoveSeconds;
    // Each step starts from the present position, not from where the move began, so k is the share
    // of the remaining gap: at k = 0.5 half of what is left is covered. The shop target is another
    // object's transform position, while home is an anchored position, hence the two setters.
    if (toShop) canvas->transform().SetPosition(engine::Vec2::Lerp(canvas->transform().position(), MoveEnd->transform().position(), k));
    else canvas->SetAnchoredPosition(engine::Vec2::Lerp(canvas->anchoredPosition(), home, k));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  engine::RectTransform* canvas = HealthCanvas.get();
  if (!canvas) co_return;
  // k stays below 1 inside the loop, so this last step puts the read-out exactly on its target.
  if (toShop && MoveEnd) canvas->transform().SetPosition(MoveEnd->transform().position());
  else if (!toShop) canvas->SetAnchoredPosition(home);
  // Clears the id so that the next move has no finished routine to stop.
  healthMove_ = 0;
}
