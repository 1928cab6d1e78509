// Effects against a player's run data: every kind's apply is undone exactly by its unapply, the
// state each application keeps lives in the run data, and live effects are built once per
// definition.
#include <array>
#include <map>
#include <set>
#include <string>

#include "RunDataFixture.h"
#include "combat/units/BurningEffects.h"
#include "combat/units/EffectFactory.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"

namespace rundata {
namespace {

using Snapshot = std::map<std::string, std::string>;

// Leaves out untouched and returns false when the key does not hold a list of T, so calls for
// several element types can be chained with || until one matches.
template <typename T>
bool ListSize(const StatDictionary& stats, StatKey key, std::string& out) {
  const auto* list = stats.FindObject<EffectList<T>>(key);
  if (!list) return false;
  out = "list " + std::to_string(list->size());
  return true;
}

// Every key of the dictionary as text: ints, list sizes and records.
Snapshot Take(const PlayerRunData& data) {
  // The snapshot is coarse on purpose of comparison: a list is known by its size alone, so
  // swapping one element for another would not show, while an added or removed one does.
  Snapshot out;
  const StatDictionary& s = data.Stats;
  for (size_t i = 0; i < s.size(); ++i) {
    const StatKey key = s.KeyAt(i);
    // Stays "?" when no branch below knows the value's type. Such an entry shows up in a
    // comparison only when it appears or vanishes, not when its content changes.
    std::string text = "?";
    if (const int* v = s.FindInt(key)) text = std::to_string(*v);
    else if (const auto* pair = s.FindObject<std::array<int, 2>>(key)) text = std::to_string((*pair)[0]) + "," + std::to_string((*pair)[1]);
    else if (const auto* b = s.FindObject<BurningData>(key))
      text = std::to_string(b->Chance) + "," + std::to_string(b->Damage) + "," + std::to_string(b->Duration) + "," + std::to_string(b->Spread);
    else if (const auto* cards = s.FindObject<std::vector<CardBase*>>(key)) text = "cards " + std::to_string(cards->size());
    else {
      // The || chain stops at the first type that matches and is run only for its effect on text.
      // A new list element type needs a call here, or changes to its list stay hidden behind "?".
      ListSize<Effect>(s, key, text) || ListSize<StatEffect>(s, key, text) || ListSize<ItemExplodingEffect>(s, key, text) ||
          ListSize<GainStatForEveryStatEffect>(s, key, text) || ListSize<ChanceStatDamageEffect>(s, key, text) ||
          ListSize<ProjectileEffect>(s, key, text) || ListSize<ClassBonusEffect>(s, key, text) ||
          ListSize<ConvertStatEffect>(s, key, text) || ListSize<StructureEffect>(s, key, text) ||
          ListSize<LevelUpEffect>(s, key, text) || ListSize<WeaponEffect>(s, key, text);
    }
    // The map is keyed by the key's text and not by its position, so entries stored in another
    // order still compare equal.
    out[key.str()] = text;
  }
  return out;
}

// Compares both ways, so added, altered and removed keys are reported. From {x:1, y:2} to {x:1,
// y:3, z:0} the result is {y, z}; from {x:1} to an empty snapshot it is {x}.
std::set<std::string> Changed(const Snapshot& a, const Snapshot& b) {
  std::set<std::string> out;
  for (const auto& [k, v] : b) {
    const auto it = a.find(k);
    // The end check must come first, since a key new in b has no value in a to compare with.
    if (it == a.end() || it->second != v) out.insert(k);
  }
  for (const auto& [k, v] : a) {
    // The first loop walks b alone and cannot see a key that was dropped, so this pass finds
    // those.
    if (!b.contains(k)) out.insert(k);
  }
  return out;
}

// One row of the table below: an effect to apply and the exact set of keys that may differ
// afterwards. A key missing from the set fails the test just as an extra one does.
struct KindCase {
  EffectDef def;
  std::set<std::string> changes;  // keys one apply changes
};

// Def with an optional custom key. An empty customKey leaves the definition's own CustomKey as Def
// made it.
EffectDef With(EffectKind kind, std::string_view key, int value, nlohmann::json fields = nlohmann::json::object(),
               std::string_view customKey = {}) {
  EffectDef d = Def(kind, key, value, std::move(fields));
  if (!customKey.empty()) d.CustomKey = engine::Name(customKey);
  return d;
}

class EffectApplyTest : public RunDataTest {};

TEST_F(EffectApplyTest, EveryKindIsUndoneExactlyByItsUnapply) {
  // Starting values other than zero make a wrong undo visible: an effect that restored 0, or
  // erased the key, would differ from armor 2 or luck 4.
  local->SetStat("stat_armor", 2);
  local->SetStat("stat_luck", 4);
  PropCard& item = Prop(801);
  // With KEY_VALUE storage the entry goes under the custom key, so the table expects
  // "stats_next_wave" to change and "stat_speed" to stay as it was.
  EffectDef keyValue = With(EffectKind::Effect, "stat_speed", 3, {}, "stats_next_wave");
  keyValue.Storage = EffectStorage::KEY_VALUE;
  EffectDef replaceStorage = Replace("stat_armor", 7);
  EffectDef startingItem = With(EffectKind::StartingItemEffect, "starting_item", 2);
  // The definition holds only a pointer to the card, which is created before it and lives in the
  // fixture's data.
  startingItem.Item = &item;
  // Shared by the three burning kinds in the table; BurnChanceEffect is the one that writes it
  // into the run data, the other two are checked by what they add or leave alone.
  const nlohmann::json burning = {{"Chance", 0.25}, {"Damage", 3.0}, {"Duration", 2}, {"Spread", 1}};

  // The expected sets rely on the start values: a replacement must differ from them to be seen, as
  // 7 does from armor 2 and 9 from luck 4. An empty set demands that Apply changes nothing the
  // snapshot can show. The vector is const, so the definitions handed to Effect::Of stay in place
  // through the loop.
  const std::vector<KindCase> cases = {
      {Sum("stat_armor", 3), {"stat_armor"}},
      {replaceStorage, {"stat_armor"}},
      {keyValue, {"stats_next_wave"}},
      {With(EffectKind::StatEffect, "stat_armor", 1, {{"EffectKey", "stats_end_of_wave"}}), {"stats_end_of_wave"}},
      {With(EffectKind::StatWithMaxEffect, "stat_armor", 1, {{"MaxValue", 5}}, "consumable_stats_while_max"),
       {"consumable_stats_while_max"}},
      {startingItem, {"starting_item"}},
      {With(EffectKind::StatGainsModificationEffect, "", 5, {{"StatsModified", {"stat_armor", "stat_luck"}}}),
       {"gain_stat_armor", "gain_stat_luck"}},
      {With(EffectKind::GainStatForEveryStatEffect, "stat_armor", 1, {{"NumberStatScaled", 10}, {"StatScaled", "materials"}}),
       {"stat_links"}},
      {With(EffectKind::NullEffect, "stat_armor", 4), {}},
      {With(EffectKind::ExplodingEffect, "stat_armor", 4), {}},
      {With(EffectKind::ItemExplodingEffect, "explode_on_death", 1, {{"Chance", 0.5}}), {"explode_on_death"}},
      {With(EffectKind::GainStatEveryKilledEnemiesEffect, "stat_armor", 4, {{"Stat", "stat_armor"}, {"StatNumber", 10}}), {}},
      {With(EffectKind::ProjectilesOnHitEffect, "stat_armor", 4), {}},
      {With(EffectKind::SlowInZoneEffect, "stat_armor", 4), {}},
      {With(EffectKind::WeaponStackEffect, "stat_armor", 4), {}},
      {With(EffectKind::BurningEffect, "stat_armor", 4, {{"BurningData", burning}}), {}},
      {With(EffectKind::ProjectileEffect, "alien_eyes", 1), {"alien_eyes"}},
      {With(EffectKind::AlienEyesEffect, "alien_eyes", 1), {"alien_eyes"}},
      {With(EffectKind::WeaponEffect, "stat_armor", 2, {{"EffectKey", "weapon_effect"}}), {"weapon_effect"}},
      {With(EffectKind::WeaponBonusEffect, "stat_armor", 2), {"stat_armor"}},
      {With(EffectKind::ClassBonusEffect, "stat_armor", 2, {{"CardType", "Blade"}}), {"weapon_class_bonus"}},
      {With(EffectKind::ConvertStatEffect, "stat_armor", 1, {{"EffectKey", "convert_stats_end_of_wave"}, {"PctConverted", 50.0}}),
       {"convert_stats_end_of_wave"}},
      {With(EffectKind::ChanceStatDamageEffect, "stat_luck", 50, {}, "dmg_on_dodge"), {"dmg_on_dodge"}},
      {With(EffectKind::HealingEffect, "consumable_heal", 0), {}},
      {With(EffectKind::HpCapEffect, "hp_cap", 50), {"hp_cap"}},
      {With(EffectKind::PacifistEffect, "stat_luck", 3), {"stat_luck"}},
      {With(EffectKind::RemoveSpeedEffect, "remove_speed", 5), {"remove_speed"}},
      {With(EffectKind::ReplaceEffect, "stat_luck", 9, {}, "ignored_list"), {"stat_luck"}},
      {With(EffectKind::TierEffect, "min_weapon_tier", 2), {"min_weapon_tier"}},
      {With(EffectKind::MixEffect, "stat_armor", 1), {}},
      {With(EffectKind::LevelUpEffect, "stat_armor", 1, {{"WeaponType", "Sword"}}), {"levelup_effect"}},
      {With(EffectKind::TwoParamLevelUpEffect, "stat_armor", 1), {"levelup_effect"}},
      {With(EffectKind::AttackSameTargetEffect, "stat_armor", 1), {"levelup_effect"}},
      {With(EffectKind::BurningLevelUpEffect, "stat_armor", 1, {{"BurningData", burning}}), {"levelup_effect"}},
      {With(EffectKind::StructureEffect, "turret", 1), {"structures"}},
      {With(EffectKind::TurretEffect, "turret", 1), {"structures"}},
      {With(EffectKind::BurnChanceEffect, "burn_chance", 1, {{"BurningData", burning}}), {"burn_chance"}},
  };

  // A set, because several cases share a kind and must count once.
  std::set<EffectKind> covered;
  // Two fresh owners are taken per case, 1001 and 1002 for the first row, 1003 and 1004 for the
  // next, so no application can find state kept under an earlier key.
  uint32_t owner = 1000;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.def.Kind)) + " " + (c.def.Key.valid() ? c.def.Key.str() : ""));
    const Effect* effect = Effect::Of(c.def);
    // A null effect must end the test here, as the lines below dereference it.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->kind(), c.def.Kind);
    covered.insert(c.def.Kind);
    // Taken anew for each case, so a case that fails to undo itself is reported once and does not
    // make the later ones fail too.
    const Snapshot before = Take(*local);
    const EffectInstanceKey first{++owner, 0}, second{++owner, 0};
    effect->Apply(*local, first);
    EXPECT_EQ(Changed(before, Take(*local)), c.changes);
    // A second copy applied and both taken off, the last first: back to the start.
    effect->Apply(*local, second);
    // The order matters for effects that replace a value. With armor 2 replaced by 7 twice, the
    // second copy remembers 7 and the first remembers 2; undone last first, the stat goes 7, then
    // 2. Undone the other way it would end at 7.
    effect->Unapply(*local, second);
    effect->Unapply(*local, first);
    // Compares the whole dictionary and not just the expected keys, so an entry left behind under
    // any other key fails as well.
    EXPECT_EQ(Changed(before, Take(*local)), std::set<std::string>{});
  }
  // Ties the table to the enum: a kind added to the enum without a row above makes the counts
  // differ.
  EXPECT_EQ(covered.size(), EnumNames<EffectKind>::kNames.size()) << "every kind of effect is in the table";
}

