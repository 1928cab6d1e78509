#pragma once
// The toast menu (MenuToast): one message on the panel of its kind. Tips1 and Tips3 stay until a
// button is pressed or their automatic closing time runs out (Tips3 over a backdrop); Tips2 and
// Tips4 float up and fade out, closing 3 s after showing. All timings are real time.
//
// Exactly one of the OK, cancel and close-button actions runs per showing, once: the first
// button press, the automatic closing or the end of floating wins and the others are ignored.
// The close action runs once, after the toast has closed. A copy (made by UIManagers.CreateToast)
// destroys itself when it closes. A hidden or destroyed toast runs no routines.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/ToastKind.h"
#include "framework/UIMenuBase.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class UIToastItem;

inline constexpr int kToastKindCount = 4;

class UIMenuToast : public UIMenuBase {
 public:
  using Action = std::function<void()>;
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kFloatDelaySeconds = 1.f;
  static constexpr float kFloatSeconds = 2.f;
  static constexpr float kFloatRise = 150.f;

  // Template settings: the backdrop shown for Tips3 and the panel of each kind.
  engine::Ref<engine::GameObject> bg;
  std::array<engine::Ref<UIToastItem>, kToastKindCount> toastObjs;

  // `seconds` until it closes by itself (0 or less: never).
  void ShowToast(ToastKind kind, bool copy, std::string text, float seconds, Action ok, Action cancel, Action close);
  // Bound to the panels' buttons; the argument is not read.
  void onClickOK(int);
  void onClickClose(int);

  void Setup() override;
  void Init() override;
  void UIResponse_Close() override;

  ToastKind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  float seconds() const { return seconds_; }
  bool closing() const { return closing_; }
  bool copy() const { return copy_; }
  UIToastItem* shownPanel() const;
  engine::Vec2 homePosition(ToastKind kind) const;

  // The template readers of the toast menu: "UIMenuToast" (bg: a path), "UIToastItem" (kind,
  // text: a path) on each panel, "ToastButton" (click: "OK" or "Close") after a Button.
  static void RegisterTemplateReaders();

 private:
  void Press(const Action& action);
  void ShrinkPanel();
  engine::Routine CloseRoutine();
  engine::Routine AutoCloseRoutine(float seconds);
  engine::Routine FloatRoutine();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  ToastKind kind_ = ToastKind::Tips1;
  std::string text_;
  float seconds_ = 0.f;
  Action ok_, cancel_, close_;
  bool closing_ = false;
  engine::RoutineId autoClose_ = 0;
  std::array<engine::Vec2, kToastKindCount> homes_{};
  bool copy_ = false;
};
