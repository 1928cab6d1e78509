// A new player's first start as the game wires it, killed at each of its writes and started again:
// the profile always ends with the whole default set, as an uninterrupted first start leaves it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/CharacterCard.h"
#include "data/EnumNames.h"
#include "data/GameData.h"
#include "data/LocalPrefs.h"
#include "data/SaveManager.h"
#include "data/WeaponCard.h"
#include "framework/InitGame.h"
#include "tests/app/AppFixture.h"
#include "tests/framework/DyingStore.h"

namespace {

// What the first start gives a new player.
struct DefaultSet {
  bool marked = false;
  std::multiset<int32_t> ownedCards;          // card numbers of the owned pieces
  std::map<std::string, int32_t> wornCards;   // slot key -> card number of the piece it names
  std::set<std::string> deployedWeapons;      // tier-1 weapons deployed
  std::vector<std::string> faults;            // slot keys naming no owned piece, reused piece ids

  bool operator==(const DefaultSet& o) const {
    return marked == o.marked && ownedCards == o.ownedCards && wornCards == o.wornCards &&
           deployedWeapons == o.deployedWeapons && faults == o.faults;
  }
};

std::ostream& operator<<(std::ostream& out, const DefaultSet& set) {
  out << (set.marked ? "marked" : "not marked") << ", " << set.ownedCards.size() << " pieces, worn:";
  for (const auto& [key, card] : set.wornCards) out << ' ' << key << '=' << card;
  out << ", deployed:";
  for (const std::string& name : set.deployedWeapons) out << ' ' << name;
  for (const std::string& fault : set.faults) out << ", " << fault;
  return out;
}

class FirstStartTest : public AppTest {
 protected:
  // The store of a fresh process; the cutscene is seen, as the fixture's other starts have it.
  DyingStore& FreshDyingStore() {
    auto owned = std::make_unique<DyingStore>();
    DyingStore& store = *owned;
    engine::SetStore(std::move(owned));
    CutsceneManager::FirstEnterCutscene.Set(1);
    CutsceneManager::FirstFightOver.Set(1);
    return store;
  }

  // A start of the process up to the lobby's first entry: the profile is loaded (or made), then the
  // first entry's housekeeping runs.
  static void Start() {
    engine::MainLoop::ResetForTests();
    InitGame::ResetFirstEntry();
    SaveManager::Instance();
    InitGame::FirstEntryHousekeeping();
  }

  // What the stored profile holds, read by a process started after it.
  static DefaultSet Stored() {
    engine::MainLoop::ResetForTests();
    const SaveManager& saves = *SaveManager::Instance();
    DefaultSet set;
    set.marked = LocalPrefs::Instance().IsNewPlayer();
    std::map<int32_t, int32_t> cardOfPiece;
    for (const auto& piece : saves.state.EquipDatas) {
      set.ownedCards.insert(piece->CardNumber);
      if (!cardOfPiece.emplace(piece->Id, piece->CardNumber).second)
        set.faults.push_back("piece id " + std::to_string(piece->Id) + " owned twice");
      if (piece->Id >= SaveManager::EquipId.Get())
        set.faults.push_back("piece id " + std::to_string(piece->Id) + " not below the next EquipId");
    }
    const GameData& data = *GameData::Instance();
    for (const CharacterCard* character : data.AllCharacter) {
      if (!character) continue;
      for (size_t slot = 0; slot < EnumCount<EquipType>(); ++slot) {
        const EquipType type = static_cast<EquipType>(slot);
        const int32_t id = SaveManager::GetEquipWeaponId(character->CardNumber, type);
        if (id == 0) continue;
        const std::string key = std::to_string(character->CardNumber) + "_" + std::string(EnumName(type));
        const auto owned = cardOfPiece.find(id);
        if (owned == cardOfPiece.end()) set.faults.push_back("slot " + key + " names piece " + std::to_string(id) + ", not owned");
        else set.wornCards[key] = owned->second;
      }
    }
    for (const WeaponCard* weapon : data.GetWeaponsOfTier(1, false))
      if (weapon->IsEquiped()) set.deployedWeapons.insert(weapon->ItemName);
    return set;
  }
};

TEST_F(FirstStartTest, AFirstStartKilledAtAnyWriteEndsWithTheWholeDefaultSetAtTheNextStart) {
  FreshDyingStore();
  Start();
  const DefaultSet whole = Stored();
  ASSERT_TRUE(whole.marked);
  ASSERT_TRUE(whole.faults.empty()) << whole;
  ASSERT_FALSE(whole.wornCards.empty()) << "every character with a starting weapon wears it";
  ASSERT_EQ(whole.ownedCards.size(), whole.wornCards.size());
  ASSERT_EQ(whole.deployedWeapons.size(), GameData::kDeployedWeapons) << whole;

  bool survived = false;
  for (int left = 0; !survived; ++left) {
    SCOPED_TRACE("killed after " + std::to_string(left) + " writes");
    ASSERT_LT(left, 500) << "the first start never ran out of writes";
    Prepare();
    UseJsonTemplates();
    DyingStore& store = FreshDyingStore();
    store.writesLeft = left;
    Start();
    survived = store.writesLeft > 0;
    store.writesLeft = -1;
    Start();
    EXPECT_EQ(Stored(), whole);
  }
}

}  // namespace
