#pragma once
// The mission list both task menus show: rows created on first need under the list's parent and
// kept, surplus rows hidden, each row filled from its mission.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

struct MissionConfig;
class UIMissionItem;
class UIMenuBase;

class TaskList {
 public:
  // Rows stack from the top in slots of at least this share of the list.
  static constexpr int kMinSlots = 6;

  // The list's area in the menu's wrapper (or the menu itself).
  static engine::Transform& CreateParent(UIMenuBase& menu, engine::Vec2 min, engine::Vec2 max);
  static void Fill(engine::Transform& parent, std::vector<engine::Ref<UIMissionItem>>& items,
                   const std::vector<MissionConfig>& missions, int day, const std::function<void(UIMissionItem&)>& claim);
};
