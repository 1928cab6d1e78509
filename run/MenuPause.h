#pragma once
// The pause menu (menu MenuPause), the overlay the run HUD opens over a paused run: the equipment
// found so far in the run, the diamonds picked up and the items owned, each described in the item
// panel when tapped, and three exits. Continue resumes the run; restart (after a confirmation in
// single play) starts the same character on the same difficulty the way a new run starts; leave
// claims what the run earned so far (the full reward, as a give-up) exactly as the reward page
// does, which drops the saved run, and goes to the lobby.
//
// Built from its template assets/UI/MenuPause.json; RegisterTemplateReaders adds its readers:
//   { "type": "MenuPause" }                      on the root: the menu, registered as MenuPause
//   { "type": "MenuPausePart", "part": "continue" | "restart" | "leave" | "equips" | "items" |
//     "resources" | "stats" | "statsBack" }      a part (a button's Button listed first); "stats"
//                                                gets an item panel laid out in code over it
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/UIMenuBase.h"

class CardBase;
class ItemStatsPanel;
struct EquipData;

class MenuPause : public UIMenuBase {
 public:
  static void RegisterTemplateReaders();

  // The analytics tags: the mode ("Single_EndLess_Normal"), the run (character name "_" level).
  static std::string ModeTag();
  static std::string RunTag();

  // --- template references (each may be missing) ---
  engine::Ref<engine::Transform> WeaponItemParent;
  engine::Ref<engine::Transform> PropItemParent;
  engine::Ref<engine::Transform> ResParent;
  engine::Ref<ItemStatsPanel> StatsPanel;
  engine::Ref<engine::GameObject> BackItemPanel;

  // --- cells, reused between openings ---
  std::vector<engine::Ref<engine::GameObject>> EquipCells;
  std::vector<engine::Ref<engine::GameObject>> ItemCells;
  engine::Ref<engine::GameObject> DiamondCell;
  // The item cells' cards and counts, in the order first owned.
  struct ItemCount {
    CardBase* card = nullptr;
    int count = 0;
  };
  std::vector<ItemCount> ItemCounts;

  void Init() override;
  void ShowEquips();
  void ShowResources();
  void ShowItems();
  void ShowEquipInfo(size_t index);
  void ShowItemInfo(size_t index);
  void HideInfo();

  void OnClickContinue();
  // Restart: a confirmation in single play, else straight to the lobby.
  void NewGame();
  // The confirmed restart.
  void Restart();
  // Leave for the lobby with what the run earned so far.
  void BackMenu();

  bool Left() const { return left_; }

 private:
  void LeaveRun();
  engine::GameObject& Cell(std::vector<engine::Ref<engine::GameObject>>& cells, engine::Transform* parent,
                           size_t index, const char* prefix);

  bool left_ = false;  // one claim per opening
};
