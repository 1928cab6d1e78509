#pragma once
// The owned cards screen (menu MenuCardList): the cards the local player owns in the run, props
// and characters above, weapons below (see UICardList), and the description panel of the cell
// last tapped. Nothing in the run opens it yet; it is opened by its identifier.
//
// The menu outlives a run (the menu manager stays from scene to scene) while its list never takes
// off a prop or character cell, so a list belongs to one run: opened in another run, the menu
// drops its list and lists that run's cards afresh.
//
// Built from its template assets/UI/MenuCardList.json; RegisterTemplateReaders adds:
//   { "type": "MenuCardList" }   on the root: the menu. Its setup lays the list and the panel out in
//                                the template's areas "Wrapper/Props", "Wrapper/Weapons" and
//                                "Wrapper/Details".
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/UIMenuBase.h"
#include "run/GameManager.h"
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

 private:
  void BuildList();

  engine::Ref<engine::Transform> props_, weapons_;
  engine::Ref<engine::GameObject> listHost_;
  engine::Ref<GameManager> run_;  // the run the list belongs to (none outside a run scene)
};
