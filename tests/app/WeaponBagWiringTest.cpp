// The weapon bag as the lobby opens it: the navigation bar's bag tab shows the bag with the
// weapons the start-up deployed, and a weapon is upgraded by touches on its cell, its weapon page
// button and the page's upgrade button, with the gold, the fragments and the level in the store.
#include <gtest/gtest.h>

#include <string>

#include "data/CurrentSettings.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/InitGame.h"
#include "meta/MenuEquipBag.h"
#include "meta/UIEquipItem.h"
#include "meta/UIEquipLvUpInfo.h"
#include "meta/WeaponBag.h"
#include "tests/app/AppFixture.h"

namespace {

class WeaponBagWiringTest : public AppTest {
 protected:
  // The screen point (reference pixels from the bottom-left) at the middle of an object's rect;
  // the menu holding it covers the screen.
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    const engine::RectTransform* rt = object.GetComponent<engine::RectTransform>();
    const UIMenuBase* menu = object.GetComponentInParent<UIMenuBase>();
    const engine::RectTransform* screen = menu ? menu->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    EXPECT_TRUE(rt && screen) << object.name();
    if (!rt || !screen) return {};
    const engine::Rect r = rt->WorldRect(), s = screen->WorldRect();
    return {r.x - s.x + r.width / 2.f, r.y - s.y + r.height / 2.f};
  }
};

TEST_F(WeaponBagWiringTest, TheBagTabOpensTheBagAndTheWeaponPageUpgradesByTouch) {
  // The menu manager on a screen canvas, as the configuration scene makes it.
  engine::RectTransform& screen = engine::RectTransform::Create("UIManagers");
  screen.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
  screen.gameObject().AddComponent<UIManagers>();
  CurrentSettings::Instance();
  engine::GameObject::Create("InitGame").AddComponent<InitGame>();
  ASSERT_TRUE(Settle(LobbyShown));
  UIManagers* menus = UIManagers::Instance();

  Tap({400.f, 56.f});
  MenuEquipBag* bag = nullptr;
  ASSERT_TRUE(Settle([&] {
    bag = dynamic_cast<MenuEquipBag*>(menus->GetTopMenu());
    return bag && bag->gameObject().activeInHierarchy();
  }));
  const GameData& db = *GameData::Instance();
  const int deployed = WeaponBag::DeployedCount(db);
  EXPECT_EQ(deployed, WeaponBag::kDeployLimit) << "the start-up deploys eight open weapons";
  EXPECT_EQ(bag->TakeCount->text(), std::to_string(deployed) + "/8");
  UIEquipItem& cell = *bag->TakeItems[0];
  ASSERT_TRUE(cell.gameObject().activeSelf());
  WeaponCard& weapon = *cell.data;
  ASSERT_EQ(weapon.LevelUp(), 1);
  const int price = weapon.UpgradePrices.at(1), need = weapon.UpgradeDebris.at(1);

  SaveManager& saves = *SaveManager::Instance();
  saves.state.GoldsNumber = price + 5;
  ASSERT_TRUE(saves.AddWeaponDebrisByName(weapon.ItemName, need + 2));
  ASSERT_TRUE(saves.Save());
  cell.InitData(&weapon);

  Tap(CentreOf(cell.gameObject()));
  ASSERT_TRUE(Settle([&] { return cell.SelectShown(); })) << "a touch on the cell opens its selection";
  Tap(CentreOf(cell.infoButton()->gameObject()));
  UIEquipLvUpInfo* page = nullptr;
  ASSERT_TRUE(Settle([&] {
    page = menus->GetMenu<UIEquipLvUpInfo>(MenuId::UIEquipLvUpInfo);
    return page && menus->IsOverlayMenu(page) && page->data == &weapon;
  }));
  Frames(20);  // the pop-in is over
  EXPECT_EQ(page->TxtUpCost->text(), std::to_string(price));
  Tap(CentreOf(*page->UpButton));
  ASSERT_TRUE(Settle([&] { return weapon.LevelUp() == 2; })) << "the page's button upgrades the weapon";
  EXPECT_EQ(cell.LevelText->text(), "Lv.2");

  // What the store holds: the level key and the profile with the gold and fragments spent once.
  EXPECT_EQ(engine::Store().GetInt(weapon.Keys().LevelUp, 0), 2);
  std::string text;
  ASSERT_EQ(engine::Store().TryGetString(SaveManager::kProfileKey, text), engine::ReadStatus::Ok);
  auto stored = SaveManager::Deserialize(text);
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored.value().GoldsNumber, 5);
  int fragments = -1;
  for (const WeaponDebris& d : stored.value().WeaponDebries)
    if (d.Name == weapon.ItemName) fragments = d.Count;
  EXPECT_EQ(fragments, 2);
  EXPECT_EQ(Navigation::ins()->TxtGolds->text(), "5") << "the bar heard the gold change";
}

}  // namespace
