#pragma once
// The one menu manager. Each menu template (the address "<MenuId name>.prefab", see
// engine/ui/UITemplates.h) is loaded on first use, instantiated once under the manager's object
// and kept by its MenuId. Menus are shown on a stack of full-screen menus or in a list of
// overlays drawn above them. Toasts and ad tips open one request at a time: a request made while
// another is being opened is dropped. The manager offers gold for a rewarded ad, chains the pages
// of the tutorial dialog, keeps every menu clear of a banner ad and asks for an automatic ad every
// 60 s of game time. A dismissible menu (UIMenuBase::dismissible) closes on Escape or Back while
// it is the current menu and on a tap outside its wrapper. It survives scene changes; a scene
// switch empties it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/AdTipsKind.h"
#include "framework/AddressableHandle.h"
#include "framework/EventCenter.h"
#include "framework/MenuId.h"
#include "framework/SingletonUI.h"
#include "framework/ToastKind.h"
#include "framework/UIMenuBase.h"
#include "framework/TeachDialogType.h"

class UIManagers : public SingletonUI<UIManagers> {
 public:
  using Action = std::function<void()>;
  template <typename T>
  using Completion = std::function<void(T*)>;

  static constexpr float kAutoAdSeconds = 60.f;
  static constexpr int kRewardedAd = 3;
  static constexpr const char* kGoldObtainedText = "Txt_TowerGameUI_ObtainGold";
  // Gold offer prices by level; past the table each level costs 49 more than the one before.
  static constexpr std::array<int, 28> BuyGoldTable = {30,  32,  36,  39,  43,  47,  52,  55,  62,  65,
                                                       72,  82,  103, 118, 188, 207, 225, 247, 275, 301,
                                                       324, 360, 391, 436, 482, 518, 566, 635};
  static constexpr int kBuyGoldStepPastTable = 49;

  // What the manager reads and writes of the layers above it (installed by InstallMenuDataLinks,
  // app/UIManagersWiring.h). Missing entries: level 0, no automatic ad, no ad shown and none of
  // its actions run, gold not added (logged as an error).
  struct Links {
    std::function<int32_t()> getBuyGoldsLevel;        // SaveManager.BuyGoldsLevel
    std::function<void(int32_t)> setBuyGoldsLevel;
    std::function<void(int32_t)> updateGolds;         // CurrentSettings.UpdateGolds
    std::function<int32_t()> autoAdKind;              // ClientStaticConfig.Enable60sAutoAD
    // AdShowService.ShowAd: whether an ad of the kind is being shown.
    std::function<bool(int kind, Action completed, Action failed, Action shown)> showAd;
  };
  static Links& links();
  // Shows an ad of the kind through the installed link; false when none is shown.
  static bool ShowAd(int kind, Action completed, Action failed, Action shown);

  // --- scene settings ---
  MenuId initialMenu = MenuId::None;  // pushed on the first frame when it is loaded by then
  engine::Vec2 BannerTop{};           // upper-right corner offset of every menu while a banner shows
  engine::Vec2 BannerBottom{};        // lower-left corner offset

  // --- menus by identifier (T is the menu's class; the completion step receives the menu) ---
  // A template that fails to load, or a menu that is not a T, is logged; the completion never runs.

