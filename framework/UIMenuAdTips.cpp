/*
 * Shows one of several tips panels with its texts and two actions, and animates it in and out.
 * ShowToast resets the menu through Init, stores the actions and pops the panel up; the close
 * click or SetCloseUI starts a routine that shrinks the panel and then closes the menu. closing_
 * blocks further clicks during that time, and Init clears it. The template readers at the end
 * build the menu from parent to child: menu, panels, then the texts inside them.
 */
#include "framework/UIMenuAdTips.h"

#include "framework/UIAdItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/motion/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateParts.h"

engine::RectTransform* UIMenuAdTips::shownPanel() const {
  const int index = static_cast<int>(kind_);
  return index >= 0 && index < kAdTipsKindCount ? AdTips[static_cast<size_t>(index)].get() : nullptr;
}

void UIMenuAdTips::Setup() {
  UIMenuBase::Setup();
  canvasGroup_ = GetComponent<engine::CanvasGroup>();
}

void UIMenuAdTips::Init() {
  if (engine::CanvasGroup* group = canvasGroup_.get()) {
    // Ends a fade still running before alpha is set to 0, so that it cannot go on writing alpha
    // beside the new one.
    engine::Tweens::Complete(group);
    group->SetAlpha(0.f);
    engine::TweenAlpha(*group, 1.f, kFadeInSeconds).SetUpdate(true);
  }
  ok_ = nullptr;
  cancel_ = nullptr;
  closing_ = false;
  // Also stops a pending CloseRoutine, which would otherwise close a menu that has just been shown
  // again.
  StopAllRoutines();
}

void UIMenuAdTips::ShowToast(AdTipsKind kind, bool copy, const std::vector<std::string>& texts, Action ok,
                             Action cancel) {
  copy_ = copy;
  // Has to come before the actions are stored, because it clears them. It is called here as well
  // because AddOverlayMenu skips Init for a menu that is already open.
  Init();
  kind_ = kind;
  ok_ = std::move(ok);
  cancel_ = std::move(cancel);

  for (const auto& panel : AdTips)
    if (panel) panel->gameObject().SetActive(false);
  engine::RectTransform* panel = shownPanel();
  if (!panel) {
    engine::log::Warn("ad tips menu: no panel for kind {}", static_cast<int>(kind));
    return;
  }
  panel->gameObject().SetActive(true);
  engine::Transform& t = panel->transform();
  engine::Tweens::Complete(&t);
  t.SetLocalScale({0.f, 0.f});
  engine::Tweens::Scale(t, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
  // Texts beyond the panel's fields are ignored by SetText.
  if (UIAdItem* holder = panel->GetComponent<UIAdItem>())
    for (size_t i = 0; i < texts.size(); ++i) holder->SetText(static_cast<int>(i), texts[i]);
}

void UIMenuAdTips::onClickOK(int) {
  if (closing_) return;
  // A local copy, since the action may show this menu again and so replace ok_ while it is
  // running. OK itself does not close the menu; the gold offer does so through SetCloseUI once its
  // ad has completed.
  const Action ok = ok_;
  if (ok) ok();
}

void UIMenuAdTips::onClickClose(int) {
  if (closing_) return;
  // Set before the action runs, so a click made from within it is ignored. If the action shows the
  // menu again, Init resets the flag and the closing below is skipped.
  closing_ = true;
  const Action cancel = cancel_;
  if (cancel) cancel();
  if (closing_) StartClosing();  // unless the cancel action showed the menu again
}

void UIMenuAdTips::SetCloseUI() {
  if (closing_) return;
  closing_ = true;
  StartClosing();
}

void UIMenuAdTips::StartClosing() {
  // A hidden menu has nothing to close.
  if (isActiveAndEnabled()) StartRoutine(CloseRoutine());
}

engine::Routine UIMenuAdTips::CloseRoutine() {
  if (engine::RectTransform* panel = shownPanel()) {
    engine::Transform& t = panel->transform();
    engine::Tweens::Complete(&t);
    engine::Tweens::Scale(t, 0.f, kPopSeconds).SetEase(engine::Ease::InBack).SetUpdate(true);
  }
  // Waits as long as the shrink takes, so the menu disappears only once the panel has reached
  // scale 0.
  co_await engine::WaitForSecondsRealtime{kPopSeconds};
  UIResponse_Close();
}

void UIMenuAdTips::UIResponse_Close() {
  // A copy is its own instance and is destroyed; the shared menu takes the base class's way of
  // closing.
  if (copy_) engine::Destroy(&gameObject());
  else UIMenuBase::UIResponse_Close();
}

// --- template readers ---

namespace {

using engine::UITemplates;
using Json = nlohmann::json;
constexpr const char* kWhat = "ad tips";
constexpr int kMaxTextFields = 16;

void ReadAdTipsMenu(engine::GameObject& object, const Json& fields, const UITemplates::Resolve& resolve) {
  UIMenuAdTips& menu = object.AddComponent<UIMenuAdTips>();
  menu.MenuID = MenuId::MenuAdTips;
  menu_template::ReadBackdrop(menu, fields, resolve, kWhat);
}

void ReadAdTipsPanel(engine::GameObject& object, const Json& fields, const UITemplates::Resolve&) {
  // Added before the checks, because the text readers below look for this holder among their
  // parents.
  object.AddComponent<UIAdItem>();
  UIMenuAdTips* menu = object.GetComponentInParent<UIMenuAdTips>();
  // A missing kind becomes -1 and fails the range check instead of taking panel 0.
  const int kind = menu_template::IntField(fields, "kind", -1);
  if (!menu || kind < 0 || kind >= kAdTipsKindCount) {
    engine::log::Error("ad tips template: panel {} needs a kind 0-{} and the ad tips menu above it", object.name(),
                       kAdTipsKindCount - 1);
    return;
  }
  menu->AdTips[static_cast<size_t>(kind)] = &engine::RectTransform::Of(object);
}

void ReadAdTipsText(engine::GameObject& object, const Json& fields, const UITemplates::Resolve&) {
  engine::Text* text = object.GetComponent<engine::Text>();
  UIAdItem* holder = object.GetComponentInParent<UIAdItem>();
  const int index = menu_template::IntField(fields, "index", -1);
  if (!text || !holder || index < 0 || index >= kMaxTextFields) {
    engine::log::Error("ad tips template: text {} needs a Text before it, a panel above it and an index 0-{}",
                       object.name(), kMaxTextFields - 1);
    return;
  }
  // Fields may come in any order: index 2 on an empty list makes three slots, and 0 and 1 stay
  // empty until their own texts are read. SetText skips an empty slot.
  if (holder->texts.size() <= static_cast<size_t>(index)) holder->texts.resize(static_cast<size_t>(index) + 1);
  holder->texts[static_cast<size_t>(index)] = text;
}

void ReadAdTipsButton(engine::GameObject& object, const Json& fields, const UITemplates::Resolve&) {
  menu_template::ReadClick<UIMenuAdTips>(object, fields, kWhat);
}

}  // namespace

void UIMenuAdTips::RegisterTemplateReaders() {
  static bool registered = false;
  // Each manager's Awake may call this; the readers are registered once per run.
  if (registered) return;
  registered = true;
  UITemplates::RegisterComponent("UIMenuAdTips", &ReadAdTipsMenu);
  UITemplates::RegisterComponent("UIAdItem", &ReadAdTipsPanel);
  UITemplates::RegisterComponent("AdTipsText", &ReadAdTipsText);
  UITemplates::RegisterComponent("AdTipsButton", &ReadAdTipsButton);
}
