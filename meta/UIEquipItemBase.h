#pragma once
// The cell that shows one owned equipment piece: the tier background, the card's icon, the name with
// its tier numeral, "Lv" and the level, the "can upgrade" mark and the selection frame. A click
// calls the cell's callback with the cell. The reward cell derives from it and shows rewards of
// other kinds in the same frame.
#include <functional>
#include <memory>
#include <string>

#include "data/EquipData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
class Transform;
}

class UIEquipItemBase : public engine::Component {
 public:
  using Click = std::function<void(UIEquipItemBase&)>;

  // A hidden cell under the parent: background, icon, name, level text, upgrade mark and
  // selection frame.
  static UIEquipItemBase& Create(engine::Transform& parent, std::string name);

  // --- parts (each but the icon may be absent) ---
  engine::Ref<engine::UIImage> Icon;
  engine::Ref<engine::Text> ItemName;
  engine::Ref<engine::Text> LevelUpText;
  engine::Ref<engine::GameObject> AnimLevelUp;
  engine::Ref<engine::GameObject> SelectItem;
  engine::Ref<engine::UIImage> m_BackImage;  // the cell's own image when none is set

  const std::shared_ptr<EquipData>& propertyBase() const { return piece_; }

  // The click: the callback with the cell, when one is set, and the click sound.
  virtual void Clicked();
  // Before the first frame: the current piece shown again.
  void Start() override;
  // Shows the cell and keeps the piece and the callback; a null piece shows an empty cell.
  virtual void ItemSetData(std::shared_ptr<EquipData> piece, Click onClick);
  // When the cell is made: its own image becomes the back image when none is set.
  void Awake() override;
  // The piece's card: icon, coloured name with the tier numeral, tier background and level.
  virtual void InitData(const std::shared_ptr<EquipData>& piece);

  void SetNullData();
  void SetLevelUp();
  void SetSelect(bool on);
  bool Selected() const { return SelectItem && SelectItem->activeSelf(); }
  void SetAnimLevelUp(bool on);
  bool AnimLevelUpShown() const { return AnimLevelUp && AnimLevelUp->activeSelf(); }
  // The tier background of `index` (0 = tier 1), clamped to the four tiers.
  void SetBackImage(int index);

 protected:
  // A shown cell of type Cell under the parent: background image, button, icon and name.
  template <typename Cell>
  static Cell& NewCell(engine::Transform& parent, std::string name) {
    engine::GameObject& root = NewRoot(parent, std::move(name));
    Cell& cell = root.AddComponent<Cell>();
    BuildFrame(cell, root);
    return cell;
  }
  static engine::GameObject& NewRoot(engine::Transform& parent, std::string name);
  static void BuildFrame(UIEquipItemBase& cell, engine::GameObject& root);

  std::shared_ptr<EquipData> piece_;
  Click onClick_;
};
