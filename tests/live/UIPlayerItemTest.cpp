#include "live/UIPlayerItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A row's character text: the name, a space, then the level's numeral from level 2 to 6 and none
// for the levels a card has before its first upgrade or past the numerals.
TEST(UIPlayerItemTest, TheCharacterTextCarriesTheLevelsNumeral) {
  struct Case {
    int level;
    const char* text;
  };
  for (const Case& c : {Case{-1, "Rogue "}, Case{0, "Rogue "}, Case{1, "Rogue "}, Case{2, "Rogue Ⅱ"},
                        Case{3, "Rogue Ⅲ"}, Case{4, "Rogue Ⅳ"}, Case{5, "Rogue Ⅴ"}, Case{6, "Rogue Ⅵ"},
                        Case{7, "Rogue "}, Case{-5, "Rogue "}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(UIPlayerItem::CharacterText("Rogue", c.level), c.text);
  }
}

}  // namespace
