#pragma once
// The prop box and level-up choice overlay (menu MenuSelectProp): the box view shows the prop of
// the first box with its take and drop buttons; the level view shows the choices of the first
// pending level on up to three description panels, with the advert-paid reroll and take-all
// buttons. It shows the PropChoice model on the run service's queues and closes when both are
// empty. The very first opening on a device also starts the "Prop" tutorial dialog.
//
// Built from its template assets/UI/MenuSelectProp.json; RegisterTemplateReaders adds:
//   { "type": "MenuSelectProp" }                        on the root: the menu
//   { "type": "MenuSelectPropPart", "part": "box" | "level" }      the two views
//   { "type": "MenuSelectPropPart", "part": "boxPanel" | "choice" } on an ItemStatsPanel (listed
//                                                       after it); the choices in order
//   { "type": "MenuSelectPropPart", "part": "takeBox" | "dropBox" | "reroll" | "takeAll" }
//                                                       on a Button (listed after it)
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/UIManagers.h"
#include "framework/UIMenuBase.h"
#include "run/ItemStatsPanel.h"
#include "run/MainService.h"
#include "run/PropChoice.h"

class UIMenuTeachDialog;

class MenuSelectProp : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();
  // The loaded menu, or null.
  static MenuSelectProp* Instance() {
    UIManagers* menus = UIManagers::Instance();
    return menus ? menus->GetMenu<MenuSelectProp>(MenuId::MenuSelectProp) : nullptr;
  }
  // Opens the menu as an overlay when a box or a level is waiting (the level-up hook and the wave
  // reward page). While its template loads, later calls wait for it: the levels that arrive
  // meanwhile join the queue and are shown in turn.
  static void OpenChoices();
  // Loads the menu (hidden) and lays its texts out, before a wave's fight, so that the first level
  // gained in the fight opens a menu that is there. A choice asked for while it loads opens when
  // it has loaded. While the device has not seen the tutorial of the first level-up, its dialog is
  // loaded (hidden) and laid out too.
  static void LoadAhead();

  engine::Ref<engine::GameObject> BoxItem, LevelItem;
  engine::Ref<ItemStatsPanel> BoxItemPanel;
  std::vector<engine::Ref<ItemStatsPanel>> LevelItemPanel;

  // The model on the run service's queues (null without a run service).
  PropChoice* Choice() const { return service_ ? choice_.get() : nullptr; }

  void Setup() override;
  void Init() override;

  // The buttons.
  void OnClickGetBox();
  void OnClickSellBox();
  void OnChoiceClicked(const CardBase* card);
  void OnClickRefresh();
  void OnClickGetAll();

 private:
  void Show(PropChoice::View view);
  void ShowTutorialOnce();
  static void ShowTutorial(UIManagers& menus);
  static void LoadTutorialAhead(UIManagers& menus);
  // The model for the current run service, made anew when the service is another one.
  PropChoice* EnsureChoice();

  std::unique_ptr<PropChoice> choice_;
  engine::Ref<MainService> service_;
  static inline uint64_t loadAskedAt_ = 0;
  static inline bool loadPending_ = false;
  static inline uint64_t aheadAskedAt_ = 0;
  static inline bool aheadPending_ = false;
  static inline bool openWhenLoaded_ = false;
  static inline bool aheadUnshown_ = false;
  // The tutorial dialog loaded ahead, until its first showing.
  static inline engine::Ref<UIMenuTeachDialog> teachAhead_;
  static inline bool teachAheadPending_ = false;
  static inline bool teachAheadUnshown_ = false;
};
