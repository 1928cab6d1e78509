#include "framework/UIManagers.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/UIMenuToast.h"

namespace {

template <typename List>
bool Holds(const List& list, const UIMenuBase* menu) {
  return menu && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == menu; });
}

}  // namespace

void UIManagers::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void UIManagers::LoadMenu(MenuId id, std::function<void(UIMenuBase*)> done) {
  const std::string address = std::string(MenuIdName(id)) + ".prefab";
  engine::Ref<UIManagers> self(this);
  engine::UITemplates::LoadAsync(address, [self, address, done = std::move(done)](const engine::Prefab* prefab) {
    if (!self) return;
    if (!prefab) {
      engine::log::Warn("menu template {} could not be loaded", address);
      self->busy_ = false;
      return;
    }
    UIMenuBase* menu = self->InstantiateMenu(*prefab);
    if (!menu) {
      engine::log::Warn("menu template {} holds no menu", address);
      self->busy_ = false;
      return;
    }
    done(menu);
  });
}

UIMenuBase* UIManagers::InstantiateMenu(const engine::Prefab& prefab) {
  engine::GameObject& object = engine::Instantiate(prefab, &transform());
  UIMenuBase* menu = object.GetComponentInChildren<UIMenuBase>(true);
  if (!menu) {
    engine::Destroy(&object);
    return nullptr;
  }
  engine::RectTransform::Of(object).Stretch();
  if (!loaded_[menu->MenuID]) {
    loaded_[menu->MenuID] = menu;
    menu->Setup();
    object.SetName(prefab.name());
    object.SetActive(false);
  }
  return menu;
}

void UIManagers::LogWrongClass(const UIMenuBase* menu) {
  busy_ = false;
  engine::log::Error("menu {} is not of the class asked for", MenuIdName(menu->MenuID));
}

void UIManagers::PushMenu(UIMenuBase* menu, bool hidePrevious) {
  if (!menu) return;
  if (!stack_.empty())
    if (UIMenuBase* top = stack_.back().get()) {
      top->Suspend();
      if (hidePrevious) top->gameObject().SetActive(false);
    }
  menu->gameObject().SetActive(true);
  stack_.emplace_back(menu);
  menu->Init();
}

void UIManagers::PopMenu(bool resumeNext) {
  if (stack_.empty()) {
    engine::log::Info("No menus in the stack to pop!");
    return;
  }
  UIMenuBase* top = stack_.back().get();
  if (!top) {
    stack_.pop_back();
    return;
  }
  top->Cleanup();
  top->gameObject().SetActive(false);
  stack_.pop_back();
  if (resumeNext && !stack_.empty())
    if (UIMenuBase* next = stack_.back().get()) {
      next->gameObject().SetActive(true);
      next->Resume();
    }
}

void UIManagers::PopAllMenus() {
  while (!stack_.empty()) PopMenu(false);
}

void UIManagers::AddOverlayMenu(UIMenuBase* menu) {
  if (!menu || Holds(overlays_, menu)) return;
  if (!overlays_.empty())
    if (UIMenuBase* last = overlays_.back().get()) last->Suspend();
  menu->gameObject().SetActive(true);
  overlays_.emplace_back(menu);
  menu->Init();
}

void UIManagers::RemoveOverlayMenu(UIMenuBase* menu, bool resume) {
  if (!menu || !Holds(overlays_, menu)) return;
  menu->Cleanup();
  menu->gameObject().SetActive(false);
  std::erase_if(overlays_, [&](const auto& r) { return r.get() == menu; });
  if (resume)
    if (UIMenuBase* current = GetCurrentMenu()) current->Resume();
}

void UIManagers::RemoveAllOverlayMenu(bool resume) {
  while (!overlays_.empty()) {
    UIMenuBase* last = overlays_.back().get();
    if (!last) overlays_.pop_back();
    else RemoveOverlayMenu(last, resume);
  }
}

UIMenuBase* UIManagers::GetCurrentMenu() const {
  if (!overlays_.empty())
    if (UIMenuBase* last = overlays_.back().get()) return last;
  if (!stack_.empty()) return stack_.back().get();
  return nullptr;
}

bool UIManagers::IsOverlayMenu(const UIMenuBase* menu) const { return Holds(overlays_, menu); }
bool UIManagers::IsMenu(const UIMenuBase* menu) const { return Holds(stack_, menu); }

void UIManagers::DestroyAllUI() {
  for (auto& [id, menu] : loaded_) {
    if (!menu) continue;
    menu->UnLoad();
    engine::Destroy(&menu->gameObject());
  }
  loaded_.clear();
}

void UIManagers::ShowToast(ToastKind kind, std::string text, float seconds, Action ok, Action cancel, Action close) {
  if (busy_) return;
  busy_ = true;
  AddOverlayMenu<UIMenuToast>(MenuId::MenuToast, [this, kind, text = std::move(text), seconds, ok = std::move(ok),
                                                  cancel = std::move(cancel), close = std::move(close)](UIMenuToast* toast) {
    toast->ShowToast(kind, false, text, seconds, ok, cancel, close);
    busy_ = false;
  });
}
