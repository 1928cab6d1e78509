// The character and equipment menus as the game wires them: the lobby page's buttons open them
// under real touches, the character chosen in the upgrade menu drives the lobby's preview and
// becomes the one the equipment menu dresses.
#include <gtest/gtest.h>

#include "data/CharacterCard.h"
#include "data/CurrentSettings.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/services/KeyValueStore.h"
#include "framework/PrivacyScene.h"
#include "meta/LevelUp.h"
#include "meta/MenuWeapon.h"
#include "meta/ShowPlayer.h"
#include "tests/app/AppFixture.h"

namespace {

class CharacterMenusWiringTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
    GameStartup::Launch();
    ASSERT_TRUE(Settle([] { return LobbyShown(); }));
    menus = UIManagers::Instance();
    page = menus->GetMenu<UIChoicePage>(MenuId::MenuChoicePage);
  }
  // Taps the middle of the lobby page's object at `path` (under its stage).
  void TapPage(const char* path) {
    engine::Transform* t = page->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    engine::RectTransform& rect = *engine::RectTransform::Find(*t);
    // The page pops in and the loading page fades out on real time: the button is tapped once a
    // touch at its middle reaches it.
    const auto middle = [&] {
      const engine::Rect r = rect.WorldRect();
      return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
    };
    ASSERT_TRUE(Settle([&] {
      engine::RaycastResult hit;
      return engine::UISystem::Raycast(middle(), hit) && hit.gameObject == &t->gameObject();
    })) << path;
    Tap(middle());
  }
  template <typename T>
  T* Shown(MenuId id) {
    T* menu = nullptr;
    Settle([&] {
      menu = menus->GetMenu<T>(id);
      return menu && menus->IsMenu(menu) && menu->gameObject().activeInHierarchy();
    });
    return menu && menus->IsMenu(menu) ? menu : nullptr;
  }

  UIManagers* menus = nullptr;
  UIChoicePage* page = nullptr;
};

TEST_F(CharacterMenusWiringTest, TheLobbysButtonsOpenBothMenusAndTheChosenCharacterDrivesThePreview) {
  ShowPlayer* preview = ShowPlayer::CurShowPlayer(page);
  ASSERT_NE(preview, nullptr) << "the lobby page carries the character preview";

  TapPage("Wrapper/Stage/Character");
  ::LevelUp* upgrade = Shown<::LevelUp>(MenuId::MenuLevelUp);
  ASSERT_NE(upgrade, nullptr) << "the character button opens the upgrade menu";
  ASSERT_EQ(upgrade->CharacterItems.size(), GameData::Instance()->AllCharacter.size());
  ASSERT_NE(upgrade->SelectedCharacter, nullptr);
  EXPECT_EQ(upgrade->SelectedCharacter->CardNumber, LocalPrefs::Instance().GetCurCharacterId());
  EXPECT_EQ(preview->Skin, upgrade->SelectedCharacter->ID);

  // Another open character: it shows in the preview and becomes the current one.
  UIItemBase* other = nullptr;
  for (auto& cell : upgrade->CharacterItems) {
    CardBase* card = cell->propertyBase();
    if (card != upgrade->SelectedCharacter && !card->IsLock()) other = cell.get();
  }
  ASSERT_NE(other, nullptr) << "the shipped characters include two open ones";
  upgrade->SelectCharacterItem(*other);
  const CharacterCard& chosen = *other->propertyBase()->AsCharacter();
  EXPECT_EQ(preview->Skin, chosen.ID);
  EXPECT_EQ(LocalPrefs::Instance().GetCurCharacterId(), chosen.CardNumber);
  const bool armed = SaveManager::Instance()->GetEquipData(chosen.CardNumber, EquipType::Weapon) != nullptr;
  EXPECT_EQ(preview->MeleeShown() || preview->RangedShown(), armed) << "its weapon piece is shown with it";

  upgrade->UIResponse_Close();
  ASSERT_TRUE(Settle([&] { return LobbyShown(); }));
  TapPage("Wrapper/Stage/Equipment");
  MenuWeapon* equipment = Shown<MenuWeapon>(MenuId::MenuWeapon);
  ASSERT_NE(equipment, nullptr) << "the equipment button opens the equipment menu";
  EXPECT_EQ(equipment->CurrentCharacter, &chosen);
  EXPECT_EQ(equipment->EquipItems[0]->propertyBase(), SaveManager::Instance()->GetEquipData(chosen.CardNumber, EquipType::Weapon));
}

}  // namespace
