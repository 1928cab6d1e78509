// The shop between waves: the wave counter, the row of goods and the bag offer, rerolls and their
// price, taking goods into the backpack, the run save at the shop's save points and a resumed run.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "RunFixture.h"
#include "data/GameSave.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameUtils.h"
#include "run/UIMatchInfor.h"
#include "ads/AdShowService.h"
#include "run/RunPilot.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

class RunShopTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    local->SetCharacter(shipped->AllCharacter[0]);
    PlayerRunData::Difficulty = shipped->AllDifficulty[0];
    shop = &engine::GameObject::Create("UIBackPack").AddComponent<RunShop>();
  }
  // Bags of 1, 2 and 3 cells; the 2-cell one needs an advert.
  void WithBags() { shop->BagTemplates = {{1, false, {}}, {2, true, {}}, {3, false, {}}}; }
  // The shipped layout with every cell usable, so that any shape fits from cell 1 on.
  void AllCellsUsable() {
    BagLayout layout = BagLayout::Load();
    layout.ActiveCells.clear();
    for (int id = 1; id <= layout.CellCount(); ++id) layout.ActiveCells.push_back(id);
    shop->SetLayout(std::move(layout));
  }
  std::shared_ptr<GameSave> Saved() const { return SaveManager::Instance()->GameSaveData; }

  RunShop* shop = nullptr;
};

TEST_F(RunShopTest, BetweenWavesTheWaveMovesOnBeforeTheRoll) {
  PlayerRunData::WaveIndex = 0;
  shop->Show(true);
  EXPECT_EQ(PlayerRunData::WaveIndex, 0);
  ASSERT_FALSE(shop->Offers().empty());
  shop->Show(false);
  EXPECT_EQ(PlayerRunData::WaveIndex, 1);
  for (const ShopItem& offer : shop->Offers()) EXPECT_EQ(offer.WaveValue, 1);
}

TEST_F(RunShopTest, TheOpeningRowHoldsTheExtraGoodsAndRerollsHoldThree) {
  local->SetStat(StatKey("refresh_shop_num"), 2);
  BagLayout noBags = BagLayout::Load();
  noBags.Bags.clear();
  shop->SetLayout(std::move(noBags));
  shop->Show(true);  // no bag templates: never a bag
  EXPECT_EQ(shop->Goods().size(), 5u);
  EXPECT_EQ(shop->BagIndex(), -1);
  for (const RunShop::Shape* good : shop->Goods()) EXPECT_NE(good->Weapon(), nullptr);
  ASSERT_TRUE(shop->Reroll());
  EXPECT_EQ(shop->Goods().size(), 3u);
}

TEST_F(RunShopTest, AnAdvertRerollAlwaysOffersASmallBagInTheLastWeaponsPlace) {
  WithBags();
  shop->Show(true);
  for (int visit = 0; visit < 20; ++visit) {
    shop->Show(false);
    ASSERT_TRUE(shop->AdReroll());
    EXPECT_FALSE(shop->AdReroll()) << "one advert reroll per visit";
    ASSERT_GE(shop->BagIndex(), 0);
    const RunShop::BagTemplate& bag = shop->BagTemplates[static_cast<size_t>(shop->BagIndex())];
    EXPECT_LE(bag.cells, 2);
    EXPECT_EQ(shop->BagAD(), bag.needsAd);
    EXPECT_EQ(shop->Goods().size(), 2u);
  }
}

TEST_F(RunShopTest, ABagSizeWithNoTemplateOffersNoBag) {
  shop->BagTemplates = {{3, false, {}}};
  int none = 0;
  for (int i = 0; i < 50; ++i) none += shop->PickBagTemplate(2) == -1;
  EXPECT_EQ(none, 50);
}

TEST_F(RunShopTest, TheRerollPriceFollowsTheStatWithHalvesToEven) {
  const std::pair<float, int> cases[] = {{0.f, 15}, {-20.f, 12}, {-100.f, 0}, {-150.f, 0}, {10.f, 17}, {30.f, 19}};
  for (const auto& [stat, price] : cases) EXPECT_EQ(RunShop::RerollPriceFor(stat), price) << stat;
}

