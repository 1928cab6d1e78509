// Effect descriptions: templates, signs, "+" and "%" from the tables or the effect's own lists,
// colours, custom arguments.
#include <string>
#include <unordered_map>

#include "RunDataFixture.h"
#include "combat/units/EffectTextFormatter.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "engine/services/Localization.h"

namespace rundata {
namespace {

// Runs against a small text table of its own, so the expected strings depend on the formatter and
// not on the shipped translations.
class EffectTextTest : public RunDataTest {
 protected:
  void SetUp() override {
    RunDataTest::SetUp();
    // The localization is shared by the whole process, so it is emptied before and after each test
    // to keep texts from leaking between them.
    engine::Localization::Main().Clear();
    // stat_armor has no placeholder and stat_luck has one, which takes the formatter through both
    // ways of placing the number.
    engine::Localization::Main().AddLanguage(
        "en", std::unordered_map<std::string, std::string>{{"stat_armor", "Armor"},
                                                           {"stat_luck", "{0} Luck"},
                                                           {"Txt_Effect_Plain", "Gain {0} and {1}"},
                                                           {"Txt_Effect_Chance", "{0} chance"},
                                                           {"Txt_Effect_Padded", "{0} then {3}"}});
    engine::Localization::Main().SetCurrentLanguage("en");
  }
  void TearDown() override {
    engine::Localization::Main().Clear();
    RunDataTest::TearDown();
  }
  // Passes no card and no levels, so the text shows the effect's own value with the local player's
  // run as context.
  std::string Text(const EffectDef& def, bool coloured = true) {
    return Effect::Of(def)->GetText(local, nullptr, -1, -1, coloured);
  }
};

TEST_F(EffectTextTest, OperatorTableSignsNumbersAndPrefixesTemplatesWithoutAPlaceholder) {
  struct Case {
    int value;
    const char* key;
    std::string expected;
  };
  // stat_armor's template has no "{0}": the table puts "{0} " in front. Argument 1 is the key,
  // shown through its translation.
  for (const Case& c : {Case{5, "stat_armor", "<color=#28D121>+5</color> Armor"},
                        Case{-5, "stat_armor", "<color=red>-5</color> Armor"},
                        Case{0, "stat_armor", "+0 Armor"}, Case{3, "stat_luck", "<color=#28D121>+3</color> Luck"}}) {
    SCOPED_TRACE(c.expected);
    // Colour follows the sign: green above zero, red below, none at zero. Zero still gets its "+".
    EXPECT_EQ(Text(Sum(c.key, c.value)), c.expected);
  }
  EXPECT_EQ(Text(Sum("stat_armor", 5), false), "+5 Armor") << "uncoloured keeps the sign";
}

TEST_F(EffectTextTest, EffectListsApplyWhenTheTablesHaveNoEntry) {
  // The lists name argument positions. Position 0, the value 7, gets "+" in front and "%" behind;
  // position 1 is listed for "+" too but is not a number. NEUTRAL turns the colour off.
  EffectDef def = Sum("stat_luck", 7);
  def.TextKey = "Txt_Effect_Plain";
  def.NeedingOperator = {0, 1};
  def.NeedingPercent = {0};
  def.Sign = EffectSign::NEUTRAL;
  // Argument 1 is the key's text "{0} Luck": not a number, so no "+".
  EXPECT_EQ(Text(def), "Gain +7% and {0} Luck");
  // The definition is edited between calls, and each call must use the new text key and not a text
  // or effect kept from the call before.
  def.TextKey = "[EMPTY]";
  EXPECT_EQ(Text(def), "");
  def.TextKey = "Txt_Effect_Missing";
  EXPECT_EQ(Text(def), "") << "no translation: an empty description";
}

TEST_F(EffectTextTest, PercentTableAndCustomArguments) {
  // "effect_burn_chance" has "%" at 0 but no "+".
  EffectDef chance = Sum("stat_luck", 25);
  chance.TextKey = "effect_burn_chance";
  engine::Localization::Main().AddLanguage("en", {{"effect_burn_chance", "{0} to burn"}});
  engine::Localization::Main().SetCurrentLanguage("en");
  // 25 is positive, yet it has no "+", which shows that the percent and operator tables are looked
  // up separately.
  EXPECT_EQ(Text(chance, false), "25% to burn");

  engine::Localization::Main().AddLanguage("en", {{"Txt_Effect_Padded", "{0} then {3}"}});
  engine::Localization::Main().SetCurrentLanguage("en");
  EffectDef padded = Sum("stat_luck", 4);
  padded.TextKey = "Txt_Effect_Padded";
  EffectCustomArg arg;
  // The kind supplies only arguments 0 and 1, so placing one at 3 makes GetText fill position 2 to
  // reach it.
  arg.Index = 3;
  arg.Value = EffectArgValue::VALUE;
  // As a percent the value is divided by 100, so 4 becomes 0.04, and FROM_ARG takes the colour
  // from that number's own sign.
  arg.Format = EffectArgFormat::PERCENT;
  arg.Sign = EffectSign::FROM_ARG;
  padded.CustomArgs = {arg};
  // Argument 3 is value 4 as a fraction (0.04), coloured positive (VALUE is not USUAL).
  EXPECT_EQ(Text(padded), "<color=#28D121>4</color> then <color=#28D121>0.04</color>");
  const std::vector<std::string> args = Effect::Of(padded)->GetArgs(local, nullptr, -1, -1);
  EXPECT_EQ(args.size(), 2u) << "GetArgs itself is not padded";
}

TEST_F(EffectTextTest, KindArgumentsReadTheRun) {
  Weapon(1, "a");
  Weapon(2, "b");
  // Two weapons in the run are what turn the effect's 3 into the third argument's 6, as 3 x 2.
  local->AddWeapon(db->AllWeapon[0], false);
  local->AddWeapon(db->AllWeapon[1], false);
  const EffectDef additional = Def(EffectKind::StatEffect, "stat_armor", 3, {{"EffectKey", "additional_weapon_effects"}});
  EXPECT_EQ(Effect::Of(additional)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"3", "stat_armor", "6"}));
  const EffectDef none = Def(EffectKind::StatEffect, "stat_armor", 0, {{"EffectKey", "additional_weapon_effects"}});
  // With a value of 0 the third argument is not the product but the fixed text "-0%".
  EXPECT_EQ(Effect::Of(none)->GetArgs(local, nullptr, -1, -1)[2], "-0%");
  const EffectDef tier = Def(EffectKind::TierEffect, "min_weapon_tier", 3);
  EXPECT_EQ(Effect::Of(tier)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"Ⅲ"}));
  // The first argument comes from the Chance field and the second from the value; the third would
  // name the stat and is empty without a key.
  const EffectDef chance = Def(EffectKind::ChanceStatDamageEffect, "", 8, {{"Chance", 5}});
  EXPECT_EQ(Effect::Of(chance)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"5", "8", ""}))
      << "no key: the raw value and no stat text";
  // 25.5 percent is shown as 25: the fraction is dropped.
  const EffectDef exploding = Def(EffectKind::ExplodingEffect, "", 0, {{"Chance", 0.255}});
  EXPECT_EQ(Effect::Of(exploding)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"25"}));
}

}  // namespace
}  // namespace rundata
