#pragma once
// The owned cards screen (menu MenuCardList): the cards the local player owns in the run, props
// and characters above, weapons below (see UICardList), and the description panel of the cell
// last tapped. Nothing in the run opens it yet; it is opened by its identifier.
//
// Built from its template assets/UI/MenuCardList.json; RegisterTemplateReaders adds:
//   { "type": "MenuCardList" }   on the root: the menu. Its setup lays the list and the panel out in
//                                the template's areas "Wrapper/Props", "Wrapper/Weapons" and
//                                "Wrapper/Details".
#include "engine/core/Object.h"
#include "framework/UIMenuBase.h"
#include "run/ItemStatsPanel.h"
#include "run/UICardList.h"

class MenuCardList : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();

  engine::Ref<UICardList> List;
  engine::Ref<ItemStatsPanel> Panel;

  void Setup() override;
  void Init() override;
  // A tapped cell: its card on the panel.
  void ShowDetails(UIItemBase& cell);
};
