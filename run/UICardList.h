#pragma once
// The cards the local player owns in the run, one cell each: a prop card number has one cell with
// its copy count ("X2" from the second copy on), each owned weapon copy has its own cell (the
// newest first), and a character card has a cell of its own. The list fills itself after its first
// frame (the run data's items, then its weapons, one card a frame) and then follows the run's
// card-changed event: cards gained later appear, and a removed weapon takes off its first cell.
// Prop and character cells stay once shown.
//
// The cell template (ItemTemplate) is hidden at start and cloned for every cell; the clone finds
// its parts by the names CreateCellTemplate gives them ("Icon", "Count", "Level").
#include <functional>
#include <map>
#include <vector>

#include "data/UIItemBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class CardBase;

class UICardList : public engine::Component {
 public:
  static constexpr float kCellSize = 96.f;
  static constexpr float kCellSpacing = 10.f;

  // A cell template under `parent`: the tier background with the icon, the level and the count
  // texts (hidden by the list's start).
  static UIItemBase& CreateCellTemplate(engine::Transform& parent);
  // A list on `host` laid out in code: the prop and character cells in a grid filling
  // `propArea`, the weapon cells in a grid filling `weaponArea`, the template under `host`.
  static UICardList& Create(engine::Transform& host, engine::Transform& propArea, engine::Transform& weaponArea);
  // A list of the prop cards alone (no weapons, no character), in cells of `cellSize` filling
  // `propArea`: the wave panel's strip of owned items.
  static UICardList& CreatePropStrip(engine::Transform& host, engine::Transform& propArea, float cellSize);

  // --- editor values ---
  engine::Ref<UIItemBase> ItemTemplate;
  engine::Ref<engine::Transform> PropItemParent;
  engine::Ref<engine::Transform> WeaponItemParent;
  // Handed to every cell; the screen holding the list sets it.
  UIItemBase::ClickFn OnItemClick;
  // Handed to every cell as its press callback, when set.
  UIItemBase::PointerFn OnItemPress;
  // Whether the character card has a cell.
  bool ListCharacters = true;

  // --- run-time ---
  std::map<int, engine::Ref<UIItemBase>> PropItems;  // the cell of each prop card number
  std::map<int, int> PropCounts;                     // copies of each prop card number
  // The weapon cells, in the order they were gained.
  const std::vector<engine::Ref<UIItemBase>>& WeaponItems() const { return m_WeaponItemList; }
  // The character cells, in the order they were gained.
  const std::vector<engine::Ref<UIItemBase>>& CharacterItems() const { return characterItems_; }

  void OnCardChanged(CardBase* card, bool added);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine BuildRoutine();
  UIItemBase* NewCell(engine::Transform& parent, CardBase* card);

  std::vector<engine::Ref<UIItemBase>> m_WeaponItemList;
  std::vector<engine::Ref<UIItemBase>> characterItems_;
  // The cards owned when the list started, still to be listed by the build routine.
  std::vector<CardBase*> pendingItems_, pendingWeapons_;
  bool subscribed_ = false;
};