TEST_F(RunShopTest, TheFreeRerollComesFirstThenSilverThenTheTip) {
  int tips = 0;
  RunShop::links().notEnoughSilver = [&] { ++tips; };
  shop->Show(true);
  local->Silver = 20.f;
  ASSERT_TRUE(shop->Reroll());
  EXPECT_EQ(local->FreeRefreshes, 0);
  EXPECT_EQ(local->Silver, 20.f);
  ASSERT_TRUE(shop->Reroll());
  EXPECT_EQ(local->Silver, 5.f);
  const std::vector<const RunShop::Shape*> before = shop->Goods();
  EXPECT_FALSE(shop->Reroll());
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(local->Silver, 5.f);
  EXPECT_EQ(shop->Goods(), before);
  shop->OnSilverAdReward();
  EXPECT_EQ(local->Silver, 35.f);
}

TEST_F(RunShopTest, ATakenGoodFightsAndTheSaveKnowsWhereItLies) {
  AllCellsUsable();
  shop->Show(true);
  ASSERT_GE(shop->Goods().size(), 2u);
  WeaponCard* taken = shop->Goods()[0]->Weapon();
  const int left = shop->Goods()[1]->Weapon()->CardNumber;
  ASSERT_TRUE(shop->Place(0, 8));
  EXPECT_FALSE(shop->Place(99, 1));
  EXPECT_EQ(local->Weapons.back(), taken);
  ASSERT_EQ(local->BagShapes.size(), 1u);
  EXPECT_EQ(local->BagShapes[0]->PlaceBagItem(), 8);
  const std::span<const int> cells = local->BagShapes[0]->CellIds();

  shop->SaveRun();
  const std::shared_ptr<GameSave> save = Saved();
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(save->BagItems.size(), 1u);
  EXPECT_EQ(save->BagItems[0].CardNumber, taken->CardNumber);
  EXPECT_EQ(save->BagItems[0].BagItems, std::vector<int32_t>(cells.begin(), cells.end()));
  ASSERT_FALSE(save->ShopItems.empty());
  EXPECT_EQ(save->ShopItems[0], left);
  EXPECT_TRUE(engine::Store().HasKey(SaveManager::kRunKey));
}

TEST_F(RunShopTest, OnlySingleRunsAreSaved) {
  MatchSettings::mode = GameMode::Cooperation;
  local->Silver = 100.f;
  shop->Show(true);
  shop->Reroll();
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
  MatchSettings::mode = GameMode::Single;
  shop->Reroll();
  EXPECT_TRUE(engine::Store().HasKey(SaveManager::kRunKey));
}

TEST_F(RunShopTest, AResumedRunGetsItsRowAndBackpackBackWithoutSaving) {
  WithBags();
  PlayerRunData::WaveIndex = 4;
  auto save = std::make_shared<GameSave>();
  save->ShopItems = {20005, 424242, 20009};
  SaveManager::Instance()->GameSaveData = save;
  local->SavedBagItems = {{3, 20001, {3, 4}}, {9, 515151, {9}}};
  local->CurrentBagIndex = 2;
  local->CurrentBagAd = false;
  PlayerRunData::LoadedFromSave = true;

  shop->Show(true);

  EXPECT_EQ(PlayerRunData::WaveIndex, 4);
  std::vector<int> row;
  for (const RunShop::Shape* good : shop->Goods()) row.push_back(good->Weapon()->CardNumber);
  EXPECT_EQ(row, (std::vector<int>{20005, 20009}));
  EXPECT_EQ(shop->BagIndex(), 2);
  ASSERT_EQ(local->BagShapes.size(), 1u);
  EXPECT_EQ(local->BagShapes[0]->Weapon()->CardNumber, 20001);
  EXPECT_FALSE(engine::Store().HasKey(SaveManager::kRunKey));
  EXPECT_FALSE(PlayerRunData::LoadedFromSave);
}

TEST_F(RunShopTest, AResumedRunsShopTitlesTheWavesPlayed) {
  engine::GameObject& hud = engine::RectTransform::Create("HUD").gameObject();
  UIMatchInfor& panel = UIMatchInfor::Create(hud.transform());
  ASSERT_NE(panel.WaveName, nullptr);
  for (const auto& [wave, shown] : {std::pair{4, 4}, std::pair{0, 1}}) {
    SCOPED_TRACE(wave);
    panel.WaveName->SetText("");
    PlayerRunData::WaveIndex = wave;
    SaveManager::Instance()->GameSaveData = std::make_shared<GameSave>();
    PlayerRunData::LoadedFromSave = true;
    shop->Show(true);
    EXPECT_EQ(panel.WaveName->text(), GameUtils::Localize(UIMatchInfor::kWaveTitleKey, shown));
    EXPECT_NE(panel.WaveName->text(), "");
  }
  // A new run's shop leaves the title to the wave.
  panel.WaveName->SetText("");
  shop->Show(true);
  EXPECT_EQ(panel.WaveName->text(), "");
  UIMatchInfor::ClearInstance();
}

