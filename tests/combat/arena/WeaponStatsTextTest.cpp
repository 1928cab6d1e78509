// The weapon stat text: each value coloured against the card's own stats, the asset's value after a
// changed one, projectile counts, percentages, optional lines, and the upgrade preview.
#include <memory>
#include <string>

#include "WeaponFixture.h"
#include "combat/arena/WeaponStatsText.h"
#include "data/UpgradeData.h"

namespace weapons {
namespace {

using K = WeaponStats::Kind;

// Pins the exact strings, markup and spacing included, that the stat text gives for weapon stats
// built from small JSON blocks. Describe first sets the stats to be shown, and the getters then
// format them against the base stats passed in, so a test calls Describe again before it asks
// about another weapon. Green marks a better value, red a worse one and white an unchanged one.
// The last test uses the static ForCard instead, which builds a whole block from a card and a
// level.
class StatText : public WeaponTest {
 protected:
  // The test owns the result and holds it in a local, so the stats given to Describe outlive the
  // getter calls that follow.
  std::unique_ptr<WeaponStats> Stats(const nlohmann::json& block, K kind = K::Ranged) {
    return WeaponStats::FromJson(block, kind);
  }
  // Serves the ForCard checks, which pin single pieces of a long block rather than its whole text.
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  WeaponStatsText text;
};

TEST_F(StatText, DamageIsColouredAgainstTheAssetAndShowsTheAssetWhenChanged) {
  const auto base = Stats({{"damage", 5}, {"NbProjectiles", 3}});
  const auto same = Stats({{"damage", 5}, {"NbProjectiles", 3}});
  const auto more = Stats({{"damage", 7}, {"NbProjectiles", 3}});
  const auto less = Stats({{"damage", 4}});
  text.Describe(*same, nullptr);
  // Equal damage stays white and drops the asset part. The brackets hold an empty white span
  // because these blocks have no ScalingStats.
  EXPECT_EQ(text.GetDamageText(*base), "<color=white>5</color>X3 (<color=white></color>)");
  text.Describe(*more, nullptr);
  EXPECT_EQ(text.GetDamageText(*base), "<color=#00ff00>7</color>X3| <color=#555555>5X3</color> (<color=white></color>)");
  text.Describe(*less, nullptr);
  // With a count of 0 passed in, the X3 suffix is missing from both halves, even though base has 3
  // projectiles.
  EXPECT_EQ(text.FormatDamage(*base, 0), "<color=red>4</color>| <color=#555555>5</color> (<color=white></color>)");
}

TEST_F(StatText, CriticalValuesAndPercentagesAreWrittenAsThePlatformWritesThem) {
  const auto s = Stats({{"critChance", 0.05}, {"critDamage", 2.0}, {"lifeSteal", 0.05}});
  const auto base = Stats({{"critChance", 0.03}, {"critDamage", 2.0}, {"lifeSteal", 0.0}});
  text.Describe(*s, nullptr);
  EXPECT_EQ(text.GetCritDamageText(*base), "X<color=white>2</color>");
  EXPECT_EQ(text.GetCritChanceText(*base), " (<color=#00ff00>5</color>%) ");
  EXPECT_EQ(text.GetLifeStealLine(*base),
            "<color=#FBB20A>Txt_GameUI_LifeSteal</color> : <color=#00ff00>5%</color>\r\n");
  // Seven significant digits, so single-precision noise never shows.
  const std::pair<float, const char*> floats[] = {{0.03f * 100.f, "3"},  {0.3f * 100.f, "30"}, {1.5f, "1.5"},
                                                  {1.1f, "1.1"},         {2.2f, "2.2"},         {1234.567f, "1234.567"}};
  // The binding named text hides the fixture's member inside this loop. The value 1234.567 needs
  // all seven digits, so a shorter format would fail here.
  for (const auto& [value, text] : floats) EXPECT_EQ(weapon_text::Float(value), text);
  // 0.125 is exact in binary, so this is a true tie at 12.5 and it goes up; rounding half to even
  // would give 12.
  EXPECT_EQ(weapon_text::Percent(0.125f), "13%");
}

TEST_F(StatText, OptionalLinesAppearOnlyWithTheirValue) {
  const auto plain = Stats({{"knockback", 0}, {"lifeSteal", 0.0}, {"Bounce", 0}, {"Piercing", 0}});
  text.Describe(*plain, nullptr);
  EXPECT_EQ(text.GetKnockbackLine(*plain), "");
  EXPECT_EQ(text.GetLifeStealLine(*plain), "");
  EXPECT_EQ(text.GetBounceLine(*plain), "");
  // The block has no additional cooldown at all, and a missing value hides the line just as a zero
  // does.
  EXPECT_EQ(text.GetAdditionalCooldownLine(local, *plain), "");

  const auto bouncy = Stats({{"knockback", 3}, {"Bounce", 2}, {"BounceDmgReduction", 0.5}});
  text.Describe(*bouncy, nullptr);
  // 3 is compared with the 0 of plain and comes out green, but unlike damage and range this line
  // does not append the asset's value.
  EXPECT_EQ(text.GetKnockbackLine(*plain),
            "<color=#FBB20A>Txt_Stats_Name_Knockback</color> : <color=#00ff00>3</color>\r\n");
  EXPECT_EQ(text.GetBounceLine(*plain), "<color=#FBB20A>Txt_Stats_Name_Bounces</color> : <color=#00ff00>2</color> "
                                        "(-<color=white>50</color>Txt_Stats_Name_Damage)\r\n");
  const auto melee = Stats({{"Bounce", 2}}, K::Melee);
  text.Describe(*melee, nullptr);
  EXPECT_EQ(text.GetBounceLine(*plain), "") << "melee weapons never bounce";
}

TEST_F(StatText, AShorterCooldownIsBetterAndAChangedRangeShowsTheAsset) {
  const auto base = Stats({{"coolDown", 60}, {"maxRange", 300}, {"RecoilDuration", 0.1}});
  const auto quick = Stats({{"coolDown", 30}, {"maxRange", 350}, {"RecoilDuration", 0.05}});
  text.Describe(*quick, nullptr);
  // The comparison is reversed for cooldowns, so the lower value is the green one. The coolDown
  // field counts sixtieths of a second: 30 gives the 0.5 part.
  EXPECT_EQ(text.GetCooldownText(local, *base, 1.f), "<color=#00ff00>0.6</color>s");  // 0.1 + 0.5
  EXPECT_EQ(text.GetRangeLine(*base),
            "<color=#FBB20A>Txt_Stats_Name_Range</color> : <color=#00ff00>350</color> | <color=#555555>300</color>\r\n");
}

TEST_F(StatText, TheBlockOfACardPreviewsTheNextUpgrade) {
  WeaponCard& card = Card(22000, {{"damage", 5}, {"coolDown", 60}, {"maxRange", 300},
                                  {"ScalingStats", {{{"StatName", "stat_ranged_damage"}, {"StatScale", 1.0}}}}});
  // Both entries carry the same bonuses, so the checks below prove that a preview appears but not
  // which entry supplied it.
  for (int level = 0; level < 2; ++level) {
    auto up = std::make_unique<WeaponUpgradeData>();
    up->Damage = 2;
    up->MaxRange = 10;
    card.UpgradeDatas.push_back(std::move(up));
  }
  const std::string now = WeaponStatsText::ForCard(card, 1, -1);
  EXPECT_TRUE(Has(now, "<color=#FBB20A>Txt_GameUI_Damage</color> : ")) << now;
  // The StatScale of 1.0 fills the brackets that stay empty for blocks without scaling, written as
  // 100%.
  EXPECT_TRUE(Has(now, "(<color=white>100%[13]</color>)")) << now;
  // #FFB800 is the preview colour, while labels use the similar #FBB20A, so this search cannot
  // match a label by accident.
  EXPECT_FALSE(Has(now, "<color=#FFB800>  (")) << "level 1 is reached already: " << now;
  const std::string next = WeaponStatsText::ForCard(card, 2, -1);
  EXPECT_TRUE(Has(next, "<color=#FFB800>  (+2)  </color>")) << next;
  EXPECT_TRUE(Has(next, "<color=#FFB800>  (+10)  </color>")) << next;
  EXPECT_EQ(WeaponStatsText::GetNextUpgradeData(22000, 9), nullptr) << "a level past the entries previews nothing";
}

}  // namespace
}  // namespace weapons
