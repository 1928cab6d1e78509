#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "data/GameSave.h"
#include "data/LevelCurve.h"
#include "data/RunSaveValues.h"
#include "data/SaveManager.h"
#include "tests/data/SaveTestSupport.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using savetest::Fixture;
using savetest::SaveTest;

// The sizes of the card arrays and the weapon card numbers the fixtures were written against.
const GameSave::CardCounts kCounts{5, 4, 6, 4, 2, {20101, 20305, 20402}, std::nullopt};

class GameSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SaveManager::cardCounts = [] { return kCounts; };
  }
  // Stores `text` as the run save and starts the game.
  SaveManager& LaunchWith(const std::string& text) {
    engine::Store().SetString(SaveManager::kRunKey, text);
    return Saves();
  }
  static std::string RunBackupKey() { return "GameSave_unreadable_" + std::to_string(kNow); }
};

// ',' as the decimal mark, as a German or French device would have it.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

void ExpectFullFixture(const GameSave& s) {
  EXPECT_EQ(s.ElitesSpawn, (std::vector<std::string>{"3#1#17", "13#2#0"}));
  EXPECT_EQ(s.Weapons, (std::vector<int32_t>{2, 2, 5}));
  EXPECT_EQ(s.Items, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(s.Effects, (std::vector<StatPair>{{"stat_max_hp", 14}, {"stat_armor", -2}, {"weapon_slot", 6}}));
  EXPECT_EQ(s.LockedShopItems, (std::vector<IntTriple>{{0, 5, 4}, {1, 3, 6}}));
  ASSERT_EQ(s.BagItems.size(), 1u);
  EXPECT_EQ(s.BagItems[0], (SaveDragItem{12, 20101, {12, 13}}));
  EXPECT_EQ(s.GameWave, 7);
  EXPECT_TRUE(s.IsMixRun);
  EXPECT_EQ(s.GameGold, 1234.75f);
  EXPECT_EQ(s.Wood, 0.1f);
  EXPECT_EQ(s.CurrentXp, 12.5f);
  EXPECT_EQ(s.GameCombatTime, 187.25f);
  EXPECT_EQ(s.CurrentOtherCharacterID, -1);
  EXPECT_EQ(s.EquipId, -1);
  EXPECT_EQ(s.StartingWeapon, 20101);
  EXPECT_EQ(s.UpgradesToProcess, (std::vector<int32_t>{10}));
  EXPECT_EQ(s.CurBagIndex, 2);
  EXPECT_TRUE(s.CurBagAD);
  EXPECT_EQ(s.WeaponLevels.size(), 48u);
}

TEST_F(GameSaveTest, RunFixtureLoadsAndWritesBackTheSameText) {
  const std::string text = Fixture("run_full.xml");
  SaveManager& saves = LaunchWith(text);
  ASSERT_NE(saves.GameSaveData, nullptr);
  ExpectFullFixture(*saves.GameSaveData);
  EXPECT_EQ(SaveManager::Serialize(*saves.GameSaveData), text);
}

TEST_F(GameSaveTest, FloatsReadAndWriteTheSameUnderACommaDecimalLocale) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string text = Fixture("run_full.xml");
  SaveManager& saves = LaunchWith(text);
  ASSERT_NE(saves.GameSaveData, nullptr);
  ExpectFullFixture(*saves.GameSaveData);
  saves.GameSaveData->CurrentXp = 0.3f;
  saves.SaveGameData(saves.GameSaveData);
  const std::string written = engine::Store().GetString(SaveManager::kRunKey);
  std::locale::global(previous);
  EXPECT_NE(written.find("<CurrentXp>0.3</CurrentXp>"), std::string::npos);
  EXPECT_NE(written.find("<GameGold>1234.75</GameGold>"), std::string::npos);
  engine::Result<GameSave> back = SaveManager::DeserializeGameSave(written);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->CurrentXp, 0.3f);
}