// Each application remembers the value it found when it was applied, not the run's original value,
// so the result of undoing two of them depends on the order.
TEST_F(EffectApplyTest, ReplaceEffectsRestoreWhatTheyReplacedPerApplication) {
  local->SetStat("stat_luck", 1);
  const EffectDef a = Replace("stat_luck", 5), b = Replace("stat_luck", 9);
  const Effect* first = Effect::Of(a);
  const Effect* second = Effect::Of(b);
  first->Apply(*local, {1, 0});
  second->Apply(*local, {2, 0});
  // Luck has gone 1, 5, 9. Key {2, 0} remembers 5 and key {1, 0} remembers 1, so the two undo
  // steps give 5 and then 1.
  second->Unapply(*local, {2, 0});
  first->Unapply(*local, {1, 0});
  EXPECT_EQ(Int("stat_luck"), 1) << "reverse order: the first value comes back";

  first->Apply(*local, {3, 0});
  second->Apply(*local, {4, 0});
  // Taking the first off while the second is active writes back 1 at once; the second then writes
  // back the 5 it found. Ending at 5 and not 1 is the expected result.
  first->Unapply(*local, {3, 0});
  second->Unapply(*local, {4, 0});
  EXPECT_EQ(Int("stat_luck"), 5) << "same order: the second restores what it saw";

  // One shared effect, two players: each run remembers its own replaced value.
  local->SetStat("stat_luck", 2);
  other->SetStat("stat_luck", 3);
  // Both players use the same instance key on purpose. If the remembered value lived in the shared
  // effect, the second Apply would overwrite 2 with 3 and the local player would get 3 back.
  first->Apply(*local, {5, 0});
  first->Apply(*other, {5, 0});
  first->Unapply(*local, {5, 0});
  first->Unapply(*other, {5, 0});
  EXPECT_EQ(Int("stat_luck"), 2);
  EXPECT_EQ(Int("stat_luck", other), 3);
}