  // A loaded menu is pushed (hiding the previous one), the completion runs and the menu is
  // returned. Otherwise its template is loaded (in a later frame), instantiated and pushed, the
  // completion runs then, and null is returned now.
  template <typename T>
  T* PushMenu(MenuId id, Completion<T> completion = {}) {
    if (UIMenuBase* registered = Registered(id)) {
      T* menu = As<T>(registered);
      if (!menu) return nullptr;
      PushMenu(menu, true);
      if (completion) completion(menu);
      return menu;
    }
    LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      T* menu = As<T>(loaded);
      if (!menu) return;
      PushMenu(menu, true);
      if (completion) completion(menu);
    });
    return nullptr;
  }
  // As PushMenu with AddOverlayMenu; the completion also runs when the menu is already an overlay.
  template <typename T>
  void AddOverlayMenu(MenuId id, Completion<T> completion = {}) {
    if (UIMenuBase* registered = Registered(id)) {
      T* menu = As<T>(registered);
      if (!menu) return;
      AddOverlayMenu(menu);
      if (completion) completion(menu);
      return;
    }
    LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      T* menu = As<T>(loaded);
      if (!menu) return;
      AddOverlayMenu(menu);
      if (completion) completion(menu);
    });
  }
  // The loaded menu, or the template loaded and instantiated (hidden), given to the completion;
  // nothing is shown.
  template <typename T>
  void GetMenu(MenuId id, Completion<T> completion) {
    if (UIMenuBase* registered = Registered(id)) {
      if (T* menu = As<T>(registered); menu && completion) completion(menu);
      return;
    }
    LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      if (T* menu = As<T>(loaded); menu && completion) completion(menu);
    });
  }
  // Always loads and instantiates the template (hidden; registered only when no menu of its
  // identifier is) and gives the menu to the completion. The handle of the template's file.
  template <typename T>
  AddressableHandle Load(MenuId id, Completion<T> completion) {
    return LoadMenu(id, [this, completion = std::move(completion)](UIMenuBase* loaded) {
      if (T* menu = As<T>(loaded); menu && completion) completion(menu);
    });
  }
  // The registered menu when it is a T; null otherwise.
  template <typename T>
  T* GetMenu(MenuId id) const {
    return dynamic_cast<T*>(Registered(id));
  }

  // --- menus by instance ---

  // Suspends the top (hiding it when `hidePrevious`), then shows, pushes and initialises the menu
  // (pushed even when it is in the stack already).
  void PushMenu(UIMenuBase* menu, bool hidePrevious);
  // Logs "No menus in the stack to pop!" on an empty stack.
  void PopMenu(bool resumeNext);
  void PopAllMenus();
  // Takes a menu out of the stack wherever it is: the top is popped (PopMenu); one below it is
  // cleaned up and hidden, the others keep their order.
  void RemoveMenu(UIMenuBase* menu, bool resume);
  void AddOverlayMenu(UIMenuBase* menu);
  void RemoveOverlayMenu(UIMenuBase* menu, bool resume);
  // Removes the last overlay until none is left; overlays that are gone are dropped silently.
  void RemoveAllOverlayMenu(bool resume);
  // The last overlay, else the top of the stack, else null.
  UIMenuBase* GetCurrentMenu() const;
  // The top of the stack, else null.
  UIMenuBase* GetTopMenu() const;
  bool IsOverlayMenu(const UIMenuBase* menu) const;
  bool IsOverlayMenu(MenuId id) const { return IsOverlayMenu(Registered(id)); }
  bool IsMenu(const UIMenuBase* menu) const;
  bool IsMenu(MenuId id) const { return IsMenu(Registered(id)); }
  int GetNumMenusInStack() const { return static_cast<int>(stack_.size()); }
  // Unloads and destroys every loaded menu and forgets it; callers empty the stack and the
  // overlays first.
  void DestroyAllUI();

  // --- messages and offers ---

  // Opens the toast overlay with the message; `seconds` until it closes by itself (0 or less:
  // never).
  void ShowToast(ToastKind kind, std::string text, float seconds, Action ok = {}, Action cancel = {},
                 Action close = {});
  // The same on a free-standing copy of the toast menu, so that several can show at once.
  void CreateToast(ToastKind kind, std::string text, float seconds, Action ok = {}, Action cancel = {},
                   Action close = {});
  // Opens the ad tips overlay on the kind's panel.
  void ShowAdToast(AdTipsKind kind, std::vector<std::string> texts, Action ok = {}, Action cancel = {});
  // Offers gold for a rewarded ad when the player lacks gold for a price; a price of at least a
  // third of the offer raises the offer to the next level, and the level is raised only once the
  // ad has completed. OK runs after the gold was added; cancel when the offer is declined.
  void ShowGoldNotEnough(int priceNeeded, Action ok = {}, Action cancel = {});
  // The price of the gold offer at a level; 0: the stored level.
  static int GetCurBuyGold(int level);
  // Shows the dialog's pages one after the other, the speaker icon alternating from `icon`;
  // `finished` runs after the last page.
  void ShowTeach(TeachDialogType kind, int icon, Action finished = {});

  bool busy() const { return busy_; }
  // Whether Escape closed a menu in this frame (the channel's exit then leaves the press alone).
  bool tookEscapeThisFrame() const;
  bool bannerShown() const { return banner_; }
  float autoAdTimer() const { return autoAdTimer_; }

  // Creation: a second manager destroys its own object; the first survives scene changes.
  void Awake() override;
  // First frame: follows BannerChange; pushes initialMenu when it is loaded.
  void Start() override;
  // Escape or Back closes a dismissible current menu; the automatic ad, on game time.
  void Update() override;
  void OnDestroy() override;
  // Every loaded menu (and every menu loaded later) is inset by the banner offsets while shown.
  void OnBannerChange(bool shown);

 private:
  UIMenuBase* Registered(MenuId id) const;
  template <typename T>
  T* As(UIMenuBase* menu) {
    T* typed = dynamic_cast<T*>(menu);
    if (!typed && menu) LogWrongClass(menu);
    return typed;
  }
  AddressableHandle LoadMenu(MenuId id, std::function<void(UIMenuBase*)> done);
  UIMenuBase* InstantiateMenu(MenuId id, const engine::Prefab& prefab);
  UIMenuBase* PrepareInstance(MenuId id, engine::GameObject& object);
  void Stretch(engine::GameObject& object) const;
  static void AddDismissArea(UIMenuBase& menu);
  engine::GameObject& InstanceRoot(const UIMenuBase& menu) const;
  void Show(UIMenuBase& menu, bool shown) const;
  void LogWrongClass(const UIMenuBase* menu);
  void OnBannerChangeEvent(const MetaEventArg& argument);
  void OpenTeachPage();
  void TeachPageClosed();
  static void GoldOfferAccepted(bool raiseLevel, int offer, const Action& ok);
  engine::Routine ShowGoldObtainedToast(int offer);

  std::map<MenuId, engine::Ref<UIMenuBase>> loaded_;
  std::vector<engine::Ref<UIMenuBase>> stack_;
  std::vector<engine::Ref<UIMenuBase>> overlays_;
  bool busy_ = false;
  bool banner_ = false;
  bool subscribed_ = false;
  float autoAdTimer_ = 0.f;
  uint64_t escapeFrame_ = 0;  // the frame whose Escape closed a menu; 0: none
  // The tutorial dialog's chain of pages. The dialog holds one closing callback, so one chain shows
  // at a time: a new ShowTeach takes over from one still showing.
  struct TeachPages {
    TeachDialogType kind{};
    int page = 0;
    int icon = 0;
    Action finished;
  };
  TeachPages teach_;
};
