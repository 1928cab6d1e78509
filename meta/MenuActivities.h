#pragma once
// The activity list (menu MenuActivities, the navigation bar's tab 4): one entry, the daily
// challenge. An entry's click puts the bar in its back-button mode and opens the activity's page.
//
// Template: { "type": "MenuActivities" } on the root; the list is laid out in code under "Wrapper".
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/UIMenuBase.h"
#include "meta/UIActivityItem.h"

class MenuActivities : public UIMenuBase {
 public:
  // The readers of this menu and of the activity page.
  static void RegisterTemplateReaders();

  engine::Ref<engine::Transform> ItemParent;
  std::vector<engine::Ref<UIActivityItem>> Items;

  void Setup() override;
  void Init() override;
  void RefreshList();
  void OnClickItem(UIActivityItem& item);

 private:
  void Build();
  bool built_ = false;
};
