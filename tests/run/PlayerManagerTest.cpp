// The player registry: account ids, the local player's record and its reset, simulated players
// and the weapons of their Live-mode sets.
#include <gtest/gtest.h>

#include <vector>

#include "RunFixture.h"
#include "data/LocalPrefs.h"

namespace {

// Exercises the player registry through its static calls, checking which id each new simulated
// player gets, what happens when an id is taken, and which weapons a player starts with. The
// registry, the match mode and the wave index are shared static state, so each test sets what it
// depends on before calling InitPlayer. The fixture also pins the random nickname, which makes
// names comparable.
class PlayerManagerTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    StartupHooks::GetRandomName = [] { return std::string("Rook"); };
  }
  // Keeps the order of the run's weapon list, so comparing the result checks order as well as
  // membership.
  static std::vector<int> WeaponNumbers(const PlayerEntry& entry) {
    std::vector<int> numbers;
    for (const WeaponCard* w : entry.RunData->Weapons) numbers.push_back(w->CardNumber);
    return numbers;
  }
};

TEST_F(PlayerManagerTest, SimulatedPlayersAreNumberedAfterTheLocalOne) {
  EXPECT_EQ(PlayerManager::AccountID, 10000);
  PlayerEntry* a = PlayerManager::InitPlayer();
  PlayerEntry* b = PlayerManager::InitPlayer();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->AccountId, 10001);
  EXPECT_EQ(b->AccountId, 10002);
  EXPECT_EQ(a->Nickname, "Rook");
  EXPECT_NE(a->Character, nullptr);
  EXPECT_FALSE(a->IsLocalPlayer());
  EXPECT_TRUE(PlayerManager::ContainsKey(10002));

  PlayerManager::RemovePlayer(10001);
  PlayerManager::RemovePlayer(10002);
  PlayerManager::RemovePlayer(10002);  // not registered: nothing
  // Only the local record is left, so numbering starts again at 10001 instead of carrying on from
  // 10003.
  EXPECT_EQ(PlayerManager::players.size(), 1u);
  EXPECT_EQ(PlayerManager::InitPlayer()->AccountId, 10001);
  EXPECT_EQ(PlayerManager::InitPlayer()->AccountId, 10002);
  EXPECT_EQ(PlayerManager::GetPlayer(10003), nullptr);
}

TEST_F(PlayerManagerTest, ATakenIdKeepsTheRegisteredRecord) {
  auto first = std::make_unique<PlayerEntry>();
  first->AccountId = 10001;
  first->Nickname = "first";
  PlayerEntry* registered = PlayerManager::AddPlayer(std::move(first));
  auto second = std::make_unique<PlayerEntry>();
  second->AccountId = 10001;
  // The registered record wins and its pointer comes back; the rejected one was moved in, so
  // `second` must not be used afterwards.
  EXPECT_EQ(PlayerManager::AddPlayer(std::move(second)), registered);
  EXPECT_EQ(PlayerManager::GetPlayer(10001)->Nickname, "first");
  // Removing the local player's neighbour out of order leaves an id the next player would take.
  PlayerManager::InitPlayer();  // 10002
  PlayerManager::RemovePlayer(10001);
  // Two records remain, 10000 and 10002, so the next id is 10000 + 2 = 10002, which is taken, and
  // no player is made.
  EXPECT_EQ(PlayerManager::InitPlayer(), nullptr);
  EXPECT_EQ(PlayerManager::players.size(), 2u);
}

TEST_F(PlayerManagerTest, OutsideLiveASimulatedPlayerStartsWithOneOfItsFirstWeapons) {
  for (CharacterCard* c : shipped->AllCharacter) {
    PlayerManager::InitMyPlayer();
    PlayerEntry* p = nullptr;
    // Draw until this character comes up.
    for (int i = 0; i < 200 && (!p || p->Character != c); ++i) {
      // Removing the unwanted draw first keeps rejected players from piling up in the registry.
      if (p) PlayerManager::RemovePlayer(p->AccountId);
      p = PlayerManager::InitPlayer();
    }
    ASSERT_TRUE(p && p->Character == c) << c->CardNumber;
    if (c->FirstWeapons.empty()) {
      EXPECT_TRUE(p->RunData->Weapons.empty()) << c->CardNumber;
    } else {
      ASSERT_EQ(p->RunData->Weapons.size(), 1u) << c->CardNumber;
      EXPECT_EQ(p->RunData->StartingWeapon, p->RunData->Weapons[0]);
      EXPECT_NE(std::find(c->FirstWeapons.begin(), c->FirstWeapons.end(), p->RunData->Weapons[0]), c->FirstWeapons.end());
    }
  }
}

TEST_F(PlayerManagerTest, LiveSetsGiveTheWavesWeaponsAndSkipWhatIsNoWeapon) {
  MatchSettings::mode = GameMode::Live;
  CharacterCard* character = shipped->AllCharacter[0];
  // The outer list is indexed by wave: wave 0 reads the first string, where "x" and 99999999 are
  // dropped and 20001 and 20005 stay in order.
  shipped->AIWeapon = {{character->CardNumber, {"20001,x,20005,99999999", ""}}};
  PlayerRunData::WaveIndex = 0;
  PlayerEntry* p = PlayerManager::InitPlayer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Character, character);
  EXPECT_EQ(WeaponNumbers(*p), (std::vector<int>{20001, 20005}));
  // Ten times the health the character gives.
  PlayerEntry plain;
  plain.AccountId = 1;
  // An unregistered run with the same character supplies the base health, so the check holds
  // whatever the card's numbers are.
  PlayerRunData reference(&plain);
  reference.ResetRun(false);
  reference.SetCharacter(character);
  EXPECT_EQ(p->RunData->GetInt(StatKey("stat_max_hp")), 10 * reference.GetInt(StatKey("stat_max_hp")));

  // An empty entry adds nothing; a wave past the set is logged and adds nothing.
  PlayerRunData::WaveIndex = 1;
  PlayerManager::AIPlayerAddWeapon(*p);
  PlayerRunData::WaveIndex = 5;
  PlayerManager::AIPlayerAddWeapon(*p);
  // Still the two weapons from wave 0.
  EXPECT_EQ(WeaponNumbers(*p).size(), 2u);
}

}  // namespace
