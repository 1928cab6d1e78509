// The equipment line table as the data file gives it: a table that the pieces could not roll
// from is refused as a whole, naming its fault.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "data/EquipStatLines.h"

namespace {

// The defaults make a valid row with one value per tier for four tiers, so a test case spells out
// only the part it wants to break.
nlohmann::json Line(const char* key, nlohmann::json values = {1, 2, 3, 4}, nlohmann::json gains = {0.5, 1.0, 1.5, 2.0}) {
  return {{"Key", key}, {"Values", values}, {"LevelUpValues", gains}};
}

TEST(EquipStatLinesTest, AGoodTableReadsInOrder) {
  const auto table = EquipStatLines::LoadFromAsset({{"Lines", {Line("stat_dodge"), Line("stat_luck", {5, 10, 25, 40})}}});
  ASSERT_TRUE(table.ok()) << table.error();
  ASSERT_EQ(table.value().Lines.size(), 2u);
  // RowOf gives the position in Lines counted from 0, and -1 for a key that is not in the table.
  EXPECT_EQ(table.value().RowOf(StatKey("stat_luck")), 1);
  EXPECT_EQ(table.value().RowOf(StatKey("stat_armor")), -1);
  EXPECT_EQ(table.value().Lines[1].Values, (std::vector<int>{5, 10, 25, 40}));
  EXPECT_FLOAT_EQ(table.value().Lines[0].LevelUpValues[3], 2.f);
}

TEST(EquipStatLinesTest, ATableThePiecesCannotRollFromIsRefused) {
  struct Case {
    const char* what;
    nlohmann::json doc;
    const char* error;
  };
  // The faulty row is sometimes the first and sometimes the second, so the index in the message
  // has to be the real one. Each document breaks a single rule, which keeps the expected message
  // unambiguous.
  const Case cases[] = {
      {"one line: a ring needs two", {{"Lines", {Line("stat_dodge")}}}, "field Lines: needs at least 2 lines, found 1"},
      {"three tiers", {{"Lines", {Line("stat_dodge", {1, 2, 3}), Line("stat_luck")}}},
       "field Lines[0].Values: needs 4 entries, one per tier, found 3"},
      {"five gains", {{"Lines", {Line("stat_dodge"), Line("stat_luck", {1, 2, 3, 4}, {1, 1, 1, 1, 1})}}},
       "field Lines[1].LevelUpValues: needs 4 entries, one per tier, found 5"},
      {"no key", {{"Lines", {Line(""), Line("stat_luck")}}}, "field Lines[0].Key: missing"},
      {"a key twice", {{"Lines", {Line("stat_luck"), Line("stat_dodge"), Line("stat_luck")}}},
       "field Lines: 'stat_luck' is listed twice (entries 0 and 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = EquipStatLines::LoadFromAsset(c.doc);
    // An ASSERT, because error() is read next and only a refused table has one.
    ASSERT_FALSE(table.ok());
    // Searched for as a part of the message, so other text may surround it; the file name is
    // checked separately.
    EXPECT_NE(table.error().find(c.error), std::string::npos) << table.error();
    EXPECT_NE(table.error().find("Singletons/EquipStatLines.json"), std::string::npos) << table.error();
  }
}

}  // namespace
