/*
 * Takes one toast from showing to closing. ShowToast resets everything through Init, pops in the
 * kind's panel and starts the timed routines; whichever of a button press, the timer or the end of
 * the float first sets closing_ gets to run its action. They all finish in UIResponse_Close. An
 * action may itself call ShowToast, whose Init clears closing_, so the code tests the flag again
 * after running one: false means a new showing has begun and must not be closed. Setup has to run
 * before the first showing because it records where the panels rest.
 */
#include "framework/UIMenuToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/motion/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"
#include "framework/UIToastItem.h"

namespace {

engine::RectTransform* RectOf(UIToastItem* panel) {
  return panel ? engine::RectTransform::Find(panel->transform()) : nullptr;
}

// Finishes the panel's scale and move tweens at once.
void CompletePanelTweens(UIToastItem& panel) {
  // Pop and shrink tweens are started on the transform and the float's move on the rectangle, so
  // both targets have to be finished.
  engine::Tweens::Complete(&panel.transform());
  if (engine::RectTransform* rect = RectOf(&panel)) engine::Tweens::Complete(rect);
}

}  // namespace

UIToastItem* UIMenuToast::shownPanel() const {
  const int index = static_cast<int>(kind_);
  return index >= 0 && index < kToastKindCount ? toastObjs[static_cast<size_t>(index)].get() : nullptr;
}

engine::Vec2 UIMenuToast::homePosition(ToastKind kind) const {
  const int index = static_cast<int>(kind);
  return index >= 0 && index < kToastKindCount ? homes_[static_cast<size_t>(index)] : engine::Vec2{};
}

namespace {
// The canvas order of every toast: above every menu, the tutorial overlay and the cutscene.
constexpr int kToastSortingOrder = 100;
}  // namespace

void UIMenuToast::Setup() {
  UIMenuBase::Setup();
  // A toast answers what the player just did, often from a menu opened after it (the stamina
  // refusal opens the purchase menu): it draws above every menu whatever the order they opened in.
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (!canvas) canvas = &gameObject().AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kToastSortingOrder);
  canvasGroup_ = GetComponent<engine::CanvasGroup>();
  // Read before any float has moved a panel; ShowToast returns the panel to this spot, as a
  // finished float leaves it 150 units higher.
  for (size_t i = 0; i < toastObjs.size(); ++i)
    if (engine::RectTransform* rect = RectOf(toastObjs[i].get())) homes_[i] = rect->anchoredPosition();
}

void UIMenuToast::Init() {
  UIMenuBase::Init();
  if (engine::CanvasGroup* group = canvasGroup_.get()) {
    // Completing an unfinished fade moves alpha to that fade's end value, so it has to come before
    // the reset to 0.
    engine::Tweens::Complete(group);
    group->SetAlpha(0.f);
    engine::TweenAlpha(*group, 1.f, kFadeInSeconds).SetUpdate(true);
  }
  autoClose_ = 0;
  // Init drops the stored actions, so ShowToast must call it before storing the new ones.
  ok_ = nullptr;
  cancel_ = nullptr;
  close_ = nullptr;
  closing_ = false;
  if (engine::GameObject* backdrop = bg.get()) backdrop->SetActive(false);
  // Ends the timer, float or closing routine of an earlier showing, which could otherwise close
  // the new one too early.
  StopAllRoutines();
}

