/*
 * Checks a grid that places its first LineFeedNum children as a group and starts the others on a
 * new line. A table gives the cell expected for each child, and MakeGrid builds the matching
 * panel. After one frame the placed rectangles and the reported heights are compared with it. Two
 * more tests cover padding with spacing and a line feed changed after layout.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/MyGridLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::ExpectRect;
using uitest::UiTest;

namespace {

struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  GridLayoutGroup::Corner corner;
  int lineFeedNum;
  int children;
  std::vector<std::pair<int, int>> cells;  // (column, row) of each child, row 0 at the top
  int rows;                                // lines the preferred height counts
};

// A 400 x 300 panel (x 120..520, top edge 718) holding a grid of 100 x 50 cells: four per row.
struct Grid {
  // The panel owns the group and the children; these pointers are good only while its canvas
  // lives.
  MyGridLayoutGroup* group = nullptr;
  std::vector<RectTransform*> kids;
};

// Cells 100 wide in a panel of 400 give four columns, the same as the constraint count, so
// flexible and fixed column cases share one set of expected cells.
Grid MakeGrid(Canvas& canvas, const GridCase& c) {
  auto& panel = RectTransform::Create("panel", &canvas.transform());
  panel.SetSizeDelta({400.f, 300.f});
  Grid g;
  g.group = &panel.gameObject().AddComponent<MyGridLayoutGroup>();
  g.group->SetCellSize({100.f, 50.f});
  g.group->SetConstraint(c.constraint);
  g.group->SetConstraintCount(4);
  g.group->SetStartCorner(c.corner);
  g.group->LineFeedNum = c.lineFeedNum;
  for (int i = 0; i < c.children; ++i) {
    auto& kid = RectTransform::Create("kid", &panel.transform());
    // Deliberately not the cell size, so a child that the grid failed to resize would not match
    // its rectangle.
    kid.SetSizeDelta({10.f, 10.f});
    g.kids.push_back(&kid);
  }
  return g;
}

// Rows count downwards while y grows upwards, so the rectangle starts at the bottom of its row:
// column 2, row 1 gives x = 120 + 200 = 320 and y = 718 - 100 = 618.
Rect CellRect(int column, int row) { return {120.f + 100.f * column, 718.f - 50.f * (row + 1), 100.f, 50.f}; }

}  // namespace

TEST_F(UiTest, LineFeedGridPlacesTheFirstGroupApartAndItsHeightCountsEveryPlacedLine) {
  using C = GridLayoutGroup::Constraint;
  using K = GridLayoutGroup::Corner;
  // In "five then four" the group fills row 0 with four children and puts the fifth on row 1; the
  // sixth then starts row 2 although row 1 has three free cells.
  const GridCase cases[] = {
      {"one child alone on the first row", C::Flexible, K::UpperLeft, 1, 5,
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, 2},
      {"five then four", C::Flexible, K::UpperLeft, 5, 9,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}, 3},
      // A whole line for the group: the rest starts after an empty line, which the height counts.
      {"group of a whole line", C::Flexible, K::UpperLeft, 4, 6,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 2}, {1, 2}}, 3},
      {"fewer children than the group", C::Flexible, K::UpperLeft, 5, 3, {{0, 0}, {1, 0}, {2, 0}}, 1},
      {"no line feed", C::Flexible, K::UpperLeft, 0, 6,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}, 2},
      {"fixed columns count the line feed too", C::FixedColumnCount, K::UpperLeft, 1, 6,
       {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}}, 3},
      // Three children use three columns; the mirrored lines stay inside the two placed.
      {"from the lower right the group sits on the bottom line", C::Flexible, K::LowerRight, 1, 3,
       {{2, 1}, {2, 0}, {1, 0}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Canvas& canvas = MakeCanvas();
    Grid g = MakeGrid(canvas, c);
    Frame();
    ASSERT_EQ(g.kids.size(), c.cells.size());
    for (size_t i = 0; i < g.kids.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectRect(g.kids[i]->WorldRect(), CellRect(c.cells[i].first, c.cells[i].second));
    }
    EXPECT_FLOAT_EQ(g.group->preferredHeight(), 50.f * c.rows);
    EXPECT_FLOAT_EQ(g.group->minHeight(), 50.f * c.rows);
  }
}

TEST_F(UiTest, LineFeedGridHeightAddsPaddingAndSpacing) {
  Canvas& canvas = MakeCanvas();
  // Cells and rows stay empty because MakeGrid does not read them; this test states its own
  // numbers.
  Grid g = MakeGrid(canvas, {"", GridLayoutGroup::Constraint::Flexible, GridLayoutGroup::Corner::UpperLeft, 5, 9, {}, 0});
  g.group->SetSpacing({0.f, 10.f});
  g.group->SetPadding({0, 0, 7, 3});
  Frame();
  // Three rows: (50 + 10) x 3 + 10 of padding - 10.
  EXPECT_FLOAT_EQ(g.group->preferredHeight(), 180.f);
  // The fifth child sits alone on row 1, below the top padding of 7 and one row with its spacing,
  // so its top is at 718 - 7 - 60 = 651 and its bottom at 601.
  ExpectRect(g.kids[4]->WorldRect(), {120.f, 718.f - 7.f - 60.f - 50.f, 100.f, 50.f});
}

TEST_F(UiTest, SettingTheLineFeedLaysTheGridOutAtOnce) {
  Canvas& canvas = MakeCanvas();
  Grid g = MakeGrid(canvas, {"", GridLayoutGroup::Constraint::Flexible, GridLayoutGroup::Corner::UpperLeft, 0, 3, {}, 0});
  Frame();
  ExpectRect(g.kids[1]->WorldRect(), CellRect(1, 0));
  // Goes through the setter and not the field that MakeGrid writes, because the setter is what
  // must redo the layout. Child 1 moves from the first row to the start of the second, and two
  // rows of 50 make the height 100.
  g.group->SetLineFeedNum(1);
  // No frame in between.
  ExpectRect(g.kids[1]->WorldRect(), CellRect(0, 1));
  ExpectRect(g.kids[2]->WorldRect(), CellRect(1, 1));
  EXPECT_FLOAT_EQ(g.group->preferredHeight(), 100.f);
}