TEST_F(RunShopTest, ASavedBagOfferThatIsNoBagIsDropped) {
  WithBags();
  SaveManager::Instance()->GameSaveData = std::make_shared<GameSave>();
  local->CurrentBagIndex = 17;
  PlayerRunData::LoadedFromSave = true;
  shop->Show(true);
  EXPECT_EQ(shop->BagIndex(), -1);
}

// The start button starts the wave through the run controller and saves the run.
TEST_F(RunShopTest, TheStartButtonStartsTheWave) {
  GameManager& run = Manager();
  shop->Show(true);
  engine::Store().DeleteKey(SaveManager::kRunKey);
  shop->StartGame();
  EXPECT_FALSE(shop->isOpen());
  EXPECT_TRUE(engine::Store().HasKey(SaveManager::kRunKey));
  Frames(60);
  EXPECT_TRUE(run.IsGameStart());
}

// The run data outlives the run scene and must not keep the shop's shapes.
TEST_F(RunShopTest, TheBackpackShapesGoWithTheShop) {
  AllCellsUsable();
  shop->Show(true);
  ASSERT_TRUE(shop->Place(0, 1));
  engine::DestroyImmediate(&shop->gameObject());
  EXPECT_TRUE(local->BagShapes.empty());
  EXPECT_FALSE(local->Weapons.empty());
}

// A shape pushed out of the grid by another is a good of the row again, and of the save.
TEST_F(RunShopTest, AShapePushedOutReturnsToTheRowAndTheSave) {
  AllCellsUsable();
  shop->Show(true);
  ASSERT_GE(shop->Goods().size(), 2u);
  RunShop::Shape* first = const_cast<RunShop::Shape*>(shop->Goods()[0]);
  RunShop::Shape* second = const_cast<RunShop::Shape*>(shop->Goods()[1]);
  ASSERT_EQ(shop->Drop(*first, 1).outcome, BagGrid::Outcome::Placed);
  // The second one on the first one's first cell (a merge when both are the same card).
  const BagGrid::Drop drop = shop->Drop(*second, 1);
  if (drop.outcome == BagGrid::Outcome::Merged) GTEST_SKIP() << "the roll offered the same weapon twice";
  ASSERT_EQ(drop.outcome, BagGrid::Outcome::Placed);
  ASSERT_EQ(drop.pushedOut.size(), 1u);
  const std::vector<const RunShop::Shape*> goods = shop->Goods();
  EXPECT_NE(std::find(goods.begin(), goods.end(), first), goods.end());
  EXPECT_EQ(std::find(goods.begin(), goods.end(), second), goods.end());
  EXPECT_EQ(local->BagShapes.size(), 1u);
  shop->SaveRun();
  const std::vector<int32_t>& row = Saved()->ShopItems;
  EXPECT_NE(std::find(row.begin(), row.end(), first->Weapon()->CardNumber), row.end());
  ASSERT_EQ(Saved()->BagItems.size(), 1u);
  EXPECT_EQ(Saved()->BagItems[0].CardNumber, second->Weapon()->CardNumber);
}

// A bag offer: dropped on locked cells next to the usable ones it unlocks them and ends the offer;
// an advert-locked one waits for its advert and asks for it.
TEST_F(RunShopTest, TheOfferedBagUnlocksCellsOnceItsAdvertIsWatched) {
  shop->Show(true);
  shop->BagTemplates = {{1, true, {}}, {2, true, {}}};
  std::vector<int> asked;
  RunShop::links().showBagOffer = [&](int index) { asked.push_back(index); };
  ASSERT_TRUE(shop->AdReroll());
  RunShop::Shape* bag = shop->CurBag();
  ASSERT_NE(bag, nullptr);
  EXPECT_TRUE(shop->BagAD());
  EXPECT_EQ(shop->Drop(*bag, 2).outcome, BagGrid::Outcome::NeedsAd);
  EXPECT_EQ(asked, (std::vector<int>{shop->BagIndex()}));
  EXPECT_FALSE(shop->Grid().IsActive(2));
  shop->SetBagAdUnLock();
  EXPECT_FALSE(bag->AdLocked());
  const size_t size = bag->Cells().size();
  const BagGrid::Drop unlocked = shop->Drop(*bag, 2);  // the bag is used up
  EXPECT_EQ(unlocked.outcome, BagGrid::Outcome::Unlocked);
  EXPECT_EQ(unlocked.cells.size(), size);
  EXPECT_TRUE(shop->Grid().IsActive(2));
  EXPECT_EQ(local->BagUnlocks, unlocked.cells);
  EXPECT_EQ(shop->CurBag(), nullptr);
  EXPECT_EQ(shop->BagIndex(), -1);
}