void UIMenuToast::ShowToast(ToastKind kind, bool copy, std::string text, float seconds, Action ok, Action cancel,
                            Action close) {
  copy_ = copy;
  Init();
  kind_ = kind;
  text_ = std::move(text);
  seconds_ = seconds;
  ok_ = std::move(ok);
  cancel_ = std::move(cancel);
  close_ = std::move(close);

  for (const auto& panel : toastObjs)
    if (panel) panel->gameObject().SetActive(false);
  UIToastItem* panel = shownPanel();
  if (panel) {
    panel->gameObject().SetActive(true);
    // Done before the position and scale are set, or an interrupted float or shrink would still be
    // moving the panel away from its starting pose.
    CompletePanelTweens(*panel);
    if (engine::RectTransform* rect = RectOf(panel)) rect->SetAnchoredPosition(homePosition(kind));
    engine::Transform& t = panel->transform();
    t.SetLocalScale({0.f, 0.f});
    engine::Tweens::Scale(t, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    panel->SetText(text_);
  } else {
    engine::log::Warn("toast menu: no panel for kind {}", static_cast<int>(kind));
  }

  // Returning here skips the timer, the float and the Tips3 backdrop, though the text and actions
  // are already stored.
  if (!isActiveAndEnabled()) {
    engine::log::Warn("toast menu: shown while hidden; it will not close by itself");
    return;
  }
  // Floating kinds can have this timer too, and the earlier one wins. Tips2 with 2 seconds begins
  // closing at 2 s and is gone at 2.25 s; with 5 seconds the float closes it at 3 s.
  if (seconds > 0.f) autoClose_ = StartRoutine(AutoCloseRoutine(seconds));
  if (kind == ToastKind::Tips2 || kind == ToastKind::Tips4) StartRoutine(FloatRoutine());
  else if (kind == ToastKind::Tips3)
    if (engine::GameObject* backdrop = bg.get()) backdrop->SetActive(true);
}

void UIMenuToast::onClickOK(int) { Press(ok_); }
void UIMenuToast::onClickClose(int) { Press(cancel_); }

// `action` refers to ok_ or cancel_, which a ShowToast made from inside the action overwrites, so
// a copy is run instead.
void UIMenuToast::Press(const Action& action) {
  if (closing_) return;
  closing_ = true;
  // Stopped before the action runs, because afterwards autoClose_ may already belong to a new
  // showing.
  if (autoClose_) StopRoutine(autoClose_);
  autoClose_ = 0;
  // The action may show this toast again (its own routines start afresh) or close it.
  const Action run = action;
  if (run) run();
  // Skipped when the action showed the toast again (closing_ is false) or left the menu inactive.
  if (closing_ && isActiveAndEnabled()) StartRoutine(CloseRoutine());
}

void UIMenuToast::ShrinkPanel() {
  UIToastItem* panel = shownPanel();
  if (!panel) return;
  CompletePanelTweens(*panel);
  engine::Tweens::Scale(panel->transform(), 0.f, kPopSeconds).SetEase(engine::Ease::InBack).SetUpdate(true);
}

engine::Routine UIMenuToast::CloseRoutine() {
  ShrinkPanel();
  // Waits as long as the shrink lasts, so the menu goes away when the panel has reached zero size.
  co_await engine::WaitForSecondsRealtime{kPopSeconds};
  UIResponse_Close();
}

engine::Routine UIMenuToast::AutoCloseRoutine(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  autoClose_ = 0;
  if (closing_) co_return;
  closing_ = true;
  // Copied for the same reason as in Press: showing the toast again from the action clears cancel_
  // while it runs.
  const Action cancel = cancel_;
  if (cancel) cancel();
  if (!closing_) co_return;  // the cancel action showed the toast again
  ShrinkPanel();
  co_await engine::WaitForSecondsRealtime{kPopSeconds};
  UIResponse_Close();
}

engine::Routine UIMenuToast::FloatRoutine() {
  // The panel rests for 1 s, then rises 150 units while the whole menu fades over 2 s, which makes
  // 3 s in total.
  co_await engine::WaitForSecondsRealtime{kFloatDelaySeconds};
  if (engine::CanvasGroup* group = canvasGroup_.get())
    engine::TweenAlpha(*group, 0.f, kFloatSeconds).SetEase(engine::Ease::InQuad).SetUpdate(true);
  if (engine::RectTransform* rect = RectOf(shownPanel()))
    engine::TweenAnchorPosY(*rect, homePosition(kind_).y + kFloatRise, kFloatSeconds)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true);
  co_await engine::WaitForSecondsRealtime{kFloatSeconds};
  // A press late in the float has already claimed the closing. Pressed at 2.9 s, the toast is
  // removed by CloseRoutine at 3.15 s, and this routine just ends at 3 s.
  if (closing_) co_return;
  closing_ = true;
  const Action cancel = cancel_;
  if (cancel) cancel();
  if (!closing_) co_return;
  // No shrink here, since the fade has already made the toast invisible.
  UIResponse_Close();
}

void UIMenuToast::UIResponse_Close() {
  // Taken first: the close action may show another toast on this menu.
  Action close = std::move(close_);
  close_ = nullptr;
  closing_ = true;
  // This also covers the routine that called this method, so the call has to stay that routine's
  // last step.
  StopAllRoutines();
  if (copy_) engine::Destroy(&gameObject());
  else UIMenuBase::UIResponse_Close();
  // Runs after the removal, so a toast shown by the action is not taken down again by this
  // closing.
  if (close) close();
}

// --- template readers ---

namespace {

using engine::UITemplates;
using Json = nlohmann::json;
constexpr const char* kWhat = "toast";

void ReadToastMenu(engine::GameObject& object, const Json& fields, const UITemplates::Resolve& resolve) {
  UIMenuToast& menu = object.AddComponent<UIMenuToast>();
  menu.MenuID = MenuId::MenuToast;
  menu_template::ReadBackdrop(menu, fields, resolve, kWhat);
}

void ReadToastPanel(engine::GameObject& object, const Json& fields, const UITemplates::Resolve&) {
  UIToastItem& item = object.AddComponent<UIToastItem>();
  UIMenuToast* menu = object.GetComponentInParent<UIMenuToast>();
  const int kind = menu_template::IntField(fields, "kind", -1);
  // A panel without a kind reads as -1 and is refused. The menu is looked up through the parents,
  // so its reader must have run before those of its panels.
  if (!menu || kind < 0 || kind >= kToastKindCount) {
    engine::log::Error("toast template: panel {} needs a kind 0-{} and the toast menu above it", object.name(),
                       kToastKindCount - 1);
    return;
  }
  menu->toastObjs[static_cast<size_t>(kind)] = &item;
}

void ReadToastText(engine::GameObject& object, const Json&, const UITemplates::Resolve&) {
  engine::Text* text = object.GetComponent<engine::Text>();
  UIToastItem* panel = object.GetComponentInParent<UIToastItem>();
  if (!text || !panel) {
    engine::log::Error("toast template: text {} needs a Text before it and a panel above it", object.name());
    return;
  }
  panel->text = text;
}

void ReadToastButton(engine::GameObject& object, const Json& fields, const UITemplates::Resolve&) {
  menu_template::ReadClick<UIMenuToast>(object, fields, kWhat);
}

}  // namespace

void UIMenuToast::RegisterTemplateReaders() {
  static bool registered = false;
  // Repeated calls register nothing twice.
  if (registered) return;
  registered = true;
  UITemplates::RegisterComponent("UIMenuToast", &ReadToastMenu);
  UITemplates::RegisterComponent("UIToastItem", &ReadToastPanel);
  UITemplates::RegisterComponent("ToastText", &ReadToastText);
  UITemplates::RegisterComponent("ToastButton", &ReadToastButton);
}
