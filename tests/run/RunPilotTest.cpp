/*
 * Checks the pilot's decisions by their results: the way it steers, the card it picks from an
 * offer and the good it wants from the shop NPC. The first three tests pass hand-made values
 * straight to RunPilot's static functions. The later two put the same judgement behind a real
 * PropChoice and NpcShop, so a pick also has to work with the local player's items, weapons and
 * materials. Cards made by StatProp belong to the test body while offers, boxes and shop goods
 * point at them raw, so they must stay in scope as long as those are used.
 */
#include "run/RunPilot.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec2;

namespace {

// Centred on the origin, so the way back to the centre from (900, 0) is simply (-1, 0).
const RunPilot::Arena kArena{{0.f, 0.f}, 1000.f};

struct Case {
  const char* what;
  Vec2 player;
  std::vector<Vec2> threats;
  std::vector<Vec2> drops;
  Vec2 expected;  // the way, to within a few degrees
};

TEST(RunPilotTest, SteersAwayFromThreatsTowardDropsAndInsideTheArena) {
  // Each expected way has length 1, which the dot product below relies on. In the last case player
  // and threat share a point, so no direction leads away from it and a fixed one, +x, is expected.
  const Case cases[] = {
      {"a threat on the right sends it left", {0, 0}, {{100, 0}}, {}, {-1, 0}},
      {"threats on two sides add up", {0, 0}, {{100, 0}, {0, 100}}, {}, {-0.7071f, -0.7071f}},
      {"the nearer threat weighs more", {0, 0}, {{50, 0}, {-300, 0}}, {}, {-1, 0}},
      {"a threat out of reach is ignored for the drop", {0, 0}, {{500, 0}}, {{0, 300}}, {0, 1}},
      {"the nearest drop pulls", {0, 0}, {}, {{0, -600}, {200, 0}}, {1, 0}},
      {"a close threat outweighs the drop", {0, 0}, {{0, 80}}, {{0, 300}}, {0, -1}},
      {"past the safe share the centre pulls back", {900, 0}, {}, {}, {-1, 0}},
      {"standing on a threat still leaves", {10, 10}, {{10, 10}}, {}, {1, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 way = RunPilot::Steer(c.player, c.threats, c.drops, kArena);
    EXPECT_NEAR(way.Magnitude(), 1.f, 1e-4f) << c.what;
    // Both vectors have length 1, so this dot product is the cosine of the angle between them:
    // above 0.99 means less than about 8 degrees apart.
    EXPECT_GT(way.x * c.expected.x + way.y * c.expected.y, 0.99f)
        << c.what << ": went (" << way.x << ", " << way.y << ")";
  }
}

TEST(RunPilotTest, WithNothingAroundItCirclesTheCentre) {
  // From (300, 0) the centre lies along x, so a way of (0, 1) is square to the radius: it neither
  // nears nor leaves the centre, and the sign of y fixes the sense of the circling.
  const Vec2 way = RunPilot::Steer({300, 0}, {}, {}, kArena);
  EXPECT_NEAR(way.x, 0.f, 1e-5f);
  EXPECT_NEAR(way.y, 1.f, 1e-5f);
  // At the centre there is no radius to be square to, so only the length is checked; a zero or NaN
  // way would fail here.
  const Vec2 atCentre = RunPilot::Steer({0, 0}, {}, {}, kArena);
  EXPECT_NEAR(atCentre.Magnitude(), 1.f, 1e-5f);
}

}  // namespace

#include <algorithm>
#include <string_view>

#include "RunFixture.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "run/NpcShop.h"
#include "run/PropChoice.h"

namespace {

// A prop of the given stat effects, as a card file would give them.
std::unique_ptr<PropCard> StatProp(std::initializer_list<std::pair<std::string_view, int>> stats,
                               EffectKind kind = EffectKind::Effect) {
  auto card = std::make_unique<PropCard>();
  for (const auto& [key, value] : stats) {
    EffectDef effect;
    // One kind serves all effects of the card, so a prop mixing kinds can't be built with this
    // helper.
    effect.Kind = kind;
    effect.Key = engine::Name(key);
    effect.value = value;
    card->Effects.push_back(effect);
  }
  return card;
}

// Hurt, the pilot takes what keeps it alive; healthy, what kills faster; a drawback counts against
// a card, and effects it cannot judge count nothing.
TEST(RunPilotTest, ItChoosesTheCardThatGivesWhatItLacks) {
  const auto health = StatProp({{"stat_max_hp", 3}});
  const auto regeneration = StatProp({{"stat_hp_regeneration", 2}});
  const auto damage = StatProp({{"stat_percent_damage", 5}});
  const auto speed = StatProp({{"stat_attack_speed", 10}});
  const auto costlyDamage = StatProp({{"stat_percent_damage", 12}, {"stat_max_hp", -6}});
  // Gives the same damage as `damage`, so only the enemy effect can tell the two apart.
  const auto stronger = StatProp({{"stat_percent_damage", 5}, {"enemy_damage", 20}});
  const auto turret = StatProp({{"structures", 3}}, EffectKind::TurretEffect);
  struct Case {
    const char* what;
    std::vector<const PropCard*> offered;
    bool hurt;
    size_t expected;
  };
  // The better card sits at index 1 wherever there is one: ignoring the deciding effect would make
  // a tie, which goes to index 0, and the case would fail.
  const Case cases[] = {
      {"hurt: health over damage", {damage.get(), health.get()}, true, 1},
      {"hurt: regeneration over attack speed", {speed.get(), regeneration.get(), damage.get()}, true, 1},
      {"healthy: damage over health", {health.get(), damage.get()}, false, 1},
      {"healthy: attack speed over regeneration", {regeneration.get(), speed.get()}, false, 1},
      {"hurt: damage that costs health loses", {costlyDamage.get(), regeneration.get()}, true, 1},
      {"stronger enemies weigh against a card", {stronger.get(), damage.get()}, false, 1},
      {"an effect it cannot judge is worth less than a stat", {turret.get(), speed.get()}, false, 1},
      {"equals: the first", {damage.get(), damage.get()}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<ShopItem> choices;
    for (const PropCard* card : c.offered) choices.emplace_back(const_cast<PropCard*>(card), 1, false);
    EXPECT_EQ(RunPilot::BestChoice(choices, c.hurt), c.expected) << c.what;
  }
  EXPECT_EQ(RunPilot::CardValue(*turret, true), 0.f);
  // Two health lost must outweigh three speed gained while hurt, so the sum ends below zero.
  EXPECT_LT(RunPilot::CardValue(*StatProp({{"stat_max_hp", -2}, {"stat_speed", 3}}), true), 0.f);
}

// Sets up a run with the first shipped character and difficulty, for tests that need a real player
// to receive the cards.
class RunPilotChoiceTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
  }
  bool Owns(const CardBase* card) const {
    // Compares pointers: another card with equal effects doesn't count as owned.
    return std::find(local->Items.begin(), local->Items.end(), card) != local->Items.end();
  }
};

// The box that harms is dropped, the one that helps taken; each level takes its best card, which
// is not always the first offered.
TEST_F(RunPilotChoiceTest, BoxesThatHarmAreDroppedAndEachLevelTakesItsBestCard) {
  const auto harmful = StatProp({{"stat_max_hp", -5}});
  const auto helpful = StatProp({{"stat_hp_regeneration", 1}});
  std::vector<PropCard*> boxes{harmful.get(), helpful.get()};
  // Left empty so that the first choice has only the boxes to go through.
  std::vector<int> levels;
  PropChoice boxChoice(boxes, levels);
  ASSERT_TRUE(boxChoice.Open());
  RunPilot::ChooseAll(boxChoice, true);
  EXPECT_FALSE(boxChoice.IsOpen());
  EXPECT_FALSE(Owns(harmful.get()));
  EXPECT_TRUE(Owns(helpful.get()));

  int notFirst = 0;
  // Levels 2 to 21 make twenty rolls, with the pilot hurt on the even ones, so both ways of
  // judging are covered.
  for (int level = 2; level < 22; ++level) {
    // Refilled on each pass because going through the choice empties this list, as checked below.
    levels = {level};
    PropChoice choice(boxes, levels);
    ASSERT_TRUE(choice.Open());
    ASSERT_EQ(choice.view(), PropChoice::View::Level);
    const bool hurt = level % 2 == 0;
    // Copied before ChooseAll, which closes the choice; the checks afterwards still need the
    // offered cards.
    const std::vector<ShopItem> offered = choice.Choices();
    const size_t best = RunPilot::BestChoice(offered, hurt);
    notFirst += best != 0;
    RunPilot::ChooseAll(choice, hurt);
    EXPECT_FALSE(choice.IsOpen());
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(Owns(offered[best].Card)) << "level " << level;
    for (size_t i = 0; i < offered.size(); ++i)
      EXPECT_GE(RunPilot::CardValue(*offered[best].Card, hurt), RunPilot::CardValue(*offered[i].Card, hurt));
  }
  EXPECT_GT(notFirst, 0) << "twenty levels whose best card was always the first show nothing";
}

// At the shop NPC it wants the best good it can pay for and has room for, never a money weapon,
// and nothing when the materials pay for none.
TEST_F(RunPilotChoiceTest, AtTheShopNpcItWantsTheBestGoodItCanPayFor) {
  PlayerRunData::WaveIndex = 2;
  local->RemoveAllWeapons();
  const auto damage = StatProp({{"stat_percent_damage", 5}});
  const auto health = StatProp({{"stat_max_hp", 6}});
  // Equal base prices leave the pilot's health as what decides between the two, and let one price
  // limit rule out both.
  damage->BasePropPrice = health->BasePropPrice = 40;
  WeaponCard* coin = nullptr;
  for (WeaponCard* w : shipped->AllWeapon)
    if (w && w->WeaponType == WeaponType::Money && w->Level() == 1) coin = w;
  ASSERT_NE(coin, nullptr);

  NpcShop shop;
  shop.SetData();
  // Goods of the test's own: locked goods survive a reroll, which fills the fourth slot; that one
  // is bought out of the way.
  local->LockedShopItems = {{coin, 3, false}, {damage.get(), 3, false}, {health.get(), 3, false}};
  shop.ShowItems(NPCType::ShopNPC);
  // Plenty, so that neither the reroll nor the purchase below is refused for lack of materials.
  local->Materials = 100000;
  ASSERT_EQ(shop.RefreshItems(), NpcShop::Refusal::None);
  local->LockedShopItems.clear();
  ASSERT_EQ(shop.Goods().size(), 4u);
  // The expected indices below rest on this order: coin 0, damage 1, health 2.
  ASSERT_EQ(shop.Goods()[1].Card, damage.get());
  shop.OnItemClicked(3);
  ASSERT_EQ(shop.ShopBuyCard(), NpcShop::Refusal::None);
  // The good just bought may have been a weapon; emptying the slots again keeps lack of room from
  // being the reason the coin is passed over.
  local->RemoveAllWeapons();

  EXPECT_EQ(RunPilot::WantedGood(shop, false), 1) << "healthy: the damage";
  EXPECT_EQ(RunPilot::WantedGood(shop, true), 2) << "hurt: the health";
  const int price = shop.PriceOf(*damage, 3);
  ASSERT_GT(price, shop.PriceOf(*coin, 3)) << "the coin must be the one good it could pay for";
  // One short of the price of the damage card, and so of the equally priced health card, while the
  // coin stays affordable.
  local->Materials = price - 1;
  EXPECT_EQ(RunPilot::WantedGood(shop, true), -1) << "it can pay for the coin only, and wants no money weapon";
}

}  // namespace
