#include "framework/UIMenuToast.h"

#include "engine/core/GameObject.h"

void UIMenuToast::ShowToast(ToastKind kind, bool copy, std::string text, float seconds, Action ok, Action cancel,
                            Action close) {
  copy_ = copy;
  Init();
  closing_ = false;
  kind_ = kind;
  text_ = std::move(text);
  seconds_ = seconds;
  ok_ = std::move(ok);
  cancel_ = std::move(cancel);
  close_ = std::move(close);
}

void UIMenuToast::onClickOK(int) {
  if (closing_) return;
  closing_ = true;
  if (ok_) ok_();
  UIResponse_Close();
}

void UIMenuToast::onClickClose(int) {
  if (closing_) return;
  closing_ = true;
  if (cancel_) cancel_();
  UIResponse_Close();
}

void UIMenuToast::UIResponse_Close() {
  // Taken first: the close action may show another toast on this menu.
  Action close = std::move(close_);
  close_ = nullptr;
  if (copy_) engine::Destroy(&gameObject());
  else UIMenuBase::UIResponse_Close();
  if (close) close();
}
