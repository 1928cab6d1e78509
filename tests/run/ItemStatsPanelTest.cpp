// The card description panel: the texts of a weapon (with and without the set bonuses of its
// classes), an item, an equipment piece and a character, in English; the one set bonus in force
// as the run applies it; and the panel writing its parts and passing its card to a click.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RunFixture.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectTextTables.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/EquipData.h"
#include "data/PropCard.h"
#include "data/UITexts.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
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
    EffectTextTables::Install();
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
  const PropCard* ShippedProp() const { return shipped->AllProp.at(0); }
  static constexpr int kKnife = 20002, kKnifeTier3 = 20202, kPistol = 20005, kCap = 30002;
};

// The block the run shows for a knife while it holds three knives (its stats compare with the
// card's own: the set bonuses in force raise them).
constexpr const char* kKnifeStats =
    "<color=#FBB20A>Damage</color> : <color=#00ff00>8</color>| <color=#555555>6</color> (<color=white>100%[11]</color>)\r\n"
    "<color=#FBB20A>Critical</color> : X<color=white>1.5</color> (<color=#00ff00>12</color>%) \r\n"
    "<color=#FBB20A>Cooldown</color> : <color=white>1.23</color>s\r\n"
    "<color=#FBB20A>Range</color> : <color=white>150</color>\r\n";

TEST_F(ItemStatsPanelTest, AWeaponShowsItsTierNumeralAndItsStatsAndNoSetsWhenAskedSo) {
  HoldKnives(3);
  const ItemStatsTexts tier1 = ItemStatsText::ForCard(WeaponNumbered(kKnife), false);
  EXPECT_EQ(tier1.Name, "Knife ") << "tier 1: the name and one blank";
  EXPECT_EQ(tier1.Tier, 1);
  EXPECT_EQ(tier1.Body, kKnifeStats);
  EXPECT_EQ(ItemStatsText::ForCard(WeaponNumbered(kKnifeTier3), false).Name, "Knife Ⅲ");
}

TEST_F(ItemStatsPanelTest, AWeaponsSetBonusesShowTheOneTierInForceAndTheOthersGrey) {
  HoldKnives(3);
  EXPECT_EQ(ItemStatsText::ForCard(WeaponNumbered(kKnife), true).Body,
            std::string(kKnifeStats) +
                "\n<color=#FBB20A>Blade</color>\n"
                "<color=grey>(2) <color=grey>+1</color> Melee Damage</color>\n"
                "(3) <color=#28D121>+2</color> Melee Damage\n"
                "<color=grey>(4) <color=grey>+3</color> Melee Damage</color>\n"
                "<color=grey>(5) <color=grey>+4</color> Melee Damage</color>\n"
                "<color=grey>(6) <color=grey>+5</color> Melee Damage</color>\n"
                "<color=#FBB20A>Precise</color>\n"
                "<color=grey>(2) <color=grey>+1</color> Crit Chance</color>\n"
                "(3) <color=#28D121>+2</color> Crit Chance\n"
                "<color=grey>(4) <color=grey>+3</color> Crit Chance</color>\n"
                "<color=grey>(5) <color=grey>+4</color> Crit Chance</color>\n"
                "<color=grey>(6) <color=grey>+5</color> Crit Chance</color>\n");
  // A pistol's class has no knife: every tier is grey.
  const std::string pistol = ItemStatsText::SetBonuses(WeaponNumbered(kPistol).CardTypes, local);
  EXPECT_NE(pistol.find("<color=#FBB20A>Gun</color>"), std::string::npos) << pistol;
  EXPECT_EQ(pistol.find("\n(", 1), std::string::npos) << pistol;
}

