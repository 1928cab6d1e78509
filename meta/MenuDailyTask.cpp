/*
 * Shows the daily missions as rows and passes a row's claim to MissionData_SO. Init and the
 * UpgradeDailyTask event both lead to RefreshList, which fills the rows from the mission table. A
 * successful claim broadcasts that same event, so the menu updates itself by the path it uses for
 * changes made elsewhere.
 */
#include "meta/MenuDailyTask.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "meta/MissionData_SO.h"
#include "meta/TaskList.h"
#include "meta/UIMissionItem.h"

void MenuDailyTask::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuDailyTask", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuDailyTask>().MenuID = MenuId::MenuDailyTask;
      });
}

void MenuDailyTask::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuDailyTask::Build() {
  if (built_) return;
  built_ = true;
  ItemParent = &TaskList::CreateParent(*this, {0.04f, 0.06f}, {0.96f, 0.78f});
}

void MenuDailyTask::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
  RefreshList();
}

void MenuDailyTask::OnEnable() {
  EventCenter::AddListener<MetaEventArg>(MetaEventType::UpgradeDailyTask,
                                         EventCallback<MetaEventArg>::Bind<&MenuDailyTask::OnDailyTaskChanged>(this));
}

void MenuDailyTask::OnDisable() {
  // Bind is given the same method and object as in OnEnable, so that the removal names the
  // listener added there. The check skips the removal when the event has no listeners at all.
  if (EventCenter::HasListeners(MetaEventType::UpgradeDailyTask))
    EventCenter::RemoveListener<MetaEventArg>(
        MetaEventType::UpgradeDailyTask, EventCallback<MetaEventArg>::Bind<&MenuDailyTask::OnDailyTaskChanged>(this));
}

void MenuDailyTask::RefreshList() {
  Build();
  const MissionData_SO* missions = MissionData_SO::Instance();
  static const std::vector<MissionConfig> kNone;
  engine::Ref<MenuDailyTask> self(this);
  TaskList::Fill(*ItemParent, Items, missions ? missions->DailyMissionConfig : kNone, 0, [self](UIMissionItem& row) {
    if (self) self->OnClaim(row);
  });
}

void MenuDailyTask::OnDailyTaskChanged(const MetaEventArg&) { RefreshList(); }

void MenuDailyTask::OnClaim(UIMissionItem& row) {
  MissionData_SO* missions = MissionData_SO::Instance();
  const MissionConfig* mission = row.GetMissionConfig();
  if (!missions || !mission) {
    engine::log::Error("daily tasks: the claimed row shows no mission of the loaded tables; nothing is claimed");
    return;
  }
  const bool claimed = missions->ClaimDaily(*mission) == MissionData_SO::Claim::Claimed;
  // The row is redrawn after a refused claim as well. This comes before the broadcast, which
  // refills the list while the menu is listening and so may change the row.
  row.RefreshUI();
  if (claimed) EventCenter::Broadcast(MetaEventType::UpgradeDailyTask);
}
