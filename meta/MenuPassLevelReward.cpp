/*
 * Shows one progress reward at a time and lets the player claim it. Build makes the requirement
 * line, four cells and the claim button once; InitItems then redraws them all from
 * PassLevelRewards::Current. No reward state is kept in the menu, so after a claim it simply asks
 * again and either shows the next entry or closes.
 */
#include "meta/MenuPassLevelReward.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/EventCenter.h"
#include "framework/GameUtils.h"
#include "framework/MenuTemplateReaders.h"
#include "meta/MetaWidgets.h"
#include "meta/PassLevelRewards.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIShowItemBase.h"
#include "run/UIArea.h"

void MenuPassLevelReward::RegisterTemplateReaders() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  MenuTemplateReaders::Register();
  engine::UITemplates::RegisterComponent(
      "MenuPassLevelReward", [](engine::GameObject& o, const nlohmann::json&, const engine::UITemplates::Resolve&) {
        o.AddComponent<MenuPassLevelReward>().MenuID = MenuId::MenuPassLevelReward;
      });
}

void MenuPassLevelReward::Setup() {
  UIMenuBase::Setup();
  Build();
}

void MenuPassLevelReward::Init() {
  UIMenuBase::Init();
  PlayOpenAnimation();
  InitItems();
}

// Reached from Setup and again from InitItems, so a redraw can count on the widgets; the flag
// keeps Items from growing past kCells.
void MenuPassLevelReward::Build() {
  if (built_) return;
  built_ = true;
  engine::Transform* wrapper = transform().Find("Wrapper");
  engine::Transform& root = wrapper ? *wrapper : transform();
  engine::GameObject& need = metaui::Panel(root, "PassLevel", {0.08f, 0.66f}, {0.92f, 0.76f}, {0.14f, 0.2f, 0.29f, 1.f});
  TxtPassLevel = &metaui::Label(need.transform(), "TxtPassLevel", {0.02f, 0.f}, {0.98f, 1.f}, 24.f);
  engine::RectTransform& cells = ui::Area(root, "Items", {0.05f, 0.4f}, {0.95f, 0.62f});
  for (size_t i = 0; i < kCells; ++i) {
    UIShowItemBase& cell = UIShowItemBase::Create(cells.transform(), "Item" + std::to_string(i));
    if (auto* rt = cell.gameObject().GetComponent<engine::RectTransform>()) {
      // Cells are 0.225 wide at steps of 0.245: cell 0 spans 0.02 to 0.245 and cell 3 spans 0.755
      // to 0.98.
      const float x0 = 0.02f + 0.245f * static_cast<float>(i);
      rt->SetAnchors({x0, 0.f}, {x0 + 0.225f, 1.f});
      // Zero size delta and position make the cell fill exactly the area between its anchors.
      rt->SetSizeDelta({0.f, 0.f});
      rt->SetAnchoredPosition({0.f, 0.f});
    }
    Items.emplace_back(&cell);
  }
  engine::Ref<MenuPassLevelReward> weak(this);
  BtnGet = &metaui::Button(root, "BtnGet", {0.3f, 0.22f}, {0.7f, 0.32f}, {0.15f, 0.62f, 0.36f, 1.f},
                           GameUtils::Localize("Txt_BackpackGameUI_Get"), [weak] {
                             if (weak) weak->OnClickGet();
                           });
  // The template's Close exists before the panels built here, so it is moved to the end of the
  // siblings to keep them from covering it.
  if (engine::Transform* close = root.Find("Close")) close->SetAsLastSibling();
}

// Cells are all hidden first, so an entry with fewer rewards leaves none of the previous ones on
// screen.
void MenuPassLevelReward::InitItems() {
  Build();
  for (auto& cell : Items)
    if (cell) cell->gameObject().SetActive(false);
  const PassLevelItemData* reward = PassLevelRewards::Current();
  if (!reward) {
    // The label's parent is its background panel, so hiding that takes both away. With no reward
    // left the button goes too.
    TxtPassLevel->transform().parent()->gameObject().SetActive(false);
    BtnGet->SetActive(false);
    return;
  }
  TxtPassLevel->transform().parent()->gameObject().SetActive(true);
  TxtPassLevel->SetText(GameUtils::Localize("Txt_UI_PassLevelReward", reward->BigLevel, reward->Level));
  BtnGet->SetActive(PassLevelRewards::IsReached(*reward));
  engine::Ref<MenuPassLevelReward> weak(this);
  // Rewards beyond the fourth are logged and not drawn; the display loop stops at the shorter of
  // the two lists.
  if (reward->Datas.size() > Items.size())
    engine::log::Warn("progress rewards: {} rewards in one entry; the first {} are shown", reward->Datas.size(), Items.size());
  for (size_t i = 0; i < reward->Datas.size() && i < Items.size(); ++i) {
    Items[i]->gameObject().SetActive(true);
    Items[i]->SetData(reward->Datas[i].ItemCardType, reward->Datas[i].Value, [weak](UIShowItemBase& cell) {
      if (weak) weak->OnClickItem(cell);
    });
  }
}

// A refused claim only redraws and raises no event. After a successful one Current already answers
// with the following entry, or null after the last, which closes the popup. The event is raised
// last, in both successful cases.
void MenuPassLevelReward::OnClickGet() {
  if (!PassLevelRewards::Claim()) {
    InitItems();
    return;
  }
  if (PassLevelRewards::Current()) {
    PlayOpenAnimation();
    InitItems();
  } else {
    UIResponse_Close();
  }
  EventCenter::Broadcast(MetaEventType::UpgradePassLevelReward);
}

void MenuPassLevelReward::OnClickItem(UIShowItemBase& cell) {
  if (cell.ItemType != RewardKind::Weapon && cell.ItemType != RewardKind::Equip) return;
  UIMenuGetGoods::Open(GetGoodsMode::SeeGoodsInfo, {cell.GetGoods()});
}
