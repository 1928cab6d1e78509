#include "framework/UIMenuBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIManagers.h"

void UIMenuBase::Setup() {
  engine::Transform* child = transform().Find("Wrapper");
  wrapper_ = child ? engine::RectTransform::Find(*child) : nullptr;
}

void UIMenuBase::UIResponse_Close() {
  UIManagers* manager = UIManagers::Instance();
  if (!manager) return;
  if (manager->IsOverlayMenu(this)) manager->RemoveOverlayMenu(this, true);
  else if (manager->IsMenu(this)) manager->PopMenu(true);
}
