// Buying, reroll and recycle prices as tables of cases.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/ItemService.h"

namespace {

class ShopPriceTest : public ::testing::Test {
 protected:
  void SetUp() override { items.SetRun(&run); }
  // The wave scaling of the run data: 0 up to wave 20, 0.02 at 21, 0.3 at 25, 1.1 at 30.
  static float Scaling(int wave) {
    const float a = std::max(0.f, static_cast<float>(wave) - 20.f);
    const float b = std::max(0.f, (static_cast<float>(wave) - 80.f) * 0.2f);
    return std::max(0.f, a * (a + 1.f) * 0.5f * 0.01f) * (b + 2.f);
  }
  ItemService items;
  fixture::FakeRun run;
};

TEST_F(ShopPriceTest, ItemPrice) {
  struct Case {
    int wave, base;
    bool modifiers, weapon;
    int itemsPrice, weaponsPrice, inflation;
    int price;
  };
  const Case cases[] = {
      {5, 10, false, false, 0, 0, 0, 20},      // 10 + 5 + 10 x 5 x 0.1
      {5, 10, false, true, 50, 50, 50, 20},    // without modifiers the run's stats do not count
      {5, 10, true, false, 0, 0, 0, 20},
      {5, 10, true, true, 0, 50, 0, 27},       // base 15: 15 + 5 + 7.5 = 27.5
      {5, 10, true, false, 0, 50, 0, 20},      // weapons_price is for weapons only
      {5, 10, true, false, 20, 0, 0, 24},      // x 1.2
      {5, 10, true, false, 0, 0, 10, 25},      // rate 0.2
      {25, 10, true, false, 0, 0, 0, 75},      // scaling 0.3: 10 + 25 + 250 x (0.06 + 0.1)
      {25, 10, false, false, 0, 0, 0, 60},     // no scaling without modifiers
      {0, 0, false, false, 0, 0, 0, 1},        // never below 1
      {3, 10, true, false, -100, 0, 0, 1},
      {1, 7, false, false, 0, 0, 0, 8},        // 7 + 1 + 0.7 = 8.7
  };
  run.scaling = Scaling;
  for (const Case& c : cases) {
    run.ints["items_price"] = c.itemsPrice;
    run.ints["weapons_price"] = c.weaponsPrice;
    run.ints["inflation"] = c.inflation;
    EXPECT_EQ(items.GetItemPrice(c.wave, c.base, c.modifiers, c.weapon), c.price)
        << "wave " << c.wave << " base " << c.base << " modifiers " << c.modifiers << " weapon " << c.weapon;
  }
}

TEST_F(ShopPriceTest, RerollPrice) {
  struct Case {
    int wave, extra, currentWave, price;
  };
  const Case cases[] = {
      {1, 0, 1, 1},     // 0.5 is raised to 1
      {10, 0, 10, 5},
      {10, 5, 10, 10},  // the previous price is added
      {7, 0, 7, 3},     // 3.5 truncated
      {4, -10, 4, 1},   // never below 1
      {30, 0, 30, 31},  // 30 x 0.5 x (1.1 + 1) = 31.5
      {30, 0, 20, 15},  // the scaling of the current wave counts, not of the argument
  };
  for (const Case& c : cases) {
    run.scaling = [c](int wave) { return Scaling(wave < 0 ? c.currentWave : wave); };
    EXPECT_EQ(items.GetRerollPrice(c.wave, c.extra), c.price) << "wave " << c.wave << " extra " << c.extra;
  }
}

TEST_F(ShopPriceTest, RecycleValue) {
  struct Case {
    int wave, base;
    bool weapon, duringRun;
    int waveIndex, recyclingGains, itemsPrice;
    int value;
  };
  const Case cases[] = {
      {5, 10, false, false, 0, 0, 0, 2},      // price 20 x 0.1
      {5, 10, false, false, 0, -15, 0, 2},    // 0.25 - 0.15 is still at the 0.1 bound
      {5, 10, false, false, 0, -20, 0, 1},    // 0.05 x 20
      {5, 10, false, false, 0, -24, 0, 1},    // 0.01 x 20 = 0.2, raised to 1
      {5, 10, false, false, 0, 500, 0, 2},    // upper bound 0.1, not 1
      {10, 100, false, false, 0, 0, 0, 21},   // price 210
      {5, 10, false, true, 0, 0, 100, 4},     // during the run: price 40
      {5, 10, false, true, 20, 0, 100, 2},    // past the last wave the modifiers stop
      {5, 10, false, false, 0, 0, 100, 2},    // outside the run they never count
  };
  for (const Case& c : cases) {
    run.waveIndex = c.waveIndex;
    run.maxWave = 20;
    run.ints["recycling_gains"] = c.recyclingGains;
    run.ints["items_price"] = c.itemsPrice;
    EXPECT_EQ(items.GetRecycleValue(c.wave, c.base, c.weapon, c.duringRun), c.value)
        << "base " << c.base << " gains " << c.recyclingGains << " during " << c.duringRun;
  }
}

TEST_F(ShopPriceTest, PricesWithoutARunUseNoModifiers) {
  ItemService alone;
  RunView::SetLocal(nullptr);
  EXPECT_EQ(alone.GetItemPrice(5, 10, true, true), 20);
  EXPECT_EQ(alone.GetRerollPrice(10, 0), 5);
  EXPECT_EQ(alone.GetRecycleValue(5, 10, false, true), 2);
}

}  // namespace
