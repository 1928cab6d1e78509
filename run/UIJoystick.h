#pragma once
// The floating joystick of the run HUD: invisible until touched, it appears where the finger lands
// and follows the drag; any drag off its centre steers the player at full speed, in the drag's
// direction (there is no dead zone besides the centre itself). The arrow keys and WASD steer
// through the same output while no finger is down. The first run shows a pulsing hint until the
// first touch; the persistent key kFirstRunKey (1 or missing: show it, 0: never again) remembers it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/motion/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "framework/MatchState.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class UIJoystick : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  static constexpr std::string_view kFirstRunKey = "FirstPlayGame_InputCanvas";
  // A drag across the frame's full width gives an input of this length.
  static constexpr float kInputScale = 2.5f;

  // --- template ---
  engine::RectTransform* containerRect = nullptr;  // the joystick's frame
  engine::RectTransform* handleRect = nullptr;     // the arrow inside it
  engine::Text* MoveTip = nullptr;                 // the first-run hint
  engine::CanvasGroup* canvasGroup = nullptr;      // fades the whole joystick
  float magnitudeMultiplier = 1.f;
  bool invertXOutputValue = false;
  bool invertYOutputValue = false;

  // Objects named by a template, whose components are taken when the joystick wakes (a template's
  // readers run before the components of the objects below exist).
  struct TemplateParts {
    engine::GameObject *frame = nullptr, *handle = nullptr, *tip = nullptr, *group = nullptr;
  } FromTemplate;

  // --- state ---
  engine::Vec2 MoveInput;     // the output; not clamped
  engine::Vec2 HomePosition;  // the frame's anchored position at start

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Pointer events of the UI.
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnInitializePotentialDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  // The steps the pointer events run (screen pixels).
  void TouchDown(engine::Vec2 screen);
  void Drag(engine::Vec2 screen);
  // No direction held any more; the joystick hides at its home position. The end of a wave runs it
  // too, even with a finger still down.
  void Release();
  // The keyboard's direction while no finger is down (the frame's step; idempotent within a frame).
  void PollKeyboard();

  // A point in the frame's local coordinates as an input: (x ÷ width, y ÷ height) × 2.5.
  engine::Vec2 ScaleInput(engine::Vec2 local) const;
  bool IsTouched() const { return pointer_ >= 0; }
  bool IsHintShown() const { return hintShown_; }

 private:
  void SetOutput(engine::Vec2 p);
  void ShowMoveTip(MatchState, bool);
  void HideMoveTip();
  void SetAlpha(float alpha);
  void Unsubscribe();

  int pointer_ = -1;
  bool keyboard_ = false;
  bool subscribed_ = false;
  bool hintShown_ = false;
  engine::Tween tipPulse_;
};
