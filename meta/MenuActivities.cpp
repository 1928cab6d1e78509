/*
 * Registers the readers of the two activity menus and fills the list with its single entry. Setup
 * builds the ItemParent area once, and Init refreshes the list each time it runs, reusing an entry
 * that still exists. A click travels from the entry's callback to OnClickItem, which switches the
 * navigation bar and then pushes the activity page with the entry's config.
 */
#include "meta/MenuActivities.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/UIManagers.h"
#include "meta/MenuActivityUI.h"
#include "meta/Navigation.h"
#include "run/UIArea.h"

void MenuActivities::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuActivities", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuActivities>().MenuID = MenuId::MenuActivities;
      });
  engine::UITemplates::RegisterComponent(
      "MenuActivityUI", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuActivityUI>().MenuID = MenuId::MenuActivityUI;
      });
}

void MenuActivities::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuActivities::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  ItemParent = &ui::Area(wrapper ? *wrapper : transform(), "ItemParent", {0.05f, 0.2f}, {0.95f, 0.78f}).transform();
}

void MenuActivities::Init() {
  UIMenuBase::Init();
  RefreshList();
}

void MenuActivities::RefreshList() {
  Build();
  const ActivityConfig config = ActivityConfig::DailyChallenge();
  // The entry is created when there is none yet or the held reference has gone null; clear drops
  // such a dead reference, so the new entry is at the front again.
  if (Items.empty() || !Items.front()) {
    Items.clear();
    Items.emplace_back(&UIActivityItem::Create(*ItemParent));
  }
  engine::Ref<MenuActivities> self = this;
  Items.front()->ItemSetData(config, [self](UIActivityItem& item) {
    if (self) self->OnClickItem(item);
  }, false);
}

void MenuActivities::OnClickItem(UIActivityItem& item) {
  if (!item.propertyBase) return;
  UIManagers* menus = UIManagers::Instance();
  if (!menus) {
    engine::log::Error("activities: no menu manager; the activity page cannot open");
    return;
  }
  if (auto* bar = menus->GetMenu<Navigation>(MenuId::MenuNavigation)) bar->OnClickBtns(Navigation::kInActivityTab);
  // Copied by value, and again into the callback, so the page gets its config even if the entry
  // changes or is destroyed before the callback runs.
  const ActivityConfig config = *item.propertyBase;
  menus->PushMenu<MenuActivityUI>(MenuId::MenuActivityUI, [config](MenuActivityUI* page) {
    if (page) page->SetActivityConfig(config);
  });
}
