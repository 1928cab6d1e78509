#pragma once
// The ad tips menu (MenuAdTips): asks the player to watch an ad for a benefit, one panel per
// AdTipsKind. OK runs the OK action and leaves the menu open (the caller closes it with
// SetCloseUI once the ad has paid out); the close button runs the cancel action once and closes
// it. Once closing, buttons are ignored until it is shown again. All timings are real time.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/AdTipsKind.h"
#include "framework/UIMenuBase.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

class UIMenuAdTips : public UIMenuBase {
 public:
  using Action = std::function<void()>;
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kPopSeconds = 0.25f;

  // Template settings: the backdrop and the panel of each kind (each carries a UIAdItem).
  engine::Ref<engine::GameObject> bg;
  std::array<engine::Ref<engine::RectTransform>, kAdTipsKindCount> AdTips;

  // Shows the kind's panel with `texts` written into its fields, in order.
  void ShowToast(AdTipsKind kind, bool copy, const std::vector<std::string>& texts, Action ok, Action cancel);
  // Bound to every panel's buttons; the argument is not read.
  void onClickOK(int);
  void onClickClose(int);
  // Starts closing once.
  void SetCloseUI();

  void Setup() override;
  void Init() override;
  void UIResponse_Close() override;

  AdTipsKind kind() const { return kind_; }
  bool closing() const { return closing_; }
  engine::RectTransform* shownPanel() const;

  // The template readers: "UIMenuAdTips" (bg: a path), "UIAdItem" (kind) on each panel,
  // "AdTipsText" (index) after a Text inside a panel, "AdTipsButton" (click: "OK" or "Close")
  // after a Button.
  static void RegisterTemplateReaders();

 private:
  void StartClosing();
  engine::Routine CloseRoutine();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  AdTipsKind kind_ = AdTipsKind::Speed2;
  Action ok_, cancel_;
  bool closing_ = false;
  bool copy_ = false;
};
