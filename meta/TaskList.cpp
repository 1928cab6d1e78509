/*
 * Lays out mission rows by anchors, as shares of the parent's height, and reuses the rows of
 * earlier calls.
 */
#include "meta/TaskList.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIMenuBase.h"
#include "meta/MissionData_SO.h"
#include "meta/UIMissionItem.h"
#include "run/UIArea.h"

engine::Transform& TaskList::CreateParent(UIMenuBase& menu, engine::Vec2 min, engine::Vec2 max) {
  engine::Transform* wrapper = menu.transform().Find("Wrapper");
  return ui::Area(wrapper ? *wrapper : menu.transform(), "ItemParent", min, max).transform();
}

void TaskList::Fill(engine::Transform& parent, std::vector<engine::Ref<UIMissionItem>>& items,
                    const std::vector<MissionConfig>& missions, int day, const std::function<void(UIMissionItem&)>& claim) {
  // Hiding every kept row first leaves those past the new mission count hidden.
  for (engine::Ref<UIMissionItem>& row : items)
    if (row) row->gameObject().SetActive(false);
  // With 3 missions a slot is 1/6 of the height, with 10 it is 1/10, so the rows always fit; the
  // minimum also keeps the divisor from being zero.
  const float slot = 1.f / static_cast<float>(std::max<size_t>(missions.size(), kMinSlots));
  for (size_t i = 0; i < missions.size(); ++i) {
    if (i >= items.size()) items.emplace_back(&UIMissionItem::Create(parent, "Item" + std::to_string(i)));
    UIMissionItem& row = *items[i];
    if (auto* rt = row.gameObject().GetComponent<engine::RectTransform>()) {
      const float top = 1.f - static_cast<float>(i) * slot;
      // The row takes 94% of its slot; the rest is the gap below it.
      rt->SetAnchors({0.f, top - slot * 0.94f}, {1.f, top});
      rt->SetSizeDelta({0.f, 0.f});
      rt->SetAnchoredPosition({0.f, 0.f});
    }
    row.Init(day, missions[i], claim);
  }
}
