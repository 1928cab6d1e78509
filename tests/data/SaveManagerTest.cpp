/*
 * Checks how the save manager loads, stores and changes the player's profile, looking both at the
 * state in memory and at the text in the store. The first Saves() call of a launch loads the
 * profile, so a test puts its text or its fault into the store before that call, and uses Relaunch
 * to have the store read again. StoredProfile parses the stored text anew, which tells a change
 * that was saved from one that sits in memory alone. The clock is under the tests' control, so
 * backup keys and gift expiries can be compared exactly. Hooks, the store and the game database
 * are shared global state, so a test that sets a hook clears it again.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "data/GameData.h"
#include "data/SaveManager.h"
#include "engine/services/SqliteStore.h"
#include "engine/services/XmlArchive.h"
#include "tests/data/SaveTestSupport.h"

namespace {

using savetest::Fixture;
using savetest::SaveTest;

// The cards live until the process ends, and each has its own allocation, so a returned reference
// stays valid when the vector grows.
EquipCard& Card(int32_t number) {
  static std::vector<std::unique_ptr<EquipCard>> cards;
  cards.push_back(std::make_unique<EquipCard>());
  cards.back()->CardNumber = number;
  return *cards.back();
}

// Spells the backup key out by hand, so a change of its format fails here: a time of 100 gives
// save_unreadable_100.
std::string ProfileBackupKey(int64_t now) { return "save_unreadable_" + std::to_string(now); }

// A text that does not parse is reported without ending the test, because a fatal assertion cannot
// be used in a function that returns a value; the caller then goes on with a default record.
PlayerSave StoredProfile() {
  engine::Result<PlayerSave> stored = SaveManager::Deserialize(engine::Store().GetString(SaveManager::kProfileKey));
  EXPECT_TRUE(stored.ok()) << stored.error();
  return stored.ok() ? stored.value() : PlayerSave{};
}

TEST_F(SaveTest, FirstStartStoresANewProfile) {
  SaveManager& saves = Saves();
  const PlayerSave stored = StoredProfile();
  // The same checks run on the state in memory and on the stored copy, so a start value set after
  // the first write would show up.
  for (const PlayerSave* p : {static_cast<const PlayerSave*>(&saves.state), &stored}) {
    EXPECT_EQ(p->WeaponLocks, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p->SpeedLocks, (std::vector<int32_t>{1, 0, 0}));
    // 12 weapons by 4 columns, indexed as column + 4 * weapon.
    EXPECT_EQ(p->WeaponLevels.size(), 48u);
    EXPECT_EQ(p->PassLevel, 1);
    EXPECT_TRUE(p->ShowFrameRate);
    EXPECT_FALSE(p->ShowPing);
  }
  EXPECT_EQ(saves.StrengthCD, SaveManager::kStrengthCountdown) << "0 stamina: the regeneration runs";
  EXPECT_EQ(saves.GameSaveData, nullptr);
  EXPECT_FALSE(saves.TakeProfileResetNotice());
}

TEST_F(SaveTest, ProfileFixtureLoadsAndWritesBackTheSameText) {
  const std::string text = Fixture("profile_full.xml");
  engine::Store().SetString(SaveManager::kProfileKey, text);
  std::vector<int32_t> initialised;
  // Set before the first Saves(), since the pieces are rebuilt during that load. It captures a
  // local by reference, so it is cleared right after.
  EquipData::initEffectHook = [&](EquipData& piece) { initialised.push_back(piece.Id); };
  const PlayerSave& p = Saves().state;
  EquipData::initEffectHook = nullptr;

  EXPECT_EQ(p.GoldsNumber, 123456);
  EXPECT_EQ(p.DiamondNumber, 1450);
  EXPECT_EQ(p.StrengthNumber, 27);
  EXPECT_EQ(p.PassLevel, 12);
  EXPECT_TRUE(p.HighPassIsUnlock);
  EXPECT_TRUE(p.ShowPing);
  EXPECT_FALSE(p.ShowFrameRate);
  EXPECT_EQ(p.LanguageCode, "zh-CN");
  EXPECT_EQ(p.WeaponLocks, (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  ASSERT_EQ(p.passDataValues.size(), 3u);
  EXPECT_EQ(p.passDataValues[1], (PassDataValue{"stat_luck", -2}));
  ASSERT_EQ(p.EquipDatas.size(), 2u);
  EXPECT_EQ(p.EquipDatas[1]->Level, 7);
  EXPECT_EQ(p.EquipDatas[1]->ExtraEffects, (std::vector<StatPair>{{"stat_dodge", 3}, {"stat_luck", 25}}));
  ASSERT_EQ(p.TempEquipDatas.size(), 1u);
  EXPECT_EQ(p.GiftDatas[0], (GiftData{7, 1700003600, 60}));
  EXPECT_EQ(p.WeaponDebries[0], (WeaponDebris{"Axe", 3}));
  // Owned pieces, then the run's pieces, each rebuilt once after loading.
  EXPECT_EQ(initialised, (std::vector<int32_t>{1, 4, 5}));

  // The text must match to the byte, so a change in member order, spacing or number format breaks
  // this even if the values survive.
  EXPECT_EQ(SaveManager::Serialize(p), text);
  ASSERT_TRUE(Saves().Save());
  EXPECT_EQ(engine::Store().GetString(SaveManager::kProfileKey), text) << "a save writes the text it was read from";
  EXPECT_FALSE(Saves().TakeProfileResetNotice());
}

// Each save writes into the room of the last one's text, and stores what a text made afresh holds:
// the shared pieces (a null one left out), a profile grown past the room, one shrunk, one saved
// with its keys.
TEST_F(SaveTest, ASaveWritesIntoTheLastSavesRoomTheTextAFreshOneWrites) {
  engine::Store().SetString(SaveManager::kProfileKey, Fixture("profile_full.xml"));
  SaveManager& saves = Saves();
  PlayerSave& p = saves.state;
  // The cases run in order on one profile and build on each other: the null piece put in by the
  // third is still there in the later ones.
  const struct {
    const char* what;
    std::function<void()> change;
    bool withKeys;
  } cases[] = {
      {"as loaded", [] {}, false},
      {"a point of stamina more", [&] { ++p.StrengthNumber; }, false},
      {"a null piece among the shared ones", [&] { p.EquipDatas.insert(p.EquipDatas.begin() + 1, nullptr); }, false},
      {"many more fragments", [&] { p.WeaponDebries.assign(300, WeaponDebris{"Axe & <Bow>", 9}); }, false},
      {"the fragments gone", [&] { p.WeaponDebries.clear(); }, false},
      {"saved with a key", [&] { p.GoldsNumber = 7; }, true},
  };
  for (const auto& c : cases) {
    c.change();
    // SaveWith stores the profile together with the keys the callback puts in the batch; the
    // stored text must be the same as from a plain Save.
    const bool saved = c.withKeys ? saves.SaveWith([](engine::KeyValueStore::Batch& b) { b.SetInt("Mark", 1); })
                                  : saves.Save();
    ASSERT_TRUE(saved) << c.what;
    const std::string fresh = SaveManager::Serialize(p);
    EXPECT_EQ(saves.profileText(), fresh) << c.what;
    EXPECT_EQ(engine::Store().GetString(SaveManager::kProfileKey), fresh) << c.what;
  }
  EXPECT_EQ(engine::Store().GetInt("Mark", 0), 1);
  EXPECT_EQ(StoredProfile().EquipDatas.size(), 2u) << "the null piece is not stored";

  // Stamina goes from 28 to 29, so the text keeps its length and must fit the buffer at the same
  // address. A different address would mean that the save allocated again.
  const char* room = saves.profileText().data();
  ++p.StrengthNumber;
  ASSERT_TRUE(saves.Save());
  EXPECT_EQ(saves.profileText().data(), room) << "a save of the same size takes the last one's room";
  EXPECT_EQ(StoredProfile().StrengthNumber, p.StrengthNumber);
}

TEST_F(SaveTest, MissingMembersKeepNewRecordValuesAndShortArraysArePadded) {
  engine::Store().SetString(SaveManager::kProfileKey, Fixture("profile_missing_members.xml"));
  // A copy, because Relaunch below drops the manager that owns the state.
  PlayerSave p = Saves().state;
  EXPECT_EQ(p.GoldsNumber, 500);
  EXPECT_EQ(p.StrengthNumber, 12);
  EXPECT_EQ(p.PassLevel, 1);
  EXPECT_TRUE(p.ShowFrameRate);
  EXPECT_EQ(p.WeaponLocks.size(), 12u);  // a missing array is the new record's (before Init)
  // The unlock of the first weapon belongs to a first start. A loaded profile without the array
  // gets the bare record's zeros, so entry 0 is not 1 here.
  EXPECT_EQ(p.WeaponLocks[0], 0);

  Relaunch();
  engine::Store().SetString(SaveManager::kProfileKey, Fixture("profile_short_arrays.xml"));
  p = Saves().state;
  // The stored entries keep their places and zeros fill the end up to the full 12.
  EXPECT_EQ(p.WeaponLocks, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p.HomeLevels, std::vector<int32_t>(6, 0));
  ASSERT_EQ(p.WeaponLevels.size(), 48u);
  EXPECT_EQ(p.WeaponLevels[0], 4);
  EXPECT_EQ(p.SpeedLocks, (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(p.GoldsNumber, 77);
  // The tower code indexes the last weapon's last column and the last speed.
  Saves().AddWeaponLevel(3, GameData::WeaponsList[11]);
  Saves().SetSpeedUnLock(2);
  // Column 3 of weapon 11 is index 3 + 4 * 11 = 47, the last of 48; without the padding this write
  // would fall outside a short array.
  EXPECT_EQ(StoredProfile().WeaponLevels[47], 1);
  EXPECT_EQ(StoredProfile().SpeedLocks[2], 1);
}

TEST_F(SaveTest, UnparsableProfileIsKeptAsideAndANewOneStarts) {
  for (const char* name : {"profile_truncated.xml", "profile_bad_number.xml", "profile_bad_bool.xml", "profile_wrong_root.xml"}) {
    SCOPED_TRACE(name);
    Relaunch();
    // Each round needs a store without the last round's backup. The clock stands still, so a
    // backup left behind would push the next one to the key ending in _2.
    engine::SetStore(nullptr);
    const std::string broken = Fixture(name);
    engine::Store().SetString(SaveManager::kProfileKey, broken);
    const uint64_t errors = Errors();

    SaveManager& saves = Saves();
    EXPECT_GT(Errors(), errors);
    EXPECT_EQ(saves.state.GoldsNumber, 0);
    EXPECT_EQ(saves.state.WeaponLocks[0], 1);
    // The broken text is whole under its backup key, and the new profile is what "save" holds.
    EXPECT_EQ(engine::Store().GetString(ProfileBackupKey(kNow)), broken);
    EXPECT_EQ(StoredProfile().WeaponLocks[0], 1);
    // A later save must write the new profile's key and leave the backup alone.
    EXPECT_TRUE(saves.Save());
    EXPECT_EQ(engine::Store().GetString(ProfileBackupKey(kNow)), broken);
  }
}

TEST_F(SaveTest, TheLobbyIsToldOnceEvenAfterARestart) {
  // The letter x is no number, so the load fails and the profile is replaced.
  engine::Store().SetString(SaveManager::kProfileKey, "<PlayerSave><GoldsNumber>x</GoldsNumber></PlayerSave>");
  Saves();
  Relaunch();  // the game closes before the lobby showed anything
  // The notice outlives the manager that raised it, so it is kept in the store. Taking it clears
  // it there as well, which the second Relaunch shows.
  EXPECT_TRUE(Saves().TakeProfileResetNotice());
  EXPECT_FALSE(Saves().TakeProfileResetNotice());
  Relaunch();
  EXPECT_FALSE(Saves().TakeProfileResetNotice());
}

// Both losses fall in the same second and ask for the same key. The first text keeps it and the
// second goes under the key with _2, so neither is lost.
TEST_F(SaveTest, ASecondBrokenProfileDoesNotReplaceTheFirstBackup) {
  engine::Store().SetString(SaveManager::kProfileKey, "first broken");
  Saves();
  Relaunch();
  engine::Store().SetString(SaveManager::kProfileKey, "second broken");
  Saves();
  EXPECT_EQ(engine::Store().GetString(ProfileBackupKey(kNow)), "first broken");
  EXPECT_EQ(engine::Store().GetString(ProfileBackupKey(kNow) + "_2"), "second broken");
}

// A read that fails must not be taken for a missing profile: a new one written at that point would
// replace a good save.
TEST_F(SaveTest, AnUnreadableStoreNeverTurnsIntoANewProfile) {
  savetest::FaultyStore& store = UseFaultyStore();
  const std::string stored = Fixture("profile_full.xml");
  // Writing through inner goes past the faults, so the test can set up and inspect what the store
  // really holds.
  store.inner.SetString(SaveManager::kProfileKey, stored);
  store.unreadable.insert(SaveManager::kProfileKey);

  SaveManager& saves = Saves();
  EXPECT_TRUE(saves.profileWritesHeld());
  EXPECT_EQ(saves.state.GoldsNumber, 0);
  EXPECT_FALSE(saves.Save());
  // Creating a piece normally saves the profile. While writes are held, this path must leave the
  // stored text alone too, not just a direct Save.
  saves.CreateEquip(Card(2001));
  EXPECT_EQ(store.inner.GetString(SaveManager::kProfileKey), stored);
  EXPECT_TRUE(saves.TakeProfileResetNotice());

  // Readable again at the next launch: the old profile is all there.
  Relaunch();
  // Cleared after Relaunch and before the next Saves(), which is the call that loads the profile.
  store.unreadable.clear();
  EXPECT_EQ(Saves().state.GoldsNumber, 123456);
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndKeepsThePreviousSave) {
  savetest::FaultyStore& store = UseFaultyStore();
  SaveManager& saves = Saves();
  saves.state.GoldsNumber = 10;
  ASSERT_TRUE(saves.Save());

  // The fault covers the profile's key alone and starts after 10 was stored, so the earlier value
  // is there to fall back on.
  store.failWritesOf.insert(SaveManager::kProfileKey);
  saves.state.GoldsNumber = 20;
  const uint64_t errors = Errors();
  EXPECT_FALSE(saves.Save());
  EXPECT_GT(Errors(), errors);
  EXPECT_EQ(StoredProfile().GoldsNumber, 10);

  // A failed write does not hold later ones: the same manager saves 20 as soon as the store
  // accepts it, without a relaunch.
  store.failWritesOf.clear();
  EXPECT_TRUE(saves.Save());
  EXPECT_EQ(StoredProfile().GoldsNumber, 20);
}

TEST_F(SaveTest, ABackupThatCannotBeWrittenLeavesTheBrokenTextInPlace) {
  savetest::FaultyStore& store = UseFaultyStore();
  store.inner.SetString(SaveManager::kProfileKey, "not a profile");
  // The backup is the step that fails, while the profile's own key could still be written. Writing
  // a new profile there would destroy the one copy of the old text.
  store.failWritesOf.insert(ProfileBackupKey(kNow));
  SaveManager& saves = Saves();
  EXPECT_TRUE(saves.profileWritesHeld());
  // The result is left unchecked; what counts is that the stored text is the same afterwards.
  saves.Save();
  EXPECT_EQ(store.inner.GetString(SaveManager::kProfileKey), "not a profile");
}

// A process that saves in a loop and is killed at any moment leaves a whole profile behind.
TEST_F(SaveTest, AProfileSurvivesAKilledProcess) {
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // store.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("saves-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "store.db").string();

  // The rounds share one file, and each child goes on from the profile the last one left. The kill
  // comes about 20, 57 and 94 ms after the first save, to hit different moments of the loop.
  for (int round = 0; round < 3; ++round) {
    // The child sends one byte through this pipe after its first good save, so the kill cannot
    // come before there is a profile to find.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      auto store = engine::OpenSqliteStore(path);
      // _exit ends the child without running the test program's exit handlers, which belong to the
      // parent. The codes 2 and 3 show up in the status printed below.
      if (!store) ::_exit(2);
      engine::SetStore(std::move(store));
      SaveManager& saves = *SaveManager::Instance();
      // Gold, diamonds and the fragment count all come from i, so a profile mixed from two saves
      // gives itself away: 83 gold must go with 83 diamonds and 83 % 40 = 3 entries.
      for (int32_t i = saves.state.GoldsNumber + 1;; ++i) {
        saves.state.GoldsNumber = i;
        saves.state.DiamondNumber = i;
        saves.state.WeaponDebries.assign(static_cast<size_t>(i % 40), WeaponDebris{"Axe", i});
        if (saves.Save() && ready[1] >= 0) {
          const char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
          ::close(ready[1]);
          // Marks the pipe as used, so later saves skip the signal and the loop runs on until the
          // kill.
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early makes read return 0 here
    // and the test fails without hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never saved";
    ::close(ready[0]);
    ::usleep(20'000 + 37'000 * round);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that left through _exit would make the checks below meaningless, so the end by
    // SIGKILL is confirmed first.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own: " << status;

    // Drops the manager held in this process, so that the next Saves() loads from the file the
    // child wrote.
    Relaunch();
    auto store = engine::OpenSqliteStore(path);
    ASSERT_TRUE(store);
    engine::SetStore(std::move(store));
    const PlayerSave& p = Saves().state;
    EXPECT_GT(p.GoldsNumber, 0);
    EXPECT_EQ(p.DiamondNumber, p.GoldsNumber);
    EXPECT_EQ(p.WeaponDebries.size(), static_cast<size_t>(p.GoldsNumber % 40));
    EXPECT_FALSE(Saves().TakeProfileResetNotice());
    Relaunch();
    // Lets go of the store before the next fork, since an open SQLite connection must not be
    // carried over into a child process.
    engine::SetStore(nullptr);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SaveTest, EquipmentPiecesTakeIdsFromTheCounterAndStayShared) {
  SaveManager& saves = Saves();
  std::vector<int32_t> rolled;
  EquipData::createEffectHook = [&](EquipData& piece) { rolled.push_back(piece.Id); };
  // A dropped piece joins the run's list alone, while a created one goes into both lists. That
  // gives two run pieces here and, with the 64 added below, 65 owned ones.
  auto dropped = saves.DropEquip(Card(3001));
  auto owned = saves.CreateEquip(Card(2001));
  EquipData::createEffectHook = nullptr;

  EXPECT_EQ(dropped->Id, 1);
  EXPECT_EQ(owned->Id, 2);
  // The counter holds the next free id, so after handing out 1 and 2 it stands at 3.
  EXPECT_EQ(SaveManager::EquipId.Get(), 3);
  EXPECT_EQ(rolled, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(dropped->IsEquip);
  EXPECT_EQ(saves.state.TempEquipDatas.size(), 2u);
  EXPECT_EQ(saves.GetEquipData(1), dropped);
  EXPECT_EQ(saves.GetEquipData(2), owned);
  EXPECT_EQ(saves.GetEquipData(99), nullptr);
  // A run keeps its pieces while the profile's lists grow.
  for (int i = 0; i < 64; ++i) saves.AddDropEquip(std::make_shared<EquipData>());
  // Changed through the pointer taken before the list grew. The lookup sees the new level, so both
  // refer to the same object and not to a copy.
  owned->Level = 4;
  EXPECT_EQ(saves.GetEquipData(2)->Level, 4);
  EXPECT_EQ(StoredProfile().EquipDatas.size(), 65u);

  // The worn piece is stored by id under a plain key made of the character's number and the slot's
  // name; a slot with no such key gives null.
  SaveManager::SetEquipWeaponId(1001, EquipType::Weapon, 2);
  EXPECT_EQ(engine::Store().GetInt("EquipWeaponId_1001_Weapon", 0), 2);
  EXPECT_EQ(saves.GetEquipData(1001, EquipType::Weapon), owned);
  EXPECT_EQ(saves.GetEquipData(1001, EquipType::Ring), nullptr);

  // Lookup by id covers the owned and the run's list. The removal touches the owned list alone, so
  // piece 2 is gone only after the run's list is cleared.
  saves.RemoveEquipData(2);
  EXPECT_EQ(saves.state.EquipDatas.size(), 64u);
  EXPECT_EQ(saves.GetEquipData(2), owned);  // still among the run's pieces
  saves.ClearTempEquipDatas();
  EXPECT_EQ(saves.GetEquipData(1), nullptr);
  EXPECT_EQ(saves.GetEquipData(2), nullptr);
}

// A small database: two tier-1 weapons, one tier-4 weapon, a ring, two characters.
class SaveWithDatabase : public SaveTest {
 protected:
  // The base comes first, since it prepares the state this database is added to. The database
  // holds raw pointers into this fixture's members.
  void SetUp() override {
    SaveTest::SetUp();
    auto db = std::make_shared<GameData>();
    for (auto [number, tier] : {std::pair{20001, 1}, {20002, 1}, {20401, 4}}) {
      // Each card has its own allocation, so the pointers handed to the database stay good while
      // the vector grows.
      auto& w = weapons.emplace_back(std::make_unique<WeaponCard>());
      w->CardNumber = number;
      w->EquipLevel = tier;
      w->ItemName = "Weapon" + std::to_string(number);
      db->AllWeapon.push_back(w.get());
    }
    ring.CardNumber = 30001;
    ring.EquipType = EquipType::Ring;
    ring.EquipLevel = 2;
    db->AllEquips.push_back(&ring);
    knight.ItemName = "Knight";
    knight.CardNumber = 1001;
    // The knight is open from the start and the rogue is not. Their first weapons are crossed,
    // 20002 and 20001, so taking the database's first weapon for the knight would be noticed.
    knight.DefaultLockState = true;
    knight.FirstWeapons = {weapons[1].get()};
    rogue.ItemName = "Rogue";
    rogue.CardNumber = 1002;
    rogue.FirstWeapons = {weapons[0].get()};
    db->AllCharacter = {&knight, &rogue};
    GameData::SetInstance(db);
  }
  void TearDown() override {
    // Unset here, before the cards that the database points to are destroyed with the fixture.
    GameData::SetInstance(nullptr);
    SaveTest::TearDown();
  }
  std::vector<std::unique_ptr<WeaponCard>> weapons;
  EquipCard ring;
  CharacterCard knight, rogue;
};

TEST_F(SaveWithDatabase, NewPlayersGetTheFirstWeaponOfEveryOpenCharacter) {
  SaveManager& saves = Saves();
  saves.InitEquipData();
  ASSERT_EQ(saves.state.EquipDatas.size(), 1u);  // the rogue is locked
  const auto& piece = *saves.state.EquipDatas[0];
  EXPECT_EQ(piece.CardNumber, 20002);
  EXPECT_TRUE(piece.IsEquip);
  // A piece handed out as worn is also entered as the character's weapon, so its flag and the
  // stored id have to agree.
  EXPECT_EQ(SaveManager::GetEquipWeaponId(1001, EquipType::Weapon), piece.Id);
  EXPECT_EQ(StoredProfile().EquipDatas.size(), 1u);

  // A role gift unlocks the one locked character and hands out its piece.
  const GiftConfig role{4, GiftType::Role, 0, "Role", "", 100, {}, 1};
  // With the knight open, the rogue is the one candidate, so the outcome is certain whichever way
  // the character is picked.
  saves.AddGiftGoods(role, 0);
  EXPECT_EQ(SaveManager::GetLockState("Rogue"), 1);
  ASSERT_EQ(saves.state.EquipDatas.size(), 2u);
  EXPECT_EQ(saves.state.EquipDatas[1]->CardNumber, 20001);
  saves.AddGiftGoods(role, 0);  // nobody left to unlock
  EXPECT_EQ(saves.state.EquipDatas.size(), 2u);
}

TEST_F(SaveWithDatabase, RolledPiecesAndTheTenthShopPurchase) {
  SaveManager& saves = Saves();
  // These weights keep the first nine purchases away from tier 4, so the tenth gets 20401 because
  // of the count and not by luck.
  const std::vector<float> neverTier4{1.f, 1.f, 1.f};
  for (int i = 1; i <= 9; ++i) {
    auto piece = saves.CreateEquipData(false, true, neverTier4, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->CardNumber, 20401);
    EXPECT_EQ(SaveManager::ShopTimes.Get(), i);
  }
  auto tenth = saves.CreateEquipData(false, true, neverTier4, 0);
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ(tenth->CardNumber, 20401);
  // The guaranteed piece starts the count again from 0.
  EXPECT_EQ(SaveManager::ShopTimes.Get(), 0);
  EXPECT_EQ(saves.state.EquipDatas.size(), 10u);

  // Here the tier is asked for directly with 4. A run drop neither joins the owned pieces nor
  // counts as a purchase.
  auto drop = saves.CreateEquipData(true, false, neverTier4, 4);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->CardNumber, 20401);
  EXPECT_EQ(saves.state.EquipDatas.size(), 10u);  // a run drop is not owned yet
  EXPECT_EQ(SaveManager::ShopTimes.Get(), 0);
  EXPECT_EQ(saves.CreateEquipData(true, false, neverTier4, 3), nullptr);  // no tier-3 weapon
  // Two weights are too few: the call gives null, and the purchase count does not move.
  EXPECT_EQ(saves.CreateEquipData(true, true, {1.f, 1.f}, 0), nullptr);
  EXPECT_EQ(SaveManager::ShopTimes.Get(), 0);
}

TEST_F(SaveWithDatabase, UnwornPiecesOfASlotBestFirst) {
  SaveManager& saves = Saves();
  auto add = [&](int32_t card, int32_t level, bool worn) {
    auto piece = std::make_shared<EquipData>();
    piece->CardNumber = card;
    piece->Level = level;
    piece->IsEquip = worn;
    // Ids follow the order of adding, from 1, so the expected list below can be read against the
    // add calls.
    piece->Id = static_cast<int32_t>(saves.state.EquipDatas.size()) + 1;
    saves.state.EquipDatas.push_back(piece);
  };
  add(20001, 3, false);
  add(20401, 1, false);
  add(20002, 5, false);
  add(20002, 9, true);
  add(30001, 2, false);
  add(99999, 2, false);  // no card of that number
  std::vector<int32_t> ids;
  for (const auto& piece : saves.GetAllNoEquipData(EquipType::Weapon)) ids.push_back(piece->Id);
  // Tier goes before level: piece 2 is tier 4 at level 1 and leads, then the tier-1 pieces 3 and 1
  // at levels 5 and 3. Piece 4 is worn, 5 is a ring and 6 has no card, so they are left out.
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1}));
  ASSERT_EQ(saves.GetAllNoEquipData(EquipType::Ring).size(), 1u);
  EXPECT_TRUE(saves.GetAllNoEquipData(EquipType::Head).empty());
}

TEST_F(SaveTest, GiftOffersOfOneNameAreHeldOnce) {
  ClientStaticConfig config;
  // Gifts 1 and 2 differ in id but share a name, and the name decides whether an offer is already
  // held. The last number is the offer's length in hours.
  config.Gifts = {{1, GiftType::Goods, 0, "Weekend", "", 50, {1, 100}, 2},
                  {2, GiftType::Goods, 0, "Weekend", "", 50, {2, 10}, 1},
                  {3, GiftType::NotLevel, 0, "Other", "", 50, {3, 100}, 5}};
  ClientStaticConfig::SetInstance(config);
  SaveManager& saves = Saves();

  saves.AddGiftData(*SaveManager::GetGiftConfig(1), 60);
  ASSERT_EQ(saves.state.GiftDatas.size(), 1u);
  EXPECT_EQ(saves.state.GiftDatas[0], (GiftData{1, kNow + 2 * 3600, 60}));
  // Refused while gift 1 holds the name; gift 3 is then taken, which makes two.
  saves.AddGiftData(*SaveManager::GetGiftConfig(2), 30);
  saves.AddGiftData(*SaveManager::GetGiftConfig(3), 30);
  EXPECT_EQ(saves.state.GiftDatas.size(), 2u);
  // Takes an id but compares names: gift 2 itself is not held, yet the answer is true because of
  // gift 1.
  EXPECT_TRUE(saves.GiftContainsName(2));

  now = kNow + 2 * 3600;  // the first offer lapses at its expiry second
  // The lapsed gift 1 is removed before the names are compared, so gift 2 is now accepted and goes
  // to the end, behind gift 3.
  saves.AddGiftData(*SaveManager::GetGiftConfig(2), 30);
  ASSERT_EQ(saves.state.GiftDatas.size(), 2u);
  EXPECT_EQ(saves.state.GiftDatas[1].Id, 2);
  EXPECT_EQ(StoredProfile().GiftDatas, saves.state.GiftDatas);
  EXPECT_EQ(SaveManager::GetGiftConfig(9), nullptr);
}

TEST_F(SaveTest, GiftGoodsAndGoldMultipliers) {
  SaveManager& saves = Saves();
  // The goods are pairs of kind and amount: 1, 500 is gold and 2, 30 is diamonds. The pair 7, 9
  // adds to neither.
  const GiftConfig goods{1, GiftType::Goods, 0, "G", "", 100, {1, 500, 2, 30, 7, 9}, 1};
  saves.AddGiftGoods(goods, 0);
  EXPECT_EQ(saves.state.GoldsNumber, 500);
  EXPECT_EQ(saves.state.DiamondNumber, 30);

  // Weights that every draw from 0 to 99 reaches at the first pair.
  const GiftConfig always3{2, GiftType::NotLevel, 0, "N", "", 100, {3, 100, 5, 100}, 1};
  // For this gift type the pairs are multiplier and weight. A weight of 100 covers the whole draw,
  // so the answer is 3 and never the 5 behind it.
  EXPECT_EQ(SaveManager::GetGiftEquip(always3), 3);
  saves.AddGiftGoods(always3, 40);
  // The gold passed in is multiplied: 40 * 3 = 120 on top of the 500.
  EXPECT_EQ(saves.state.GoldsNumber, 500 + 120);
  // A gift without pairs multiplies by 1, which leaves the gold as it is.
  EXPECT_EQ(SaveManager::GetGiftEquip(GiftConfig{}), 1);
  EXPECT_EQ(StoredProfile().GoldsNumber, 620);
}

TEST_F(SaveTest, WeaponFragmentsNeverGoNegative) {
  SaveManager& saves = Saves();
  struct Step { int32_t delta; bool ok; int32_t count; };
  // The steps build on each other. Taking 5 from 3 is refused whole and leaves 3, with no partial
  // withdrawal down to 0.
  const Step steps[] = {{-1, false, 0}, {0, true, 0}, {3, true, 3}, {-5, false, 3}, {-3, true, 0}, {2, true, 2}};
  for (const Step& s : steps) {
    EXPECT_EQ(saves.AddWeaponDebrisByName("Axe", s.delta), s.ok) << s.delta;
    EXPECT_EQ(saves.GetWeaponDebrisCountByName("Axe"), s.count) << s.delta;
  }
  // Going down to 0 and up again must not leave a second entry for the same name.
  EXPECT_EQ(saves.state.WeaponDebries.size(), 1u);
  EXPECT_EQ(saves.GetWeaponDebrisCountByName("Sword"), 0);
}

TEST_F(SaveTest, PerCardKeysKeepTheBestResults) {
  SaveManager::UpdateEndLessMaxLevel("Knight", 15, 2);
  struct Case { int32_t level, difficulty, keptLevel, keptDifficulty; };
  // Difficulty goes before level: level 30 on difficulty 1 does not replace 16 on 2, while level 1
  // on difficulty 3 does. At equal difficulty the higher level wins.
  const Case cases[] = {{12, 2, 15, 2}, {16, 2, 16, 2}, {30, 1, 16, 2}, {1, 3, 1, 3}};
  for (const Case& c : cases) {
    SaveManager::UpdateEndLessMaxLevel("Knight", c.level, c.difficulty);
    EXPECT_EQ(engine::Store().GetInt("Knight_EndLessLevel", -1), c.keptLevel);
    EXPECT_EQ(engine::Store().GetInt("Knight_EndLessDiff", -1), c.keptDifficulty);
  }
  // A first result of 0 has to count as better than no result. The fallback of -9 in the read
  // tells a stored 0 from a missing key.
  SaveManager::UpdateCharacterMaxLevel("Knight", 0);
  EXPECT_EQ(engine::Store().GetInt("Knight_Level", -9), 0);  // stored default is -1
  SaveManager::UpdateCharacterMaxLevel("Knight", -5);
  EXPECT_EQ(engine::Store().GetInt("Knight_Level", -9), 0);
  SaveManager::UpdateLockState("Knight", 1);
  EXPECT_EQ(SaveManager::GetLockState("Knight"), 1);
  EXPECT_EQ(SaveManager::GetLockState("Rogue"), 0);
  SaveManager::SaveCardLevelUp("Axe", 3);
  EXPECT_EQ(engine::Store().GetInt("Axe_LevelUp", 0), 3);
  EXPECT_FALSE(SaveManager::GetNewTaskBoxState(2));
  SaveManager::SetNewTaskBoxState(2);
  EXPECT_TRUE(SaveManager::GetNewTaskBoxState(2));
}

TEST_F(SaveTest, PlainKeysReadTheirDefaultsAndDailyKeysReset) {
  EXPECT_EQ(SaveManager::EquipId.Get(), 1);
  EXPECT_EQ(SaveManager::GameSpeed.Get(), 1.f);
  EXPECT_EQ(SaveManager::FreeTime.Get(), 0);
  // 2^40 does not fit in 32 bits, so the value is stored as decimal text and must come back whole.
  SaveManager::RegisterTime.Set(int64_t{1} << 40);
  EXPECT_EQ(engine::Store().GetString("RegisterTime"), "1099511627776");
  EXPECT_EQ(SaveManager::RegisterTime.Get(), int64_t{1} << 40);
  // Text that is no number reads as the default, without an error for the caller to handle.
  engine::Store().SetString("GameExitTime", "soon");
  EXPECT_EQ(SaveManager::GameExitTime.Get(), 0);
  SaveManager::TeachProp.Set(true);
  EXPECT_EQ(engine::Store().GetInt("TeachProp", 0), 1);

  SaveManager::Day_PassGame.Set(3);
  SaveManager::Day_FailGameTimes.Set(2);
  SaveManager::MaxWave.Set(9);
  // Resets the keys of the day; MaxWave is a lasting record and has to keep its 9.
  SaveManager::ClearDayData();
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 0);
  EXPECT_EQ(SaveManager::Day_FailGameTimes.Get(), 0);
  EXPECT_EQ(SaveManager::MaxWave.Get(), 9);
}

TEST_F(SaveTest, TowerLevelsOutsideTheirArraysChangeNothing) {
  SaveManager& saves = Saves();
  // Read after Saves(), because that call writes the new profile; the comparison below then shows
  // that none of the refused calls changed the stored text.
  const std::string before = engine::Store().GetString(SaveManager::kProfileKey);
  // The arguments lie just outside their arrays: 6 for six levels, -1, and 3 for three speeds.
  saves.AddMinerLevel(6);
  saves.AddHomeLevel(-1);
  saves.SetSpeedUnLock(3);
  // Column 4 of weapon 11 would be index 4 + 4 * 11 = 48, one past the end.
  saves.AddWeaponLevel(4, GameData::WeaponsList[11]);
  saves.AddWeaponLevel(-1, GameData::WeaponsList[0]);
  // A number that is no tower weapon used to land on the first tower weapon.
  saves.SetWeaponUnLock(424242);
  saves.AddWeaponLevel(0, 424242);
  EXPECT_EQ(engine::Store().GetString(SaveManager::kProfileKey), before);
  // The last valid index is accepted, so the bounds check does not cut off too early.
  saves.AddMinerLevel(5);
  saves.SetWeaponUnLock(GameData::WeaponsList[4]);
  saves.AddWeaponLevel(2, GameData::WeaponsList[4]);
  EXPECT_EQ(saves.state.MinerLevels[5], 1);
  EXPECT_EQ(saves.state.WeaponLocks, (std::vector<int32_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // Column 2 of weapon 4, index 18.
  EXPECT_EQ(saves.state.WeaponLevels[2 + 4 * 4], 1);
}

TEST_F(SaveTest, PassBonusesAddToTheLastEntryOfTheirKey) {
  PlayerSave p;
  p.passDataValues = {{"stat_luck", 1}, {"stat_armor", 1}, {"stat_luck", 2}};
  // The key occurs twice and the later entry takes the bonus, 2 + 5 = 7, while the first keeps its
  // 1. A key not in the list yet is appended at the end.
  p.AddPassDatavalueItem("stat_luck", 5);
  p.AddPassDatavalueItem("stat_dodge", 3);
  EXPECT_EQ(p.passDataValues, (std::vector<PassDataValue>{{"stat_luck", 1}, {"stat_armor", 1}, {"stat_luck", 7}, {"stat_dodge", 3}}));
}

}  // namespace
