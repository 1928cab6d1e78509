#pragma once
// The daily task menu (overlay MenuDailyTask): one row per daily mission, in the asset's order;
// a complete row's claim grants its diamonds, marks it claimed and counts towards the "all daily
// tasks" missions. While shown it follows UpgradeDailyTask.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/EventCenter.h"
#include "framework/UIMenuBase.h"

class UIMissionItem;

class MenuDailyTask : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();

  engine::Ref<engine::Transform> ItemParent;
  std::vector<engine::Ref<UIMissionItem>> Items;

  void Setup() override;
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;

  void RefreshList();
  void OnDailyTaskChanged(const MetaEventArg&);
  void OnClaim(UIMissionItem& row);

 private:
  void Build();
  bool built_ = false;
};
