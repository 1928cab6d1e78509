#pragma once
// The one menu manager. Each menu template (the address "<MenuId name>.prefab", see
// engine/ui/UITemplates.h) is loaded on first use, instantiated once under the manager's object
// and kept by its MenuId. Menus are shown on a stack of full-screen menus or in a list of
// overlays drawn above them; toasts open the MenuToast overlay, one request at a time. The
// manager survives scene changes; a scene switch empties it.
//
// This holds what start-up and scene switching use; the rest of the menu manager builds on it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/MenuId.h"
#include "framework/SingletonUI.h"
#include "framework/ToastKind.h"
#include "framework/UIMenuBase.h"

class UIManagers : public SingletonUI<UIManagers> {
 public:
  using Action = std::function<void()>;
  template <typename T>
  using Completion = std::function<void(T*)>;

  // --- menus by identifier (T is the menu's class; the completion step receives the menu) ---

  // A loaded menu is pushed (hiding the previous one), the completion runs and the menu is
  // returned. Otherwise its template is loaded (in a later frame), instantiated and pushed, the
  // completion runs then, and null is returned now. A template that fails to load is logged and
  // the completion never runs.
  template <typename T>
  T* PushMenu(MenuId id, Completion<T> completion = {}) {
    if (T* menu = GetMenu<T>(id)) {
      PushMenu(menu, true);
      if (completion) completion(menu);
      return menu;
    }
    LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      T* menu = dynamic_cast<T*>(loaded);
      if (!menu) return LogWrongClass(loaded);
      PushMenu(menu, true);
      if (completion) completion(menu);
    });
    return nullptr;
  }
  // As PushMenu with AddOverlayMenu; the completion also runs when the menu is already an overlay.
  template <typename T>
  void AddOverlayMenu(MenuId id, Completion<T> completion = {}) {
    if (T* menu = GetMenu<T>(id)) {
      AddOverlayMenu(menu);
      if (completion) completion(menu);
      return;
    }
    LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      T* menu = dynamic_cast<T*>(loaded);
      if (!menu) return LogWrongClass(loaded);
      AddOverlayMenu(menu);
      if (completion) completion(menu);
    });
  }
  // The registered menu when it is a T; null otherwise.
  template <typename T>
  T* GetMenu(MenuId id) const {
    const auto it = loaded_.find(id);
    return it == loaded_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }

  // --- menus by instance ---

  void PushMenu(UIMenuBase* menu, bool hidePrevious);
  // Logs "No menus in the stack to pop!" on an empty stack.
  void PopMenu(bool resumeNext);
  void PopAllMenus();
  void AddOverlayMenu(UIMenuBase* menu);
  void RemoveOverlayMenu(UIMenuBase* menu, bool resume);
  void RemoveAllOverlayMenu(bool resume);
  // The last overlay, else the top of the stack, else null.
  UIMenuBase* GetCurrentMenu() const;
  bool IsOverlayMenu(const UIMenuBase* menu) const;
  bool IsMenu(const UIMenuBase* menu) const;
  int GetNumMenusInStack() const { return static_cast<int>(stack_.size()); }
  // Destroys every loaded menu and forgets it; callers empty the stack and the overlays first.
  void DestroyAllUI();

  // --- messages ---

  // Opens the toast overlay with the message; dropped while another toast is being opened.
  // `seconds` until it closes by itself (0 or less: never).
  void ShowToast(ToastKind kind, std::string text, float seconds, Action ok = {}, Action cancel = {},
                 Action close = {});

  // Creation: a second manager destroys its own object; the first survives scene changes.
  void Awake() override;

 private:
  void LoadMenu(MenuId id, std::function<void(UIMenuBase*)> done);
  UIMenuBase* InstantiateMenu(const engine::Prefab& prefab);
  void LogWrongClass(const UIMenuBase* menu);

  std::map<MenuId, engine::Ref<UIMenuBase>> loaded_;
  std::vector<engine::Ref<UIMenuBase>> stack_;
  std::vector<engine::Ref<UIMenuBase>> overlays_;
  bool busy_ = false;
};