// Both kinds fold several applications into one stored value, so undoing one has to work out the
// value from the applications that remain and cannot just clear it.
TEST_F(EffectApplyTest, CapsAndSpeedRemovalsHoldPerApplication) {
  const EffectDef cap50 = Def(EffectKind::HpCapEffect, "hp_cap", 50), cap30 = Def(EffectKind::HpCapEffect, "hp_cap", 30);
  EffectDef capToMax = Def(EffectKind::HpCapEffect, "hp_cap", 0, {{"SetCapToCurrentMaxHp", true}});
  Effect::Of(cap50)->Apply(*local, {1, 0});
  // hp_cap now has two owners, 50 and 30, and reads 30. Taking the 30 off must bring back 50, and
  // only when both are gone does it read kNoCap.
  Effect::Of(cap30)->Apply(*local, {2, 0});
  EXPECT_EQ(Int("hp_cap"), 30);
  Effect::Of(cap30)->Unapply(*local, {2, 0});
  EXPECT_EQ(Int("hp_cap"), 50) << "the other cap is still owned";
  Effect::Of(cap50)->Unapply(*local, {1, 0});
  EXPECT_EQ(Int("hp_cap"), HpCapEffect::kNoCap);
  // The cap's own value is 0, so the 42 can come only from the maximum health read when the effect
  // is applied.
  local->SetStat("stat_max_hp", 42);
  Effect::Of(capToMax)->Apply(*local, {3, 0});
  EXPECT_EQ(Int("hp_cap"), 42);
  EXPECT_EQ(Effect::Of(capToMax)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"42"}));
  Effect::Of(capToMax)->Unapply(*local, {3, 0});
  EXPECT_EQ(Effect::Of(capToMax)->GetArgs(local, nullptr, -1, -1), (std::vector<std::string>{"42"}))
      << "no cap: the description shows the current maximum health";

  // Gives no MaxRemoved, so its maximum is the default, which the check further down shows to be
  // 20.
  const EffectDef five = Def(EffectKind::RemoveSpeedEffect, "remove_speed", 5);
  const EffectDef ten = Def(EffectKind::RemoveSpeedEffect, "remove_speed", 10, {{"MaxRemoved", 30}});
  Effect::Of(five)->Apply(*local, {4, 0});
  Effect::Of(ten)->Apply(*local, {5, 0});
  // The pointer is kept across the Unapply calls below, so the checks also depend on the entry
  // being updated in place and not stored anew.
  const auto* pair = local->Stats.FindObject<std::array<int, 2>>(StatKey("remove_speed"));
  ASSERT_NE(pair, nullptr);
  // The amounts add up, 5 + 10 = 15, while the maximum is the larger of the two, 30.
  EXPECT_EQ(*pair, (std::array<int, 2>{15, 30}));
  Effect::Of(ten)->Unapply(*local, {5, 0});
  EXPECT_EQ(*pair, (std::array<int, 2>{5, 20})) << "the remaining removal keeps its own maximum";
  Effect::Of(five)->Unapply(*local, {4, 0});
  // With no removal left the pair goes to zeros; the entry itself stays in the dictionary.
  EXPECT_EQ(*pair, (std::array<int, 2>{0, 0}));
}

