/*
 * Setup looks up the wrapper that PlayOpenAnimation later scales, UnLoad gives the template handle
 * back, and UIResponse_Close asks the manager to take the menu down, trying the overlays before
 * the stack.
 */
#include "framework/UIMenuBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameUtils.h"
#include "framework/UIManagers.h"

namespace {
constexpr float kPopSeconds = 0.25f;
}

void UIMenuBase::Setup() {
  engine::Transform* child = transform().Find("Wrapper");
  wrapper_ = child ? engine::RectTransform::Find(*child) : nullptr;
}

void UIMenuBase::PlayOpenAnimation() {
  engine::RectTransform* wrapper = wrapper_.get();
  if (!wrapper) return;
  engine::Transform& t = wrapper->transform();
  // Finishing a leftover scale tween comes before the reset to zero, since it would otherwise put
  // its own end value over it.
  engine::Tweens::Complete(&t);
  t.SetLocalScale({0.f, 0.f});
  engine::Tweens::Scale(t, 1.f, kPopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void UIMenuBase::UnLoad() {
  if (handle_.valid()) GameUtils::ReleaseHandle(handle_);
  handle_ = AddressableHandle();
}

void UIMenuBase::UIResponse_Close() {
  UIManagers* manager = UIManagers::Instance();
  if (!manager) return;
  if (manager->IsOverlayMenu(this)) manager->RemoveOverlayMenu(this, true);
  else if (manager->IsMenu(this)) manager->RemoveMenu(this, true);
}