// The set block says what the run applies: for each count of weapons of a class the one tier
// shown plain is the tier whose bonus the run data holds, also where a set has fewer tiers than
// the count reaches (the run applies none then, and the block shows none in force).
TEST_F(ItemStatsPanelTest, TheSetTierShownInForceIsTheOneTheRunApplies) {
  SuitCardEffect* precise = nullptr;
  for (SuitCardEffect& set : items->Sets)
    if (set.WeaponClass == CardType::Precise) precise = &set;
  ASSERT_NE(precise, nullptr);
  const StatKey crit("stat_crit_chance");
  struct Case {
    size_t tiers;  // the set's tiers kept
    int knives;
    int inForce;   // the weapon count of the tier in force; 0: none
  };
  const Case cases[] = {{5, 0, 0}, {5, 1, 0}, {5, 2, 2}, {5, 3, 3}, {5, 6, 6}, {5, 7, 6}, {5, 8, 6},
                        {3, 4, 4}, {3, 5, 0}, {3, 7, 0}, {3, 8, 0}};
  const std::vector<SetEffects> full = precise->SetBonuses;
  HoldKnives(0);
  const int base = local->GetInt(crit);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tiers) + " tiers, " + std::to_string(c.knives) + " knives");
    precise->SetBonuses.assign(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.tiers));
    HoldKnives(c.knives);
    // The shipped Precise tier for n weapons adds n - 1 crit chance.
    EXPECT_EQ(local->GetInt(crit) - base, c.inForce ? c.inForce - 1 : 0) << "what the run applies";
    const std::string block = ItemStatsText::SetBonuses({CardType::Precise}, local);
    for (size_t i = 0; i < c.tiers; ++i) {
      const std::string plain = "\n(" + std::to_string(i + 2) + ") ";
      const bool shown = block.find(plain) != std::string::npos;
      EXPECT_EQ(shown, static_cast<int>(i) + 2 == c.inForce) << "tier " << i + 2 << "\n" << block;
    }
  }
  precise->SetBonuses = full;
  HoldKnives(0);
}

TEST_F(ItemStatsPanelTest, AnItemAndACharacterAreNamedWithoutNumeralAndListTheirEffects) {
  const CharacterCard& character = *shipped->AllCharacter[0];
  const ItemStatsTexts hero = ItemStatsText::ForCard(character, true);
  EXPECT_EQ(hero.Name, "Well-Rounded");
  EXPECT_EQ(hero.Body, "<color=#28D121>+35</color> Max HP\r\n<color=#28D121>+8</color> HP Regeneration\r\n"
                       "<color=#28D121>+5</color> Armor\r\n<color=#28D121>+5</color> Speed\r\n"
                       "<color=#28D121>+8</color> Harvesting\r\n");
  const PropCard& prop = *ShippedProp();
  const ItemStatsTexts item = ItemStatsText::ForCard(prop, true);
  EXPECT_EQ(item.Name, "Apple");
  EXPECT_EQ(item.Body, "<color=#28D121>+2</color> HP Regeneration\r\n");

  // The type list: each part localised, joined by commas.
  PropCard& typed = Prop(900002);
  typed.ItemType = "Txt_Type_Gun,Txt_Type_Precise";
  EXPECT_EQ(ItemStatsText::TypeList(typed), "Gun,Precise");
}

TEST_F(ItemStatsPanelTest, AnEquipmentPieceShowsItsLevelAndItsLinesAndACardItsRandomLines) {
  EquipCard* cap = shipped->GetCardByNumber(kCap);
  ASSERT_NE(cap, nullptr);
  EquipData piece;
  piece.Id = 7;
  piece.CardNumber = kCap;
  piece.Level = 2;
  piece.ExtraEffects = {{"stat_armor", 3}, {"stat_dodge", -2}};
  const ItemStatsTexts stored = ItemStatsText::ForPiece(piece, *cap, {});
  EXPECT_EQ(stored.Name, "Cap ");
  EXPECT_EQ(stored.Level, "Lv2");
  // The card's own effect, then the piece's stored lines.
  EXPECT_EQ(stored.Body, "<color=#28D121>+1</color> Armor\r\n<color=#28D121>+3</color> Armor\r\n"
                         "<color=red>-2</color> Dodge\r\n");
  // The equipment code's own text of the piece takes the place of the stored lines.
  const ItemStatsTexts linked =
      ItemStatsText::ForPiece(piece, *cap, [](const EquipData& p, int level) { return "lines of " + std::to_string(p.Id) + " at " + std::to_string(level); });
  EXPECT_EQ(linked.Body, "<color=#28D121>+1</color> Armor\r\nlines of 7 at 2");

  const std::string random = "<color=#28D121>Random property</color>\n";
  EXPECT_EQ(ItemStatsText::ForEquipCard(*cap).Body, "<color=#28D121>+1</color> Armor\r\n" + random) << "other slots: one";
  const std::string weapon = ItemStatsText::ForEquipCard(WeaponNumbered(kKnife)).Body;
  EXPECT_EQ(weapon.substr(weapon.size() - 2 * random.size()), random + random) << "weapons and rings: two";
}