// A resumed backpack with a saved cell that is no cell: the cell is dropped, the weapon keeps the
// others; a weapon left with no cell comes back in the row and leaves the run's weapons.
TEST_F(RunShopTest, AResumedBackpackDropsSavedCellsThatAreNoCells) {
  SaveManager::Instance()->GameSaveData = std::make_shared<GameSave>();
  WeaponCard* kept = shipped->FindWeapon(20001);
  WeaponCard* lost = shipped->FindWeapon(20005);
  local->AddWeapon(kept, false);
  local->AddWeapon(lost, false);
  local->SavedBagItems = {{8, 20001, {8, 444}}, {555, 20005, {555}}};
  PlayerRunData::LoadedFromSave = true;
  LogCapture log;
  shop->Show(true);
  EXPECT_TRUE(log.Contains("saved cell 444"));
  EXPECT_TRUE(log.Contains("saved cell 555"));
  ASSERT_EQ(local->BagShapes.size(), 1u);
  EXPECT_EQ(local->BagShapes[0]->Weapon(), kept);
  EXPECT_EQ(std::vector<int>(local->BagShapes[0]->CellIds().begin(), local->BagShapes[0]->CellIds().end()),
            (std::vector<int>{8}));
  EXPECT_EQ(local->Weapons, (std::vector<WeaponCard*>{kept}));
  const std::vector<const RunShop::Shape*> goods = shop->Goods();
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0]->Weapon(), lost) << "nothing saved is lost: it waits in the row";
}

// The advert buttons stay inactive while their advert runs: a second press cannot stack a reward.
TEST_F(RunShopTest, AnAdvertsRewardCannotBeTakenTwice) {
  std::vector<AdShowService::Action> pending;
  AdShowService::Install([&](int kind, AdShowService::Action done, AdShowService::Action, AdShowService::Action) {
    EXPECT_EQ(kind, 3);
    pending.push_back(std::move(done));
    return true;
  });
  shop->Show(true);
  local->Silver = 0.f;
  EXPECT_TRUE(shop->WatchAdForSilver());
  EXPECT_FALSE(shop->WatchAdForSilver()) << "inactive while its advert runs";
  EXPECT_TRUE(shop->WatchAdForReroll());
  EXPECT_FALSE(shop->WatchAdForReroll());
  EXPECT_TRUE(shop->AdRunning());
  ASSERT_EQ(pending.size(), 2u);
  for (auto& done : pending) done();
  EXPECT_EQ(local->Silver, RunShop::kSilverAdReward);
  EXPECT_FALSE(shop->AdRunning());
  EXPECT_FALSE(shop->AdRerollAvailable());
  EXPECT_FALSE(shop->WatchAdForReroll()) << "one advert reroll per visit";
  AdShowService::Install(nullptr);
  EXPECT_FALSE(shop->WatchAdForSilver()) << "no advert shown: the button is active again";
  EXPECT_FALSE(shop->SilverAdRunning());
}

// The pilot shops through the same drops as the page: the weapons it places fight, each on usable
// cells of its own.
TEST_F(RunShopTest, ThePilotPlacesGoodsThroughTheGrid) {
  shop->Show(true);
  const size_t offered = shop->Goods().size();
  RunPilot::PlaceGoods(*shop, *local);
  const std::vector<RunShop::Shape*>& placed = shop->Grid().Placed();
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed.size() + shop->Goods().size(), offered) << "taken goods leave the row";
  ASSERT_EQ(local->BagShapes.size(), placed.size());
  std::set<int> taken;
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(local->BagShapes[i], placed[i]);
    for (int cell : placed[i]->CellIds()) {
      EXPECT_TRUE(shop->Grid().IsActive(cell)) << cell;
      EXPECT_TRUE(taken.insert(cell).second) << "cell " << cell << " holds one shape";
    }
  }
  shop->StartGame();
  EXPECT_FALSE(shop->isOpen());
}

