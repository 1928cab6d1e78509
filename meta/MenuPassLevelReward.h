#pragma once
// The progress reward popup (menu MenuPassLevelReward): the next progress reward, the difficulty
// and level it needs, and the claim button while the player has reached them. A claim goes through
// PassLevelRewards::Claim (progress checked again, rewards saved before the index moves on); then
// the popup shows the next reward, or closes after the last, and raises UpgradePassLevelReward.
// A weapon or equipment cell shows its card's description; other cells do nothing.
//
// Template: { "type": "MenuPassLevelReward" } on the root of assets/UI/MenuPassLevelReward.json;
// the requirement, the cells and the claim button are built under its "Wrapper" child.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/UIMenuBase.h"

class UIShowItemBase;

class MenuPassLevelReward : public UIMenuBase {
 public:
  static constexpr size_t kCells = 4;

  static void RegisterTemplateReaders();

  engine::Ref<engine::Text> TxtPassLevel;
  engine::Ref<engine::GameObject> BtnGet;
  std::vector<engine::Ref<UIShowItemBase>> Items;

  void Setup() override;
  void Init() override;

  void InitItems();
  void OnClickGet();
  void OnClickItem(UIShowItemBase& cell);

 private:
  void Build();
  bool built_ = false;
};
