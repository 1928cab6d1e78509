#include "live/RandomNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/Assets.h"

namespace {

// The length of a UTF-8 text in UTF-16 code units: one per character, two past the first plane.
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (const unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // a character starts here
    if (c >= 0xF0) ++units;           // four bytes: a surrogate pair
  }
  return units;
}

class RandomNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Assets::SetRoot(GAME_ASSETS_DIR); }
  void TearDown() override { engine::Assets::SetRoot(""); }
};

TEST_F(RandomNamesTest, TheChineseTableHoldsItsEntriesWithinTheirLengths) {
  const std::vector<std::string>& names = RandomNames::RandomNameArray();
  ASSERT_EQ(names.size(), 3140u) << "entries, repeats included";
  size_t common = 0;
  for (const std::string& name : names) {
    const size_t length = Utf16Length(name);
    EXPECT_GE(length, 2u) << name;
    EXPECT_LE(length, 22u) << name;
    if (length >= 3 && length <= 7) ++common;
  }
  EXPECT_GT(common, names.size() * 8 / 10) << "most names are 3 to 7 long";
  // Names repeat, as players' names do, but only now and then.
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_LT(distinct.size(), names.size());
  EXPECT_GT(distinct.size(), names.size() * 9 / 10);
}

TEST_F(RandomNamesTest, TheEnglishTableHoldsPersonalNames) {
  const std::vector<std::string>& names = RandomNames::RandomNameArray_En();
  ASSERT_EQ(names.size(), 207u);
  size_t single = 0, apostrophes = 0;
  for (const std::string& name : names) {
    EXPECT_GE(name.size(), 3u) << name;
    EXPECT_LE(name.size(), 19u) << name;
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '\'';
    })) << name;
    const size_t spaces = static_cast<size_t>(std::count(name.begin(), name.end(), ' '));
    EXPECT_LE(spaces, 1u) << name;
    single += spaces == 0;
    apostrophes += name.find('\'') != std::string::npos;
  }
  EXPECT_EQ(single, 6u) << "six given names alone, the others with a surname";
  EXPECT_EQ(apostrophes, 2u);
}

// Draws are uniform over the whole table, its ends included, and come from the game's seeded source.
TEST_F(RandomNamesTest, DrawsReachEveryEndOfTheTableAndFollowTheSeed) {
  const std::vector<std::string>& names = RandomNames::RandomNameArray();
  ASSERT_FALSE(names.empty());
  engine::Random::InitState(7);
  const engine::Random::State seeded = engine::Random::Global().state();
  const std::set<std::string> table(names.begin(), names.end());
  std::vector<std::string> first;
  bool sawFirst = false, sawLast = false;
  // 60,000 draws miss a given entry of 3,140 with a chance of about 5e-9.
  for (int i = 0; i < 60000; ++i) {
    const std::string name = RandomNames::GetRandomName();
    ASSERT_TRUE(table.count(name)) << name;
    sawFirst |= name == names.front();
    sawLast |= name == names.back();
    if (first.size() < 20) first.push_back(name);
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawLast);
  engine::Random::Global().SetState(seeded);
  for (const std::string& name : first) EXPECT_EQ(RandomNames::GetRandomName(), name);

  EXPECT_EQ(RandomNames::GetRandomName(0), names.front());
  EXPECT_EQ(RandomNames::GetRandomName(3139), names.back());
  EXPECT_EQ(RandomNames::GetRandomName(3140 * 5 + 1), names[1]);
}

}  // namespace