TEST_F(EffectApplyTest, HealingHealsAtLeastOneAndKeepsItsAmountInTheRun) {
  std::vector<int> heals;
  // The handler captures heals by reference, so it must not outlive this test.
  RunEvents::HealRequested += RunEvents::HealEvent::DelegateType::Lambda(this, &heals, [&](int a, bool flag) {
    EXPECT_FALSE(flag);
    heals.push_back(a);
  });
  const EffectDef def = Def(EffectKind::HealingEffect, "", 0);
  const Effect* heal = Effect::Of(def);
  // Both the definition's value and consumable_heal give nothing here, so the floor of 1 applies.
  // After the stat is set to 4 the next application heals 4.
  heal->Apply(*local, {1, 0});
  local->SetStat("consumable_heal", 4);
  // The same owner with another index is a separate application, with its own entry in
  // EffectStates.
  heal->Apply(*local, {1, 1});
  EXPECT_EQ(heals, (std::vector<int>{1, 4}));
  EXPECT_EQ(local->EffectStates().Find({1, 1})->Value, 4);
  EXPECT_EQ(heal->value, 0) << "the shared effect is not written";
  // Detaches the lambda before heals goes out of scope; a later heal request would otherwise write
  // to a dead vector.
  RunEvents::HealRequested.Clear();
}

