#include "run/UIJoystick.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "combat/units/RunEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::Vec2;
using MatchEvent = RunEvents::MatchStateChangedEvent;
constexpr float kTipPulseScale = 1.3f;
constexpr float kTipPulseSeconds = 0.9f;
constexpr int kTipPulseLoops = 10;
}  // namespace

void UIJoystick::Awake() {
  const auto take = [](engine::GameObject* object, auto*& field, const char* what) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(field)>>;
    if (field || !object) return;
    field = object->GetComponent<T>();
    if (!field) engine::log::Error("joystick: {} has no {}", object->name(), what);
  };
  take(FromTemplate.frame, containerRect, "rectangle for the frame");
  take(FromTemplate.handle, handleRect, "rectangle for the arrow");
  take(FromTemplate.tip, MoveTip, "Text for the hint");
  take(FromTemplate.group, canvasGroup, "CanvasGroup");
}

void UIJoystick::Start() {
  SetAlpha(0.f);
  if (MoveTip) {
    engine::Color c = MoveTip->color();
    c.a = 0.f;
    MoveTip->SetColor(c);
  }
  if (containerRect) HomePosition = containerRect->anchoredPosition();
  if (engine::Store().GetInt(kFirstRunKey, 1) == 1) {
    // Written now with the meaning it has (the hint still comes), so that the first touch, in
    // play, changes the key's value rather than adding the key.
    engine::Store().SetInt(kFirstRunKey, 1);
    RunEvents::MatchStateChanged += MatchEvent::DelegateType::Bind<&UIJoystick::ShowMoveTip>(this);
    subscribed_ = true;
  }
}

void UIJoystick::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  RunEvents::MatchStateChanged.Remove(MatchEvent::DelegateType::Bind<&UIJoystick::ShowMoveTip>(this));
}

void UIJoystick::OnDestroy() {
  Unsubscribe();
  tipPulse_.Kill();
}

void UIJoystick::ShowMoveTip(MatchState, bool) {
  SetAlpha(1.f);
  if (MoveTip) {
    MoveTip->SetColor(engine::Color::Yellow());
    tipPulse_.Kill();
    tipPulse_ = engine::Tweens::Scale(MoveTip->transform(), kTipPulseScale, kTipPulseSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(kTipPulseLoops, engine::LoopType::Yoyo);
  }
  hintShown_ = true;
  Unsubscribe();
}

void UIJoystick::HideMoveTip() {
  engine::Store().SetInt(kFirstRunKey, 0);
  if (MoveTip) MoveTip->SetText("");
  hintShown_ = false;
  // A touch before the first state change: the hint never comes.
  Unsubscribe();
}

void UIJoystick::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

// --- pointer ---

void UIJoystick::OnPointerDown(engine::PointerEventData& e) {
  if (pointer_ >= 0) return;  // a second finger does not take the joystick over
  pointer_ = e.pointerId;
  TouchDown(e.position);
}

void UIJoystick::OnInitializePotentialDrag(engine::PointerEventData& e) {
  // Every move of the finger steers, however small.
  e.useDragThreshold = false;
}

void UIJoystick::OnDrag(engine::PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  Drag(e.position);
}

void UIJoystick::OnPointerUp(engine::PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  Release();
}

void UIJoystick::TouchDown(Vec2 screen) {
  if (keyboard_) MoveInput = {};  // the finger takes over from the keys
  keyboard_ = false;
  SetAlpha(1.f);
  if (containerRect) containerRect->transform().SetPosition(screen);
  HideMoveTip();
}

Vec2 UIJoystick::ScaleInput(Vec2 local) const {
  const Vec2 size = containerRect ? containerRect->size() : Vec2{};
  const float x = size.x > 0.f ? local.x / size.x * kInputScale : 0.f;
  const float y = size.y > 0.f ? local.y / size.y * kInputScale : 0.f;
  return {x, y};
}

void UIJoystick::Drag(Vec2 screen) {
  if (!containerRect) return;
  SetOutput(ScaleInput(containerRect->ScreenToLocal(screen)));
}

void UIJoystick::SetOutput(Vec2 p) {
  MoveInput = Vec2{invertXOutputValue ? -p.x : p.x, invertYOutputValue ? -p.y : p.y} * magnitudeMultiplier;
  if (!handleRect || (p.x == 0.f && p.y == 0.f)) return;
  // The arrow (drawn pointing up) turns toward the drag.
  const Vec2 d = p.SqrMagnitude() > 1.f ? p.Normalized() : p;
  const float degrees = std::atan2(d.y, d.x) * (180.f / std::numbers::pi_v<float>) - 90.f;
  handleRect->transform().SetLocalRotation(degrees);
}

void UIJoystick::Release() {
  pointer_ = -1;
  keyboard_ = false;
  MoveInput = {};
  SetAlpha(0.f);
  if (containerRect) containerRect->SetAnchoredPosition(HomePosition);
}

// --- keyboard ---

void UIJoystick::Update() { PollKeyboard(); }

void UIJoystick::PollKeyboard() {
  if (pointer_ >= 0) return;
  const Vec2 axis = engine::Input::keyboardAxis();
  if (axis.x != 0.f || axis.y != 0.f) {
    keyboard_ = true;
    SetOutput(axis);
  } else if (keyboard_) {
    keyboard_ = false;
    MoveInput = {};
  }
}
