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

TEST(StatDictionaryTest, ASetWithAnInvalidKeyIsRefused) {
  StatDictionary d;
  EXPECT_THROW(d.SetInt(StatKey(), 1), std::invalid_argument);
  EXPECT_EQ(d.size(), 0u);
}

}  // namespace
