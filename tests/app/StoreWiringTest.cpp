// The store and the progress reward popup as the game wires them: the navigation bar's store tab
// opens the store read from its template, a box bought through its buttons under real touches is
// in the profile at once, and the popup loads from its template with the reward grant installed.
#include <gtest/gtest.h>

#include "data/CurrentSettings.h"
#include "data/PassLevelData.h"
#include "data/PrefKey.h"
#include "data/SaveManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/InitGame.h"
#include "meta/MenuPassLevelReward.h"
#include "meta/MenuShop.h"
#include "meta/Navigation.h"
#include "meta/UIShowItemBase.h"
#include "tests/app/AppFixture.h"

namespace {

class StoreWiringTest : public AppTest {
 protected:
  void OpenLobby() {
    // The menu manager on its screen canvas, as the configuration scene makes it.
    engine::RectTransform& root = engine::RectTransform::Create("UIManagers");
    root.gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
    root.gameObject().AddComponent<UIManagers>();
    CurrentSettings::Instance();
    engine::GameObject::Create("InitGame").AddComponent<InitGame>();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
  }
  static engine::Vec2 CentreOf(const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Find(object.transform());
    EXPECT_NE(rect, nullptr) << object.name();
    return rect ? rect->WorldRect().center() : engine::Vec2{};
  }
  static PlayerSave& Profile() { return SaveManager::Instance()->state; }
};

TEST_F(StoreWiringTest, TheStoreTabOpensTheStoreAndABoxIsBoughtThroughItsButtons) {
  OpenLobby();
  Profile().DiamondNumber = 100;
  Profile().WeaponDebries.clear();
  ASSERT_TRUE(SaveManager::Instance()->Save());
  Tap({80.f, 56.f});
  UIManagers* menus = UIManagers::Instance();
  MenuShop* shop = nullptr;
  ASSERT_TRUE(Settle([&] {
    shop = menus->GetMenu<MenuShop>(MenuId::MenuShop);
    return shop && menus->IsMenu(shop) && shop->gameObject().activeInHierarchy();
  })) << "the store tab pushes the store, read from its template";
  Frames(2);
  ASSERT_EQ(shop->BoxBtns.size(), 2u);
  Tap(CentreOf(*shop->BoxBtns[0]));
  ASSERT_TRUE(shop->BoxReward->activeSelf()) << "the box's panel";
  engine::Transform* buy = shop->BoxReward->transform().Find("Panel")->Find("BuyBtn");
  ASSERT_NE(buy, nullptr);
  Tap(CentreOf(buy->gameObject()));
  EXPECT_TRUE(shop->ShowBox->activeSelf());
  EXPECT_EQ(Profile().DiamondNumber, 70);
  int fragments = 0;
  for (const WeaponDebris& d : Profile().WeaponDebries) fragments += d.Count;
  EXPECT_EQ(fragments, 12) << "box 1 at level 1 draws twelve rarity-1 debris";
}

// The store and the navigation bar are connected by the lobby's wiring: the store's claims refresh
// the bar's mark, and the bar's currency counters open the store scrolled to their section.
TEST_F(StoreWiringTest, TheStoreAndTheBarKeepEachOtherCurrent) {
  OpenLobby();
  Navigation* bar = Navigation::ins();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(MenuShop::ChangeShopRedPoint);
  prefs::SetInt("GoldFree_IsGet", 1);
  prefs::SetInt("GemFree_IsGet", 1);
  MenuShop::ChangeShopRedPoint();
  EXPECT_FALSE(bar->RedPoints[Navigation::kShopRedPoint]->activeSelf()) << "both free offers taken";
  prefs::SetInt("GemFree_IsGet", 0);
  MenuShop::ChangeShopRedPoint();
  EXPECT_TRUE(bar->RedPoints[Navigation::kShopRedPoint]->activeSelf()) << "a free offer waits";

  bar->OpenShopAt(1000.f);
  UIManagers* menus = UIManagers::Instance();
  MenuShop* shop = nullptr;
  ASSERT_TRUE(Settle([&] {
    shop = menus->GetMenu<MenuShop>(MenuId::MenuShop);
    return shop && menus->IsMenu(shop) && shop->gameObject().activeInHierarchy();
  }));
  ASSERT_TRUE(shop->ContenctTrans);
  EXPECT_FLOAT_EQ(shop->ContenctTrans->anchoredPosition().y, 1000.f) << "scrolled to the gold packs";
}

TEST_F(StoreWiringTest, TheProgressRewardPopupLoadsWithItsGrantInstalled) {
  OpenLobby();
  EXPECT_TRUE(ItemData::grant) << "the reward grant is installed";
  UIManagers* menus = UIManagers::Instance();
  MenuPassLevelReward* popup = nullptr;
  menus->AddOverlayMenu<MenuPassLevelReward>(MenuId::MenuPassLevelReward, [&](MenuPassLevelReward* m) { popup = m; });
  ASSERT_TRUE(Settle([&] { return popup != nullptr; }));
  EXPECT_TRUE(popup->TxtPassLevel);
  EXPECT_TRUE(popup->Items.at(0)->gameObject().activeSelf()) << "the first shipped reward";
}

}  // namespace
