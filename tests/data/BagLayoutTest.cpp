// The backpack layout: the shipped grid, shapes and bags, and what a faulty layout file loses.
#include "data/BagLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/EnumNames.h"
#include "engine/services/Assets.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Loads the layout by both routes, Load from the assets root and FromJsonText from a string, and
// checks the grid, shapes and bags that result. Complaints arrive through the log rather than the
// return value, so each LogCapture is created before the load it watches. The assets root is
// shared state, which is why the first test sets it again straight after loading, before a failed
// ASSERT could end the test.
TEST(BagLayoutTest, TheShippedLayoutHasEveryShapeAndEveryBagSize) {
  engine::Assets::SetRoot(GAME_ASSETS_DIR);
  LogCapture log;
  const BagLayout layout = BagLayout::Load();
  engine::Assets::SetRoot("");
  EXPECT_EQ(log.Lines(), 0u) << "the shipped layout loads without a complaint";
  EXPECT_EQ(layout.CellSize, 90);
  EXPECT_EQ(layout.LineCells, 6);
  EXPECT_GE(layout.Rows, 4);
  EXPECT_FALSE(layout.ActiveCells.empty());
  EXPECT_LT(layout.ActiveCells.size(), static_cast<size_t>(layout.CellCount())) << "some cells are left to unlock";
  for (int s = 1; s <= BagLayout::kShapeCount; ++s) {
    const BagShapeCells* shape = layout.ShapeOf(static_cast<ItemShape>(s));
    ASSERT_NE(shape, nullptr) << EnumName(static_cast<ItemShape>(s));
    EXPECT_EQ(shape->cells.front(), (BagCellOffset{0, 0}));
  }
  const std::pair<ItemShape, size_t> sizes[] = {{ItemShape::One, 1},    {ItemShape::TwoV, 2},   {ItemShape::TwoH, 2},
                                                {ItemShape::ThreeV, 3}, {ItemShape::ThreeH, 3}, {ItemShape::TwoTwo, 4}};
  for (const auto& [shape, cells] : sizes) EXPECT_EQ(layout.ShapeOf(shape)->cells.size(), cells) << EnumName(shape);
  std::set<size_t> classes;
  bool someNeedAd = false, someFree = false;
  for (const BagShapeCells& bag : layout.Bags) {
    // Bags of three or more cells share class 3, so a four-cell bag counts as 3. A bag without
    // cells would add a 0 and fail the comparison below.
    classes.insert(std::min<size_t>(bag.cells.size(), 3));
    (bag.needsAd ? someNeedAd : someFree) = true;
  }
  EXPECT_EQ(classes, (std::set<size_t>{1, 2, 3}));
  EXPECT_TRUE(someNeedAd && someFree);
}

struct Fault {
  const char* what;
  const char* document;
  const char* logged;
};

TEST(BagLayoutTest, FaultyEntriesAreLoggedAndLeftOut) {
  // At six cells a line, two rows hold 12 cells, so cell 13 lies off the grid.
  const Fault faults[] = {
      {"not JSON", "{", "not a JSON object"},
      {"an active cell off the grid", R"({"Rows": 2, "ActiveCells": [1, 13]})", "active cell 13"},
      {"an unknown shape", R"({"Rows": 1, "ActiveCells": [1], "Shapes": [{"Shape": "Star", "Cells": [[0, 0]]}]})",
       "\"Star\" is not a weapon shape"},
      {"a shape that does not start at its first cell",
       R"({"Rows": 1, "ActiveCells": [1], "Shapes": [{"Shape": "One", "Cells": [[1, 0]]}]})", "first cell is not [0, 0]"},
      {"a cell twice", R"({"Rows": 1, "ActiveCells": [1], "Bags": [{"Cells": [[0, 0], [0, 0]]}]})", "listed twice"},
      {"a half pair", R"({"Rows": 1, "ActiveCells": [1], "Bags": [{"Cells": [[0]]}]})", "not a pair"},
      {"no bag of a size", R"({"Rows": 1, "ActiveCells": [1], "Bags": [{"Cells": [[0, 0]]}]})", "no two-cell bag"},
  };
  for (const Fault& f : faults) {
    // A new capture for each case keeps an earlier complaint from satisfying this search.
    LogCapture log;
    const BagLayout layout = BagLayout::FromJsonText(f.document, "test.json");
    EXPECT_TRUE(log.Contains(f.logged)) << f.what;
    EXPECT_TRUE(log.Contains("test.json")) << f.what << ": the line names the file";
  }
  LogCapture log;
  const BagLayout layout = BagLayout::FromJsonText(
      R"({"Rows": 2, "ActiveCells": [1, 99, 2], "Bags": [{"Cells": [[0, 0]]}, {"Cells": [[0]]}, {"Cells": [[0, 0], [1, 0]]}]})",
      "test.json");
  EXPECT_EQ(layout.ActiveCells, (std::vector<int>{1, 2})) << "the rest loads";
  // The half pair costs its whole bag, so the third entry of the text moves up to index 1.
  ASSERT_EQ(layout.Bags.size(), 2u);
  EXPECT_EQ(layout.Bags[1].cells.size(), 2u);
}

}  // namespace
