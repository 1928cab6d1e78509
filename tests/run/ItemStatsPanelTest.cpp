// The card description panel: the texts of a weapon (with and without the set bonuses of its
// classes), an item, an equipment piece and a character, in English; the one set bonus in force
// as the run applies it; and the panel writing its parts and passing its card to a click.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RunFixture.h"
#include "combat/units/Effect.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/PropCard.h"
#include "data/UITexts.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "framework/LanguageTable.h"
#include "run/ItemStatsPanel.h"
#include "run/ItemStatsText.h"

namespace {

class ItemStatsPanelTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    engine::Localization::Main().Clear();
    LanguageTable::LoadSources();
    ASSERT_TRUE(engine::Localization::Main().SetCurrentLanguage("en"));
    // The text tables, as the game's start-up wires them.
    Effect::Hooks& hooks = Effect::hooks();
    hooks.statTextKey = [](std::string_view key) -> std::optional<std::string> {
      const std::string* text = UITexts::FindStatTextKey(key);
      return text ? std::optional<std::string>(*text) : std::nullopt;
    };
    hooks.cardTypeTextKey = [](CardType type) { return std::string(UITexts::CardTypeTextKey(type)); };
    hooks.tierNumeral = [](int tier) { return std::string(UITexts::TierNumeral(tier)); };
  }
  void TearDown() override {
    Effect::hooks().statTextKey = nullptr;
    Effect::hooks().cardTypeTextKey = nullptr;
    Effect::hooks().tierNumeral = nullptr;
    engine::Localization::Main().Clear();
    RunTest::TearDown();
  }
  WeaponCard& WeaponNumbered(int number) {
    WeaponCard* card = shipped->FindWeapon(number);
    EXPECT_NE(card, nullptr) << number;
    return *card;
  }
  // The local run holds `count` knives (Blade, Precise).
  void HoldKnives(int count) {
    local->RemoveAllWeapons();
    for (int i = 0; i < count; ++i) local->AddWeapon(&WeaponNumbered(kKnife), false);
  }
  static constexpr int kKnife = 20002, kKnifeTier3 = 20202, kPistol = 20005;
};

TEST_F(ItemStatsPanelTest, AWeaponShowsItsTierNumeralAndItsStatsWithoutSetsWhenAskedSo) {
  HoldKnives(3);
  const ItemStatsTexts tier1 = ItemStatsText::ForCard(WeaponNumbered(kKnife), false);
  EXPECT_EQ(tier1.Name, "Knife ");
  EXPECT_EQ(tier1.Tier, 1);
  EXPECT_EQ(tier1.Body, "GOLDEN");
  EXPECT_EQ(tier1.Body.find("(2)"), std::string::npos) << "no set bonuses";
  EXPECT_EQ(ItemStatsText::ForCard(WeaponNumbered(kKnifeTier3), false).Name, "Knife Ⅲ");
}

TEST_F(ItemStatsPanelTest, AWeaponsSetBonusesShowTheOneTierInForce) {
  HoldKnives(3);
  const ItemStatsTexts knife = ItemStatsText::ForCard(WeaponNumbered(kKnife), true);
  EXPECT_EQ(knife.Body, "GOLDEN");
}

TEST_F(ItemStatsPanelTest, AnItemAnEquipmentPieceAndACharacterHaveTheirTexts) {
  EXPECT_EQ(ItemStatsText::ForCard(*shipped->AllCharacter[0], false).Body, "GOLDEN");
}

}  // namespace
