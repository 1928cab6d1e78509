#pragma once
// The tower upgrade panel (menu MenuPropertyAddition): the tower page (twelve tower weapons, four
// upgradable stats each, an unlock price for a locked one), the miner page and the home page (six
// upgrades each). In run mode (isGameRun) levels are the saved ones plus those bought in the run
// and prices are paid in the run's wood; in profile mode levels are the saved ones and prices are
// paid in the profile's gold.
//
// A level is sold only when its configuration exists: a row whose next entry (or price) is missing
// offers nothing, and saved home and miner levels past their tables are clamped when the panel
// shows them.
#include <array>
#include <functional>
#include <vector>

#include "framework/PropertyRowData.h"
#include "framework/UIMenuBase.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class UIPropertyItem;
class UISelectButton;
class WeaponCard;

class MenuPropertyAddition : public UIMenuBase {
 public:
  static constexpr int kTowerCount = 12;
  static constexpr std::array<int, kTowerCount> TowerSpecialMaxLevels = {5, 3, 4, 4, 2, 3, 4, 3, 1, 1, 1, 2};

  // The gold offer when a price cannot be paid (UIManagers.ShowGoldNotEnough); unset: logged.
  struct Hooks {
    std::function<void(int cost)> showGoldNotEnough;
  };
  static Hooks& hooks();

  engine::Transform* PropertyItemParent = nullptr;
  engine::GameObject* TowerSelectPanel = nullptr;
  std::array<UISelectButton*, kTowerCount> TowerBtns{};
  std::array<engine::GameObject*, kTowerCount> TowerTips{};
  engine::GameObject* unlockTowerPanel = nullptr;
  engine::Text* unlockTowerCost = nullptr;
  engine::RectTransform* ParentPanel = nullptr;
  std::vector<UIPropertyItem*> PropertyRows;
  int SelectedTower = 0;
  static inline bool isGameRun = false;

  // Registers the panel's template under its menu address.
  static void Install();
  // The panel's parts under `root` (the template's build).
  static void BuildTemplate(engine::GameObject& root);

  void SetPageType(int page, bool gameRun, int towerNumber);
  void OnClickTower(int towerNumber);
  void OnClickBuyTower();
  static void CheckRedPoint(engine::GameObject* redDot, bool gameRun);
  void CheckWeaponRedPoint(bool gameRun);

  // The rows' records. Tower rows read `levels`, or the selected tower's levels when none.
  PropertyRowData ShowTowerStats(int row, const WeaponCard& card, const std::array<int, 4>* levels) const;
  static PropertyRowData ShowMinerRows(int row);
  static PropertyRowData ShowHomeRows(int row);

  // The buy actions, with the row's cost.
  void BuyWeaponLevelAction(int row, int cost);
  void BuyMinerLevelAction(int row, int cost);
  void BuyHomeLevelAction(int row, int cost);

  const WeaponCard* SelectedCard() const;

 private:
  void SelectTower(int towerNumber);
  void BuildHomePage();
  void BuildMinerPage();
  void HideRows();
  UIPropertyItem& RowWidget(size_t index);
  static bool TowerHasOffer(size_t tower, int money, bool gameRun);
  static inline const std::array<char, kTowerCount> kTowerKeys{};  // identities of the buttons' handlers
};
