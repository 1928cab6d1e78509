#pragma once
// The toast menu (MenuToast): one message with an OK and a close button. The first button press
// runs its action and closes the toast; later presses are ignored until it is shown again.
//
// This holds what start-up uses; panels, animations and automatic closing build on it.
#include <functional>
#include <string>

#include "framework/ToastKind.h"
#include "framework/UIMenuBase.h"

class UIMenuToast : public UIMenuBase {
 public:
  using Action = std::function<void()>;

  void ShowToast(ToastKind kind, bool copy, std::string text, float seconds, Action ok, Action cancel, Action close);
  void onClickOK(int);
  void onClickClose(int);
  void UIResponse_Close() override;

  ToastKind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  float seconds() const { return seconds_; }
  bool closing() const { return closing_; }

 private:
  ToastKind kind_ = ToastKind::Tips1;
  std::string text_;
  float seconds_ = 0.f;
  Action ok_, cancel_, close_;
  bool closing_ = false;
  bool copy_ = false;
};
