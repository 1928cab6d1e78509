#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/StatDictionary.h"
#include "framework/StatKey.h"

namespace {

TEST(StatKeyTest, InterningGivesOneDenseIndexPerText) {
  const StatKey a("test_key_a");
  const StatKey again("test_key_a");
  const StatKey b("test_key_b");
  EXPECT_EQ(a, again);
  EXPECT_EQ(a.index(), again.index());
  EXPECT_NE(a, b);
  EXPECT_LT(a.index(), StatKey::Count());
  EXPECT_EQ(a.str(), "test_key_a");
  EXPECT_TRUE(a == std::string_view("test_key_a"));

  // Find adds nothing.
  const uint32_t count = StatKey::Count();
  EXPECT_FALSE(StatKey::Find("test_key_never_made").valid());
  EXPECT_EQ(StatKey::Count(), count);
  EXPECT_EQ(StatKey::Find("test_key_b"), b);
  EXPECT_EQ(StatKey::Find("test_key_b").str(), "test_key_b");

  // A name interned elsewhere in the engine is not a stat key until asked for as one.
  engine::Name other("test_not_a_stat");
  EXPECT_FALSE(StatKey::Find("test_not_a_stat").valid());
  EXPECT_EQ(StatKey().str(), "");
}

TEST(StatDictionaryTest, KeysKeepTheirOrderAndValuesTheirKinds) {
  const StatKey hp("stat_max_hp"), links("stat_links"), burn("burn_chance"), absent("test_absent");
  StatDictionary d;
  d.SetInt(hp, 10);
  d.SetObject(links, std::vector<int>{});
  d.SetEmpty(burn);
  d.SetInt(hp, 12);  // replaced in place, order kept
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d.KeyAt(0), hp);
  EXPECT_EQ(d.KeyAt(1), links);
  EXPECT_EQ(d.KeyAt(2), burn);

  EXPECT_EQ(d.KindOf(hp), StatDictionary::Kind::Int);
  EXPECT_EQ(d.KindOf(links), StatDictionary::Kind::Object);
  EXPECT_EQ(d.KindOf(burn), StatDictionary::Kind::Empty);
  EXPECT_EQ(d.KindOf(absent), StatDictionary::Kind::Missing);
  EXPECT_EQ(d.KindOf(StatKey()), StatDictionary::Kind::Missing);

  EXPECT_EQ(*d.FindInt(hp), 12);
  EXPECT_EQ(d.FindInt(links), nullptr);
  EXPECT_NE(d.FindObject<std::vector<int>>(links), nullptr);
  EXPECT_EQ(d.FindObject<std::vector<float>>(links), nullptr);
  EXPECT_EQ(d.FindObject<std::vector<int>>(hp), nullptr);

  // A key may change kind.
  d.SetObject(hp, std::string("boxed"));
  EXPECT_EQ(d.FindInt(hp), nullptr);
  EXPECT_EQ(*d.FindObject<std::string>(hp), "boxed");

  d.Clear();
  EXPECT_EQ(d.size(), 0u);
  EXPECT_FALSE(d.Contains(links));
}

// A reader that keeps totals computed from the dictionary tells them stale by the write count: it
// must grow with every change, assignments included, and never go back to a count seen before.
TEST(StatDictionaryTest, EveryChangeCountsAWriteAndTheCountOnlyGrows) {
  const StatKey hp("stat_max_hp"), links("stat_links");
  StatDictionary d;
  uint64_t last = d.Writes();
  const auto grew = [&](const StatDictionary& dict) {
    const bool more = dict.Writes() > last;
    last = dict.Writes();
    return more;
  };
  d.SetInt(hp, 10);
  EXPECT_TRUE(grew(d)) << "a new key";
  d.SetInt(hp, 10);
  EXPECT_TRUE(grew(d)) << "the same value again";
  d.SetObject(links, std::vector<int>{});
  EXPECT_TRUE(grew(d)) << "an object";
  d.SetEmpty(links);
  EXPECT_TRUE(grew(d)) << "emptied";
  (void)d.FindInt(hp);
  (void)d.FindObject<std::vector<int>>(links);
  EXPECT_FALSE(grew(d)) << "reads";

  // Assigned from a dictionary with fewer writes: the count still grows.
  const StatDictionary fresh;
  d = fresh;
  EXPECT_TRUE(grew(d)) << "copy-assigned";
  StatDictionary moved;
  moved.SetInt(hp, 3);
  d = std::move(moved);
  EXPECT_TRUE(grew(d)) << "move-assigned";
  EXPECT_EQ(*d.FindInt(hp), 3);
  EXPECT_GT(moved.Writes(), 1u) << "the dictionary moved from is emptied, which is a write";
  EXPECT_FALSE(moved.Contains(hp));
  const StatDictionary taken(std::move(d));
  EXPECT_TRUE(grew(d)) << "moved into a new dictionary";
  EXPECT_EQ(*taken.FindInt(hp), 3);
  d.Clear();
  EXPECT_TRUE(grew(d)) << "cleared";
}

TEST(StatDictionaryTest, ASetWithAnInvalidKeyIsRefused) {
  StatDictionary d;
  EXPECT_THROW(d.SetInt(StatKey(), 1), std::invalid_argument);
  EXPECT_EQ(d.size(), 0u);
}

}  // namespace
