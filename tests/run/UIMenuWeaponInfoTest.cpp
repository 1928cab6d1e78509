// The weapon popup of the backpack shop: the weapon view's name with the tier numeral in the tier
// colour, the upgrade level and the icon's own outline (black below tier 2); the bag view; and the
// bag's advert, which unlocks the bag only when the advert pays out.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "ads/AdShowService.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/GameUtils.h"
#include "run/UIMenuWeaponInfo.h"

namespace {

// Drives the popup through its two SetData overloads: a weapon card shows the weapon view, an
// integer shows the bag view, and each switches the other off. SetUp builds a bare popup by hand
// and fills in its views, texts and icon before calling Setup. The advert service and the popup's
// links are static, so they outlive a test, and TearDown clears both before the base fixture is
// torn down.
class UIMenuWeaponInfoTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::GameObject& root = engine::GameObject::Create("MenuWeaponInfo");
    popup = &root.AddComponent<UIMenuWeaponInfo>();
    popup->WeaponView = &engine::GameObject::Create("Weapon");
    popup->BagView = &engine::GameObject::Create("Bag");
    popup->TxtName = &engine::GameObject::Create("Name").AddComponent<engine::Text>();
    popup->TxtLevel = &engine::GameObject::Create("Level").AddComponent<engine::Text>();
    popup->Icon = &engine::GameObject::Create("Icon").AddComponent<engine::UIImage>();
    popup->Setup();
  }
  void TearDown() override {
    AdShowService::Install(nullptr);
    UIMenuWeaponInfo::links() = {};
    RunTest::TearDown();
  }
  UIMenuWeaponInfo* popup = nullptr;
};

TEST_F(UIMenuWeaponInfoTest, TheWeaponViewNamesTheTierAndOutlinesTheIconByIt) {
  ASSERT_NE(popup->IconMaterial, nullptr);
  struct Case {
    int number;
    const char* numeral;
    bool black;
  };
  // The separating space is expected even without a numeral, so weapon 20002 must read as its
  // localized name followed by one trailing space, while 20202 ends in " Ⅲ".
  for (const Case c : {Case{20002, "", true}, Case{20202, "Ⅲ", false}}) {
    SCOPED_TRACE(c.number);
    const WeaponCard* card = shipped->FindWeapon(c.number);
    ASSERT_NE(card, nullptr);
    popup->SetData(card);
    EXPECT_EQ(popup->Weapon(), card);
    EXPECT_EQ(popup->BagIndex(), -1);
    EXPECT_TRUE(popup->WeaponView->activeSelf());
    EXPECT_FALSE(popup->BagView->activeSelf());
    EXPECT_EQ(popup->TxtName->text(), GameUtils::Localize(card->ItemName) + " " + c.numeral);
    // Level() counts from one and the colour lookup from zero, hence the minus one.
    const engine::Color tier = shipped->GetLevelColor(card->Level() - 1, 1.f);
    EXPECT_EQ(popup->TxtName->color(), tier);
    EXPECT_EQ(popup->TxtLevel->text(), "Lv." + std::to_string(card->LevelUp()));
    const engine::Color outline = popup->IconMaterial->GetColor(UIMenuWeaponInfo::kLineColor);
    const engine::Color black{0.f, 0.f, 0.f, 1.f};
    EXPECT_EQ(outline, c.black ? black : tier);
  }
}

TEST_F(UIMenuWeaponInfoTest, TheBagsAdvertUnlocksTheBagOnlyWhenItPaysOut) {
  popup->BagIcons = {"Sprites/UI/BagA", "Sprites/UI/BagB"};
  popup->SetData(1);
  EXPECT_EQ(popup->Weapon(), nullptr);
  EXPECT_EQ(popup->BagIndex(), 1);
  EXPECT_FALSE(popup->WeaponView->activeSelf());
  EXPECT_TRUE(popup->BagView->activeSelf());
  // With two icons only 0 and 1 are valid bag indices.
  popup->SetData(7);  // no picture: logged, the view stays

  int unlocked = 0;
  UIMenuWeaponInfo::links().unlockBag = [&] { ++unlocked; };
  EXPECT_FALSE(popup->OnClickAd()) << "no advert service";
  AdShowService::Action done, failed;
  AdShowService::Install([&](int kind, AdShowService::Action d, AdShowService::Action f, AdShowService::Action) {
    EXPECT_EQ(kind, UIMenuWeaponInfo::kRewardedAd);
    done = std::move(d);
    failed = std::move(f);
    return true;
  });
  ASSERT_TRUE(popup->OnClickAd());
  // The popup may pass an empty failure callback, and calling an empty std::function would throw.
  if (failed) failed();
  EXPECT_EQ(unlocked, 0) << "a failed advert unlocks nothing";
  // The second click replaces both stored callbacks, so done below belongs to this showing and not
  // to the failed one.
  ASSERT_TRUE(popup->OnClickAd());
  ASSERT_TRUE(done);
  done();
  EXPECT_EQ(unlocked, 1);
}

}  // namespace
