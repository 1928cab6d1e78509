// The shop between waves: the wave counter, the row of goods and the bag offer, rerolls and their
// price, taking goods into the backpack, the run save at the shop's save points and a resumed run.
#include <gtest/gtest.h>

#include <vector>

#include "RunFixture.h"
#include "data/GameSave.h"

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
  void WithBags() { shop->BagTemplates = {{1, false}, {2, true}, {3, false}}; }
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
  shop->BagTemplates = {{3, false}};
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
  shop->Show(true);
  ASSERT_GE(shop->Goods().size(), 2u);
  WeaponCard* taken = shop->Goods()[0]->Weapon();
  const int left = shop->Goods()[1]->Weapon()->CardNumber;
  ASSERT_TRUE(shop->Place(0, 7, {7, 8}));
  EXPECT_FALSE(shop->Place(99, 1, {1}));
  EXPECT_EQ(local->Weapons.back(), taken);
  ASSERT_EQ(local->BagShapes.size(), 1u);
  EXPECT_EQ(local->BagShapes[0]->PlaceId(), 7);

  shop->SaveRun();
  const std::shared_ptr<GameSave> save = Saved();
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(save->BagItems.size(), 1u);
  EXPECT_EQ(save->BagItems[0].CardNumber, taken->CardNumber);
  EXPECT_EQ(save->BagItems[0].BagItems, (std::vector<int32_t>{7, 8}));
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
  shop->Show(true);
  ASSERT_TRUE(shop->Place(0, 1, {1}));
  engine::DestroyImmediate(&shop->gameObject());
  EXPECT_TRUE(local->BagShapes.empty());
  EXPECT_FALSE(local->Weapons.empty());
}

}  // namespace
