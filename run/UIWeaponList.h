#pragma once
// The strip of weapon slots in the NPC panel: one cell per weapon slot a run can offer, showing
// the local player's run weapons in order, an empty cell for each free slot and a crossed-out
// cell, which ignores touches, for each slot the player does not have. A touch on a weapon shows
// its description in the panel.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CardBase;
class UIItemBase;
namespace engine { class Transform; }

class UIWeaponList : public engine::Component {
 public:
  // The most weapon slots a run offers ("weapon_slot" starts at 6).
  static constexpr int kCells = 6;
  static constexpr engine::Color kCrossed{0.55f, 0.16f, 0.16f, 1.f};

  // A strip of kCells cells filling `parent` between the anchors.
  static UIWeaponList& Create(engine::Transform& parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax);

  std::vector<UIItemBase*> Items;
  // A touch on a weapon cell (the panel shows the card); none: touches do nothing.
  std::function<void(CardBase* weapon)> onWeapon;

  // Rebuilds every cell from the local player's run state; nothing changes when the run gives
  // fewer than one slot.
  void UpdateWeaponList();
  // Shows cell `slot` as a slot the player does not have.
  void DisableSlot(int slot);
  // Whether cell `slot` takes touches.
  bool TakesTouches(int slot) const;
};