// List effects are found again by their instance key, which is what tells two entries made by the
// same shared effect apart.
TEST_F(EffectApplyTest, ListEffectsKeepTheirApplicationKeyAndMissingListsAreLogged) {
  const EffectDef def = Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "temp_stats_on_hit"}});
  const Effect* effect = Effect::Of(def);
  effect->Apply(*local, {7, 1});
  effect->Apply(*local, {8, 1});
  const auto* list = local->GetList<EffectList<StatEffect>>(StatKey("temp_stats_on_hit"));
  ASSERT_EQ(list->size(), 2u);
  // Removes the older entry, so a list that dropped its last element instead would keep {7, 1} and
  // fail the check on front().
  effect->Unapply(*local, {7, 1});
  // Must be an ASSERT, since front() on an empty list is undefined.
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front().instance, (EffectInstanceKey{8, 1}));
  EXPECT_EQ(Int("stat_armor"), 0) << "a list effect never changes the integer under its key";

  const EffectDef missing = Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "no_such_list"}});
  const Snapshot before = Take(*local);
  Effect::Of(missing)->Apply(*local, {9, 0});
  // Unapply is called although Apply had nowhere to add its entry; it too must cope with the
  // missing list and must not create it.
  Effect::Of(missing)->Unapply(*local, {9, 0});
  EXPECT_EQ(Take(*local), before);
  // A list of another element class refuses an effect it cannot hold.
  const EffectDef wrong = Def(EffectKind::StatEffect, "stat_armor", 2, {{"EffectKey", "levelup_effect"}});
  // Adding to the wrong list must be refused by its element type, as the key does exist here.
  Effect::Of(wrong)->Apply(*local, {9, 1});
  EXPECT_EQ(Take(*local), before);
}

// Effect::Of keeps the live effect for a definition and hands out the same pointer until the
// definition's content changes, then builds a new one beside the old.
TEST_F(EffectApplyTest, LiveEffectsAreBuiltOncePerDefinition) {
  // Not const, because the test edits it in place to stand for a reload at the same address.
  EffectDef def = Sum("stat_luck", 3);
  const Effect* first = Effect::Of(def);
  EXPECT_EQ(Effect::Of(def), first);
  first->Apply(*local, {1, 0});
  def.value = 4;  // the database was loaded again into the same place
  const Effect* rebuilt = Effect::Of(def);
  EXPECT_NE(rebuilt, first);
  EXPECT_EQ(rebuilt->value, 4);
  // The old effect must take off its own 3. Using the edited definition's 4 would leave luck at
  // -1.
  first->Unapply(*local, {1, 0});  // the old effect is still alive for runs that hold it
  EXPECT_EQ(Int("stat_luck"), 0);
}

// The third argument is how many upgrades count, taken from the start of UpgradeDatas: 0 counts
// the card's own effects alone, 2 adds the first two upgrades.
TEST_F(EffectApplyTest, GetValueCountsOnlyTheCardsOwnEffectsAndItsUpgrades) {
  PropCard& card = Prop(900, {Sum("stat_luck", 2)});
  auto upgrade = std::make_unique<UpgradeData>();
  upgrade->Effects = {Sum("stat_luck", 3), Sum("stat_armor", 4)};
  card.UpgradeDatas.push_back(std::move(upgrade));
  auto upgrade2 = std::make_unique<UpgradeData>();
  upgrade2->Effects = {Sum("stat_armor", 5)};
  card.UpgradeDatas.push_back(std::move(upgrade2));

  const Effect* luck = Effect::Of(card.Effects[0]);
  // Without a card there is nothing to sum, so the effect gives its own value.
  EXPECT_EQ(luck->GetValue(local, nullptr, -1, -1), 2);
  EXPECT_EQ(luck->GetValue(local, &card, 0, -1), 2);
  // The card's 2 plus 3 from the first upgrade; the second upgrade has no luck and adds nothing.
  EXPECT_EQ(luck->GetValue(local, &card, 2, -1), 5);
  const Effect* armor = Effect::Of(card.UpgradeDatas[0]->Effects[1]);
  EXPECT_EQ(armor->GetValue(local, &card, 0, -1), 0) << "only in the upgrades";
  EXPECT_EQ(armor->GetValue(local, &card, 1, -1), 4);
  // 4 from the first upgrade plus 5 from the second, although the effect asked is the first
  // upgrade's own: what counts is the stat, not the effect object.
  EXPECT_EQ(armor->GetValue(local, &card, 2, -1), 9);
}

}  // namespace
}  // namespace rundata
