// The weapon popup of the backpack shop, wired as the run wires it, fills its stat rows under
// its info area: made once, then filled again for each weapon shown.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "run/PlayerController.h"
#include "run/RunLinks.h"
#include "run/UIBackPack.h"
#include "run/UIMenuWeaponInfo.h"
#include "run/UIWeaponInfoItem.h"

namespace {

// Checks that the weapon popup creates one stat row per kind under its info area and refills those
// same rows for the next weapon. Unlike a hand-wired popup, this one gets its connections from
// RunLinks::ConnectShared. Those links are static, so TearDown empties the three sets before the
// base fixture is torn down.
class UIWeaponInfoItemTest : public runtest::RunTest {
 protected:
  void TearDown() override {
    UIMenuWeaponInfo::links() = {};
    UIBackPack::links() = {};
    PlayerController::links() = {};
    RunTest::TearDown();
  }
};

TEST_F(UIWeaponInfoItemTest, TheRunsWeaponPopupFillsItsStatRows) {
  RunLinks::ConnectShared();
  engine::RectTransform& root = engine::RectTransform::Create("MenuWeaponInfo");
  engine::RectTransform& wrapper = engine::RectTransform::Create("Wrapper", &root.transform());
  engine::RectTransform& weaponView = engine::RectTransform::Create("Weapon", &wrapper.transform());
  // The popup is handed only the weapon view, so the info area has to be found beneath it by the
  // time Setup and SetData run.
  engine::RectTransform& infos = engine::RectTransform::Create("Infos", &weaponView.transform());
  UIMenuWeaponInfo& popup = root.gameObject().AddComponent<UIMenuWeaponInfo>();
  popup.WeaponView = &weaponView.gameObject();
  popup.Setup();

  const WeaponCard& axe = *shipped->FindWeapon(20014);      // a plain weapon
  const WeaponCard& scepter = *shipped->FindWeapon(20013);  // a healer
  popup.SetData(&axe);
  ASSERT_EQ(infos.transform().childCount(), UIWeaponInfoItem::kKinds);
  // Child order equals kind, so a row's kind is also its child index.
  auto row = [&](int kind) {
    return infos.transform().GetChild(kind)->gameObject().GetComponent<UIWeaponInfoItem>();
  };
  for (int kind = 0; kind < UIWeaponInfoItem::kKinds; ++kind) {
    ASSERT_NE(row(kind), nullptr);
    EXPECT_EQ(row(kind)->weapon, &axe);
  }
  // The expected strings are the text keys themselves, so the checks do not depend on any
  // translation.
  EXPECT_EQ(row(0)->TxtNum->text(), "Txt_UIWeaponInfo_Target1");
  EXPECT_EQ(row(2)->TxtName->text(), "Txt_UIWeaponInfo_Attack");
  EXPECT_EQ(row(3)->TxtName->text(), "Txt_UIWeaponInfo_Range");

  popup.SetData(&scepter);
  // An unchanged child count shows that the second weapon added no rows. Row 3 also changes its
  // meaning with the weapon: range for the axe, healing for the scepter.
  EXPECT_EQ(infos.transform().childCount(), UIWeaponInfoItem::kKinds) << "the rows are reused";
  EXPECT_EQ(row(0)->TxtNum->text(), "Txt_UIWeaponInfo_Target2");
  EXPECT_EQ(row(3)->TxtName->text(), "Txt_UIWeaponInfo_Heal");
  EXPECT_EQ(row(3)->weapon, &scepter);
}

}  // namespace