// The pilot's row, as a resumed run gives it: weapons it places, a money weapon it leaves, and
// nothing placed once every weapon slot is taken.
TEST_F(RunShopTest, ThePilotPlacesNoMoneyWeaponAndNothingWithoutAFreeSlot) {
  struct Case {
    const char* what;
    std::vector<int32_t> row;
    bool slotsFull;
    int placed;
  };
  const Case cases[] = {
      {"a pistol is placed", {20005}, false, 1},
      {"a coin stays in the row", {20010}, false, 0},
      {"no free slot: the pistol stays", {20005}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    local->RemoveAllWeapons();
    if (c.slotsFull)
      while (local->HasFreeWeaponSlot(false) || local->HasFreeWeaponSlot(true))
        local->AddWeapon(shipped->FindWeapon(20001), false);
    auto save = std::make_shared<GameSave>();
    save->ShopItems = c.row;
    SaveManager::Instance()->GameSaveData = save;
    local->CurrentBagIndex = -1;
    PlayerRunData::LoadedFromSave = true;
    shop->Show(true);
    ASSERT_EQ(shop->Goods().size(), c.row.size());
    EXPECT_EQ(RunPilot::RowOffersAPlace(*shop, *local), c.placed > 0);
    EXPECT_EQ(RunPilot::PlaceGoods(*shop, *local), c.placed);
    EXPECT_EQ(shop->Goods().size(), c.row.size() - static_cast<size_t>(c.placed));
    EXPECT_FALSE(RunPilot::RowOffersAPlace(*shop, *local));
    shop->StartGame();
  }
}

// A row that offers nothing it can place is rerolled while the free reroll or the silver pays,
// never into the silver tip, and only so often in one visit.
TEST_F(RunShopTest, ThePilotRerollsARowWithNothingToPlaceWhileItsSilverPays) {
  int tips = 0;
  RunShop::links().notEnoughSilver = [&tips] { ++tips; };
  while (local->HasFreeWeaponSlot(false) || local->HasFreeWeaponSlot(true))
    local->AddWeapon(shipped->FindWeapon(20001), false);
  shop->Show(true);
  const float price = static_cast<float>(shop->RerollPrice());
  ASSERT_GT(price, 0.f);
  struct Case {
    const char* what;
    int free;
    float silver;
    int rerolls;
    float silverLeft;
  };
  const Case cases[] = {
      {"the free reroll", 1, 0.f, 1, 0.f},
      {"two paid rerolls", 0, 2 * price + 5, 2, 5.f},
      {"the free one, then one paid", 1, price, 2, 0.f},
      {"too little silver", 0, price - 1, 0, price - 1},
      {"plenty of silver: a few rerolls", 0, 100 * price, RunPilot::kRerollsPerVisit,
       100 * price - RunPilot::kRerollsPerVisit * price},
  };
  for (const Case& c : cases) {
    local->FreeRefreshes = c.free;
    local->Silver = c.silver;
    EXPECT_EQ(RunPilot::RerollAndPlace(*shop, *local), c.rerolls) << c.what;
    EXPECT_FLOAT_EQ(local->Silver, c.silverLeft) << c.what;
    EXPECT_EQ(local->FreeRefreshes, 0) << c.what;
  }
  EXPECT_EQ(tips, 0) << "the pilot never pressed a reroll it could not pay for";

  // With a free slot and a row that holds a weapon, it places instead of rerolling.
  local->RemoveAllWeapons();
  auto save = std::make_shared<GameSave>();
  save->ShopItems = {20005};
  SaveManager::Instance()->GameSaveData = save;
  local->CurrentBagIndex = -1;
  PlayerRunData::LoadedFromSave = true;
  shop->Show(true);
  local->Silver = 100 * price;
  const int before = static_cast<int>(shop->Grid().Placed().size());
  local->FreeRefreshes = 0;
  EXPECT_EQ(RunPilot::RerollAndPlace(*shop, *local), 0);
  EXPECT_EQ(static_cast<int>(shop->Grid().Placed().size()), before);
}

}  // namespace