TEST_F(GameSaveTest, MissingMembersStartAsANewRecordAndShortArraysArePadded) {
  SaveManager& saves = LaunchWith(Fixture("run_missing_members.xml"));
  ASSERT_NE(saves.GameSaveData, nullptr);
  const GameSave& s = *saves.GameSaveData;
  EXPECT_EQ(s.GameWave, 4);
  EXPECT_EQ(s.Gold, 50);
  EXPECT_EQ(s.CurrentXp, 3.5f);
  EXPECT_EQ(s.UpgradeCards, std::vector<int32_t>(4, 0));
  EXPECT_EQ(s.HomeLevels, std::vector<int32_t>(6, 0));
  EXPECT_EQ(s.WeaponLevels, std::vector<int32_t>(48, 0));
  EXPECT_TRUE(s.Weapons.empty());

  Relaunch();
  SaveManager& again = LaunchWith(Fixture("run_short_arrays.xml"));
  ASSERT_NE(again.GameSaveData, nullptr);
  EXPECT_EQ(again.GameSaveData->UpgradeCards, std::vector<int32_t>(4, 0));
  EXPECT_EQ(again.GameSaveData->HomeLevels, (std::vector<int32_t>{2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(again.GameSaveData->WeaponLevels, std::vector<int32_t>(48, 0));
  EXPECT_EQ(again.GameSaveData->MinerLevels, std::vector<int32_t>(6, 0));
}

TEST_F(GameSaveTest, ADamagedRunSaveIsBackedUpAndNotOffered) {
  for (const char* name : {"run_truncated.xml", "run_comma_decimal.xml", "run_bad_difficulty.xml", "run_bad_weapon.xml",
                           "run_bad_elite.xml", "run_bad_kept_good.xml", "run_bad_shop_good.xml", "run_bad_bag_cell.xml",
                           "run_bad_upgrade_choice.xml"}) {
    SCOPED_TRACE(name);
    Relaunch();
    engine::SetStore(nullptr);
    const std::string broken = Fixture(name);
    const uint64_t errors = Errors();
    SaveManager& saves = LaunchWith(broken);
    EXPECT_EQ(saves.GameSaveData, nullptr);
    EXPECT_GT(Errors(), errors);
    EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
    EXPECT_EQ(engine::Store().GetString(RunBackupKey()), broken);
    // The profile is untouched by a damaged run.
    EXPECT_FALSE(saves.TakeProfileResetNotice());
  }
}

// The stored text of a run at wave 3 of difficulty 2 (20 waves), one weapon placed, with member
// `member` set to `value`; with an empty value the member is left out.
std::string RunText(const std::string& member = "", const std::string& value = "") {
  GameSave s;
  s.NumberofWaves = 20;
  s.GameWave = 3;
  s.DifficultyID = 2;
  s.RebirthNumber = 2;
  s.Gold = 40;
  s.GameGold = 25.5f;
  s.CurrentLevel = 4;
  s.CurrentXp = 12.f;
  s.CurrentOtherCharacterID = -1;
  s.EquipId = -1;
  s.StartingWeapon = -1;
  s.CurBagIndex = -1;
  s.Weapons = {1};
  s.BagItems = {{12, 20305, {12, 13}}};
  std::string text = SaveManager::Serialize(s);
  if (member.empty()) return text;
  const std::string open = "<" + member + ">", close = "</" + member + ">";
  const size_t from = text.find(open);
  EXPECT_NE(from, std::string::npos) << member;
  const size_t to = text.find(close, from) + close.size();
  text.replace(from, to - from, value.empty() ? std::string() : open + value + close);
  return text;
}

// Values no run reaches, as a damaged store or a hand edit leaves them: the save parses, and is
// set aside under its own key with one error line, and no resume is offered.
TEST_F(GameSaveTest, ARunSaveHoldingValuesNoRunReachesIsSetAside) {
  ASSERT_EQ(ClientStaticConfig::Instance().RebirthCount, 3);
  ASSERT_NE(LaunchWith(RunText()).GameSaveData, nullptr) << "the unspoiled run";
  struct Case {
    const char* member;
    const char* value;  // empty: the member is missing
    const char* why;    // in the log line
  };
  const Case cases[] = {
      {"GameWave", "2147483647", "GameWave = 2147483647"},
      {"GameWave", "-1", "GameWave = -1"},
      {"Gold", "-5", "Gold = -5"},
      {"Gold", "-2147483648", "Gold = -2147483648"},
      {"GameGold", "-1e9", "GameGold"},
      {"GameGold", "3e12", "GameGold"},
      {"CurrentXp", "NaN", "CurrentXp"},
      {"CurrentXp", "64", "CurrentXp = 64"},  // level 4 goes on to 5 at (5 + 3)² = 64
      {"CurrentLevel", "-7", "CurrentLevel = -7"},
      {"CurrentLevel", "2147483647", "CurrentLevel = 2147483647"},
      {"RebirthNumber", "-1", "RebirthNumber = -1"},
      {"FreeRefreshTime", "-3", "FreeRefreshTime = -3"},
      {"GameCombatTime", "inf", "GameCombatTime"},
      // A placed weapon without its card number, or without the cell it is anchored on.
      {"CardNumber", "", "CardNumber[0] = 0"},
      {"PlaceId", "", "PlaceId[0] = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value);
    Relaunch();
    engine::SetStore(nullptr);
    const std::string text = RunText(c.member, c.value);
    LogCapture log;
    const uint64_t errors = Errors();
    SaveManager& saves = LaunchWith(text);
    EXPECT_EQ(saves.GameSaveData, nullptr) << "offered for resume";
    EXPECT_EQ(Errors(), errors + 1) << "one line says it";
    EXPECT_TRUE(log.Contains(c.why));
    EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
    EXPECT_EQ(engine::Store().GetString(RunBackupKey()), text);
  }
}

// The store is read before the configuration arrives, and a remote one may give a run more revives
// than the built-in one: a run save's revives are not held to the configuration at load, only when
// the run is offered (CheckedGameSave), against the configuration applied by then. More than that
// is set aside under its own key with one line; nothing saved is lost.
TEST_F(GameSaveTest, ARunSavesRevivesAreCheckedAgainstTheConfigurationInForceWhenItIsOffered) {
  ASSERT_EQ(ClientStaticConfig::Instance().RebirthCount, 3);
  struct Case {
    const char* saved;
    int configured;  // RebirthCount when the run is offered
    bool kept;
  };
  const Case cases[] = {
      {"3", 3, true},           {"5", 5, true},  {"4", 6, true},
      {"4", 3, false},          {"6", 5, false}, {"2147483647", 3, false},
      {"2147483647", 2147483647, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("RebirthNumber = ") + c.saved + ", RebirthCount = " + std::to_string(c.configured));
    Relaunch();
    engine::SetStore(nullptr);
    ClientStaticConfig::SetInstance(ClientStaticConfig{});
    const std::string text = RunText("RebirthNumber", c.saved);
    LogCapture log;
    const uint64_t errors = Errors();
    SaveManager& saves = LaunchWith(text);
    ASSERT_NE(saves.GameSaveData, nullptr) << "set aside at load, before the configuration arrived";
    EXPECT_EQ(Errors(), errors);
    ClientStaticConfig config;
    config.RebirthCount = c.configured;
    ClientStaticConfig::SetInstance(config);
    const std::shared_ptr<GameSave> offered = saves.CheckedGameSave();
    EXPECT_EQ(offered != nullptr, c.kept);
    if (c.kept) {
      EXPECT_EQ(offered->RebirthNumber, std::stoi(c.saved));
      EXPECT_EQ(engine::Store().GetString(SaveManager::kRunKey), text);
    } else {
      EXPECT_EQ(Errors(), errors + 1) << "one line says it";
      EXPECT_TRUE(log.Contains("more than the " + std::to_string(c.configured) + " revives"));
      EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
      EXPECT_EQ(engine::Store().GetString(RunBackupKey()), text);
    }
  }
  ClientStaticConfig::SetInstance(ClientStaticConfig{});
}

// A wave is held to its difficulty's waves, an endless one to the endless bound; the edges of what
// a run holds pass: its last wave, every revive, the highest level of the curve with experience
// just short of the next.
TEST_F(GameSaveTest, TheValuesOfARunAreHeldToItsDifficultyAndTheLevelCurve) {
  const RunSaveValues::Limits limits{{20, 20, 20, 25, 30}, 3};
  GameSave s;
  s.DifficultyID = 2;
  s.GameWave = 19;
  s.RebirthNumber = 3;
  s.CurrentLevel = LevelCurve::kMaxLevel;
  s.CurrentXp = std::nextafter(static_cast<float>(LevelCurve::ExperienceFor(LevelCurve::kMaxLevel + 1)), 0.f);
  s.GameGold = 2147483520.f;  // the largest float below 2^31
  EXPECT_EQ(RunSaveValues::FindImpossible(s, limits), "");
  for (int32_t wave : {20, 50}) {
    GameSave past = s;
    past.GameWave = wave;
    EXPECT_NE(RunSaveValues::FindImpossible(past, limits).find("beyond the 20 waves of its difficulty"), std::string::npos)
        << wave;
  }
  s.IsEndLessRun = true;
  s.GameWave = RunSaveValues::kEndlessWaveLimit - 1;
  EXPECT_EQ(RunSaveValues::FindImpossible(s, limits), "");
  s.GameWave = RunSaveValues::kEndlessWaveLimit;
  EXPECT_NE(RunSaveValues::FindImpossible(s, limits), "");
  // Without the difficulty's waves a normal run is held to the same bound.
  s.IsEndLessRun = false;
  EXPECT_NE(RunSaveValues::FindImpossible(s, {}), "");
  s.GameWave = 40;
  EXPECT_EQ(RunSaveValues::FindImpossible(s, {}), "");
  // Past the level curve, and a level-curve step that would overflow on the way.
  EXPECT_EQ(LevelCurve::ExperienceFor(2147483647), 2147483647);
  EXPECT_EQ(LevelCurve::ExperienceFor(1), 16);
}

TEST_F(GameSaveTest, TheBackpacksLayoutHoldsTheBagFieldsAtLoad) {
  // The fixture offers bag template 2 and places a shape on cells 12 and 13.
  const std::string text = Fixture("run_full.xml");
  SaveManager::bagLayout = [] { return GameSave::BagLayout{3, 18}; };
  ASSERT_NE(LaunchWith(text).GameSaveData, nullptr);
  for (GameSave::BagLayout layout : {GameSave::BagLayout{2, 18}, GameSave::BagLayout{3, 12}}) {
    SCOPED_TRACE(layout.templates);
    Relaunch();
    engine::SetStore(nullptr);
    SaveManager::bagLayout = [layout] { return layout; };
    EXPECT_EQ(LaunchWith(text).GameSaveData, nullptr);
    EXPECT_EQ(engine::Store().GetString(RunBackupKey()), text);
  }
}

TEST_F(GameSaveTest, IndexesAreCheckedAgainstEveryCardArray) {
  GameSave s;
  s.CurrentOtherCharacterID = -1;
  EXPECT_EQ(s.FindDamage(kCounts), "");
  struct Case {
    const char* what;
    void (*spoil)(GameSave&);
  };
  const Case cases[] = {
      {"difficulty", [](GameSave& g) { g.DifficultyID = 5; }},
      {"character", [](GameSave& g) { g.CurrentCharacterID = -1; }},
      {"second character", [](GameSave& g) { g.CurrentOtherCharacterID = 4; }},
      {"weapon", [](GameSave& g) { g.Weapons = {0, 6}; }},
      {"item", [](GameSave& g) { g.Items = {4}; }},
      {"upgrade", [](GameSave& g) { g.LevelUpItems = {2}; }},
      {"box", [](GameSave& g) { g.BoxItems = {-1}; }},
      {"kept weapon", [](GameSave& g) { g.LockedShopItems = {{0, 6, 1}}; }},
      {"kept other card, read as a prop", [](GameSave& g) { g.LockedShopItems = {{2, 4, 1}}; }},
      {"elite", [](GameSave& g) { g.ElitesSpawn = {"3#1#x"}; }},
      {"elite with four parts", [](GameSave& g) { g.ElitesSpawn = {"3#1#2#4"}; }},
      {"negative wave", [](GameSave& g) { g.GameWave = -1; }},
      {"shop good", [](GameSave& g) { g.ShopItems = {20101, 20999}; }},
      {"shop good by ID, not card number", [](GameSave& g) { g.ShopItems = {2}; }},
      {"starting weapon", [](GameSave& g) { g.StartingWeapon = 3; }},
      {"placed shape's card", [](GameSave& g) { g.BagItems = {{12, 20999, {12}}}; }},
      {"placed shape's anchor", [](GameSave& g) { g.BagItems = {{0, 20101, {12}}}; }},
      {"placed shape's cell", [](GameSave& g) { g.BagItems = {{12, 20101, {12, -4}}}; }},
      {"unlocked cell", [](GameSave& g) { g.BagUnLocks = {3, 0}; }},
      {"bag offer", [](GameSave& g) { g.CurBagIndex = -2; }},
      {"choice of a pending level-up", [](GameSave& g) {
         g.UpgradesToProcess = {3};
         g.UpgradeCards = {0, 1, 2, 0};
       }},
      {"pending level", [](GameSave& g) { g.UpgradesToProcess = {0}; }},
  };
  for (const Case& c : cases) {
    GameSave spoiled = s;
    c.spoil(spoiled);
    EXPECT_NE(spoiled.FindDamage(kCounts), "") << c.what;
  }
  GameSave edges = s;
  edges.DifficultyID = 4;
  edges.CurrentOtherCharacterID = 3;
  edges.Weapons = {5};
  edges.LockedShopItems = {{0, 5, 1}, {1, 3, 1}};
  edges.ElitesSpawn = {"10#1#17", "-1#0#0"};
  edges.ShopItems = {20402, 20101};
  edges.StartingWeapon = -1;
  edges.BagItems = {{12, 20305, {12, 13, 400}}};  // no bag layout: any cell id from 1 up
  edges.BagUnLocks = {1};
  edges.CurBagIndex = 7;
  edges.UpgradeCards = {3, 9, -1, 0};  // read only while level-ups are pending
  EXPECT_EQ(edges.FindDamage(kCounts), "");
  edges.UpgradeCards = {1, 0, 1, 1};
  edges.UpgradesToProcess = {4, 5};
  EXPECT_EQ(edges.FindDamage(kCounts), "");

  // With the backpack's layout the bag index and the cells are held to it.
  GameSave::CardCounts withBag = kCounts;
  withBag.bag = GameSave::BagLayout{3, 36};
  GameSave fits = edges;
  fits.CurBagIndex = 2;
  fits.BagItems = {{30, 20305, {30, 36}}};
  fits.BagUnLocks = {1, 36};
  EXPECT_EQ(fits.FindDamage(withBag), "");
  fits.CurBagIndex = -1;
  EXPECT_EQ(fits.FindDamage(withBag), "");
  const Case bagCases[] = {
      {"bag template", [](GameSave& g) { g.CurBagIndex = 3; }},
      {"placed cell past the grid", [](GameSave& g) { g.BagItems = {{30, 20305, {30, 37}}}; }},
      {"anchor past the grid", [](GameSave& g) { g.BagItems = {{37, 20305, {36}}}; }},
      {"unlocked cell past the grid", [](GameSave& g) { g.BagUnLocks = {37}; }},
  };
  for (const Case& c : bagCases) {
    GameSave spoiled = fits;
    c.spoil(spoiled);
    EXPECT_NE(spoiled.FindDamage(withBag), "") << c.what;
  }
}

TEST_F(GameSaveTest, EliteEntriesReadAsThreeIntegers) {
  EliteSpawnEntry e;
  ASSERT_TRUE(EliteSpawnEntry::Parse("13#2#0", e));
  EXPECT_EQ(e.wave, 13);
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.number, 0);
  for (const char* bad : {"", "#", "1#2", "1##3", "1#2#", "a#1#2", "1#2#3#"}) EXPECT_FALSE(EliteSpawnEntry::Parse(bad, e)) << bad;
}

TEST_F(GameSaveTest, StoreOperations) {
  savetest::FaultyStore& store = UseFaultyStore();
  SaveManager& saves = Saves();
  EXPECT_EQ(saves.GameSaveData, nullptr);

  auto run = std::make_shared<GameSave>();
  run->CurrentOtherCharacterID = -1;
  run->EquipId = -1;
  run->GameWave = 3;
  ASSERT_TRUE(saves.SaveGameData(run));
  EXPECT_EQ(saves.GameSaveData, run);
  const std::string stored = store.GetString(SaveManager::kRunKey, "");
  EXPECT_NE(stored.find("<CurrentOtherCharacterID>-1</CurrentOtherCharacterID>"), std::string::npos);
  EXPECT_NE(stored.find("<EquipId>-1</EquipId>"), std::string::npos);

  // Null changes nothing.
  EXPECT_TRUE(saves.SaveGameData(nullptr));
  EXPECT_EQ(saves.GameSaveData, run);
  EXPECT_EQ(store.GetString(SaveManager::kRunKey, ""), stored);

  // A failed write is logged and the stored run stays the one before.
  store.failWritesOf.insert(SaveManager::kRunKey);
  run->GameWave = 4;
  const uint64_t errors = Errors();
  EXPECT_FALSE(saves.SaveGameData(run));
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(store.GetString(SaveManager::kRunKey, ""), stored);
  store.failWritesOf.clear();

  // The next launch offers the stored run.
  Relaunch();
  ASSERT_NE(Saves().GameSaveData, nullptr);
  EXPECT_EQ(Saves().GameSaveData->GameWave, 3);

  SaveManager::SaveGolds.Set(12.5f);
  Saves().DeleteGameData();
  EXPECT_EQ(Saves().GameSaveData, nullptr);
  EXPECT_FALSE(store.HasKey(SaveManager::kRunKey));
  EXPECT_EQ(SaveManager::SaveGolds.Get(), 0.f);
  // Without a run save the gold of the run is still cleared.
  SaveManager::SaveGolds.Set(3.f);
  Saves().DeleteGameData();
  EXPECT_EQ(SaveManager::SaveGolds.Get(), 0.f);
}

TEST_F(GameSaveTest, AnUnreadableRunSaveIsNotOfferedAndNotDropped) {
  savetest::FaultyStore& store = UseFaultyStore();
  store.inner.SetString(SaveManager::kRunKey, Fixture("run_full.xml"));
  store.unreadable.insert(SaveManager::kRunKey);
  EXPECT_EQ(Saves().GameSaveData, nullptr);
  EXPECT_TRUE(store.inner.HasKey(SaveManager::kRunKey));
  Relaunch();
  store.unreadable.clear();
  EXPECT_NE(Saves().GameSaveData, nullptr);
}

}  // namespace
