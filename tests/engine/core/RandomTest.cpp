/*
 * Checks seeded random sequences, float-to-int conversion and name interning, with fixed seeds and
 * literal inputs so that a failure repeats on every run.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Name.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangesHonourTheirBounds) {
  Random r(7);
  bool sawMin = false, sawMaxMinusOne = false;
  // The int upper bound is exclusive, so Range(3, 6) gives 3, 4 or 5, while the float overload may
  // return its upper bound.
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 5;
    const float f = r.Range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
    ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0001f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Math, RoundingAndSaturation) {
  struct Case { float in; int trunc; int round; };
  // Halves go to the even neighbour: 2.5 rounds to 2 but 3.5 to 4. Values beyond int stop at its
  // limits.
  const Case cases[] = {
      {2.5f, 2, 2}, {3.5f, 3, 4}, {-2.5f, -2, -2}, {-2.7f, -2, -3}, {12.5f, 12, 12}, {13.5f, 13, 14},
      {1e20f, 2147483647, 2147483647}, {-1e20f, -2147483647 - 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(math::TruncToInt(c.in), c.trunc) << c.in;
    EXPECT_EQ(math::RoundToInt(c.in), c.round) << c.in;
  }
  EXPECT_EQ(math::TruncToInt(std::nanf("")), 0);
}

TEST(Name, InterningIsStableAndFindDoesNotAdd) {
  const Name a("stat_max_hp");
  EXPECT_EQ(a, Name("stat_max_hp"));
  EXPECT_EQ(a.str(), "stat_max_hp");
  // Taken after the first name is interned, so the missed Find alone could change it.
  const uint32_t count = Name::Count();
  EXPECT_FALSE(Name::Find("never_interned_key_xyz").valid());
  EXPECT_EQ(Name::Count(), count);
  EXPECT_EQ(Name::Find("stat_max_hp"), a);
}