TEST_F(ItemStatsPanelTest, ThePanelWritesItsPartsAndPassesItsCardToTheClick) {
  engine::GameObject& root = engine::GameObject::Create("Panel");
  ItemStatsPanel& panel = root.AddComponent<ItemStatsPanel>();
  auto text = [&](const char* name) { return &engine::GameObject::Create(name).AddComponent<engine::Text>(); };
  panel.ItemName = text("Name");
  panel.ItemType = text("Types");
  panel.InforText = text("Body");
  panel.ItemLevel = text("Level");
  const CardBase* clicked = nullptr;
  panel.SetClickAction([&](const CardBase* card) { clicked = card; });
  panel.OnClickItem();
  EXPECT_EQ(clicked, nullptr) << "no card yet";

  const WeaponCard& knife = WeaponNumbered(kKnife);
  panel.SetData(&knife);
  EXPECT_EQ(panel.ItemName->text(), "Knife ");
  EXPECT_EQ(panel.InforText->text(), panel.Texts().Body);
  EXPECT_NE(panel.InforText->text().find("<color=#FBB20A>Blade</color>"), std::string::npos) << "SetData lists the sets";
  panel.OnClickItem();
  EXPECT_EQ(clicked, &knife);

  // Bad input leaves the panel as it was.
  panel.UpdatePanelInfor(nullptr, false);
  EquipData stray;
  stray.CardNumber = 4242;
  panel.SetEquip(stray);
  EXPECT_EQ(panel.CurrentCard(), &knife);
  EXPECT_EQ(panel.ItemName->text(), "Knife ");

  EquipData piece;
  piece.CardNumber = kCap;
  piece.Level = 3;
  panel.SetEquip(piece);
  EXPECT_EQ(panel.ItemLevel->text(), "Lv3");
  EXPECT_EQ(panel.CurrentCard(), shipped->GetCardByNumber(kCap));
}

TEST_F(ItemStatsPanelTest, TheFirstCharacterBuildsTheShowcaseAndLaterOnesKeepIt) {
  engine::GameObject& root = engine::GameObject::Create("Panel");
  ItemStatsPanel& panel = root.AddComponent<ItemStatsPanel>();
  engine::GameObject& showcase = engine::GameObject::Create("Showcase");
  panel.PlayerBodyUI = &showcase;
  panel.HeadIcon = &engine::GameObject::Create("Icon").AddComponent<engine::UIImage>();
  ASSERT_GE(shipped->AllCharacter.size(), 2u);

  panel.UpdatePanelInfor(shipped->AllCharacter[0], false);
  EXPECT_TRUE(panel.ShowcaseBuilt());
  EXPECT_TRUE(showcase.activeSelf());
  EXPECT_EQ(panel.HeadIcon->color(), engine::Color::Clear()) << "the figure stands in for the icon";
  const int built = showcase.transform().childCount();
  EXPECT_EQ(built, 1) << "the figure is built under the showcase";

  panel.UpdatePanelInfor(shipped->AllCharacter[1], false);
  EXPECT_EQ(showcase.transform().childCount(), built) << "the second character reuses the first one's figure";
  EXPECT_EQ(panel.CurrentCard(), shipped->AllCharacter[1]);

  panel.UpdatePanelInfor(&WeaponNumbered(kKnife), false);
  EXPECT_FALSE(showcase.activeSelf());
  EXPECT_EQ(panel.HeadIcon->color(), engine::Color::White());
}

}  // namespace
