// The backpack grid: neighbours, drops (placing, pushing out, merging, unlocking), the run's weapons
// rebuilt from the placed shapes in a real run data, and the placement saved and restored.
#include "run/BagGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RunFixture.h"
#include "data/GameSave.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using Outcome = BagGrid::Outcome;
using Cells = std::vector<BagCellOffset>;

// Offsets are column first, then row, from the cell the shape is dropped on: kTwoH dropped on 8
// covers 8 and 9.
const Cells kOne{{0, 0}};
const Cells kTwoH{{0, 0}, {1, 0}};
const Cells kThreeH{{0, 0}, {1, 0}, {2, 0}};

// The shipped layout (five rows of six) with the middle twelve cells usable: 8-11, 14-17, 20-23.
BagLayout TestLayout() {
  // Starts from the shipped layout so that whatever is not set below keeps its shipped value.
  BagLayout layout = BagLayout::Load();
  layout.Rows = 5;
  layout.LineCells = 6;
  // Cells are numbered from 1, row by row with six in each, so 8 is the second cell of the second
  // row. The usable block leaves a ring of locked cells one cell wide on all sides, which the
  // unlocking cases need.
  layout.ActiveCells = {8, 9, 10, 11, 14, 15, 16, 17, 20, 21, 22, 23};
  return layout;
}

// The grid is bound to the fixture's run data, so the tests can check each drop twice: where the
// shape lies in the grid, and which weapons the run then fights with.
class BagGridTest : public runtest::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    local->SetCharacter(shipped->AllCharacter[0]);
    grid = BagGrid(TestLayout());
    // Binding follows the assignment above, because that replaces the whole grid.
    grid.Bind(local);
    tier1 = shipped->FindWeapon(20005);
    ASSERT_NE(tier1, nullptr);
    tier2 = tier1->HigherLevelCard;
    ASSERT_NE(tier2, nullptr);
    // Climbs to the last card of the chain, the one without a higher card, which therefore has
    // nothing to merge into.
    top = tier2;
    while (top->HigherLevelCard) top = top->HigherLevelCard;
    other = shipped->FindWeapon(20009);
    ASSERT_NE(other, nullptr);
  }
  BagItem& Weapon(WeaponCard* card, const Cells& cells) {
    items.push_back(std::make_unique<BagItem>(card, cells));
    return *items.back();
  }
  BagItem& Bag(const Cells& cells, bool adLock = false) {
    items.push_back(std::make_unique<BagItem>(BagItem::Bag(0, cells, adLock)));
    return *items.back();
  }
  // The card numbers the run data fights with (its listed shapes), in order.
  std::vector<int> Fighting() const {
    std::vector<int> numbers;
    for (const BagShape* s : local->BagShapes) numbers.push_back(s->Weapon()->CardNumber);
    return numbers;
  }
  // Compares card numbers and not pointers, so separate copies of one card are counted together.
  int Held(const WeaponCard* card) const {
    return static_cast<int>(std::count_if(local->Weapons.begin(), local->Weapons.end(),
                                          [&](const WeaponCard* w) { return w->CardNumber == card->CardNumber; }));
  }

  BagGrid grid;
  WeaponCard *tier1 = nullptr, *tier2 = nullptr, *top = nullptr, *other = nullptr;
  // Each item has its own allocation, because the grid, the drops and the tests keep pointers and
  // references to items that must stay valid when this vector grows.
  std::vector<std::unique_ptr<BagItem>> items;
};

TEST_F(BagGridTest, NeighboursStopAtTheGridsEdges) {
  // The order is above, below, left, right, with 0 for none, which is free because numbering
  // starts at 1. For cell 15 the rows give 15 - 6 = 9 and 15 + 6 = 21.
  const std::pair<int, std::array<int, 4>> cases[] = {
      {1, {0, 7, 0, 2}},       // no neighbour above
      {7, {1, 13, 0, 8}},      // first column of the second row: no left neighbour
      {12, {6, 18, 11, 0}},    // last column: no right neighbour
      {15, {9, 21, 14, 16}},
      {30, {24, 0, 29, 0}},    // last cell
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(grid.Neighbours(cell), expected) << "cell " << cell;
  EXPECT_FALSE(grid.HasCell(0));
  EXPECT_FALSE(grid.HasCell(31));
  // Cell 6 ends the first row. Simply adding one would give 7, the first cell of the second row.
  EXPECT_EQ(grid.CellAt(6, 1, 0), BagGrid::kNone) << "a shape does not wrap onto the next row";
}

struct DropCase {
  const char* what;
  // Already placed: a weapon ('1' tier one, '2' tier two, 'T' top of its chain, 'O' another) on one cell.
  std::vector<std::pair<char, int>> placed;
  char dropped;  // as above, or 'B' a bag, 'A' an advert-locked bag
  Cells cells;
  // The cell under the shape's {0, 0}, or kNone for a drop outside the grid.
  int anchor;
  Outcome outcome;
  std::vector<int> lies;  // the dropped shape's cells after the drop (or the cells unlocked)
  size_t pushedOut;
};

TEST_F(BagGridTest, ADropPlacesPushesOutMergesOrUnlocks) {
  // Two cells dropped on 11 also need 12, which is locked, so the shape goes back. A bag of three
  // dropped on 2 needs 2, 3 and 4, all locked and right above the usable 8, 9 and 10, so it
  // unlocks them; dropped on 7 it would cover the usable 8. A merge does not need equal shapes:
  // two cells may cover a one-cell weapon of the same card.
  const DropCase cases[] = {
      {"on usable cells it is placed", {}, '1', kTwoH, 8, Outcome::Placed, {8, 9}, 0},
      {"one cell over a locked cell: back to the row", {}, '1', kTwoH, 11, Outcome::Returned, {}, 0},
      {"outside the grid: back to the row", {}, '1', kOne, BagGrid::kNone, Outcome::Returned, {}, 0},
      {"the occupants go back to the row", {{'O', 9}, {'O', 8}}, '1', kTwoH, 8, Outcome::Placed, {8, 9}, 2},
      {"exactly onto an identical weapon: merged", {{'1', 8}}, '1', kOne, 8, Outcome::Merged, {}, 0},
      {"onto the same weapon of another tier: placed, the other pushed out", {{'2', 8}}, '1', kOne, 8,
       Outcome::Placed, {8}, 1},
      {"the top of a chain never merges", {{'T', 8}}, 'T', kOne, 8, Outcome::Placed, {8}, 1},
      {"covering an identical weapon's cells: merged", {{'1', 9}}, '1', kTwoH, 8, Outcome::Merged, {}, 0},
      {"a bag on locked cells touching the usable ones unlocks them", {}, 'B', kThreeH, 2, Outcome::Unlocked,
       {2, 3, 4}, 0},
      {"a bag over a usable cell goes back", {}, 'B', kThreeH, 7, Outcome::Returned, {}, 0},
      {"a bag touching no usable cell goes back", {}, 'B', kOne, 1, Outcome::Returned, {}, 0},
      {"a bag off the grid's edge goes back", {}, 'B', kTwoH, 6, Outcome::Returned, {}, 0},
      {"an advert-locked bag that fits waits for its advert", {}, 'A', kOne, 2, Outcome::NeedsAd, {2}, 0},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    local->RemoveAllWeapons();
    local->BagUnlocks.clear();
    // The grid holds pointers to the items, so it has to let go of them before the next line frees
    // them.
    grid.Forget();
    items.clear();
    const auto card = [&](char k) { return k == '1' ? tier1 : k == '2' ? tier2 : k == 'T' ? top : other; };
    for (const auto& [kind, cell] : c.placed)
      ASSERT_EQ(grid.DropAt(Weapon(card(kind), kOne), cell).outcome, Outcome::Placed);
    BagItem& item = c.dropped == 'B' || c.dropped == 'A' ? Bag(c.cells, c.dropped == 'A') : Weapon(card(c.dropped), c.cells);
    const BagGrid::Drop drop = grid.DropAt(item, c.anchor);
    EXPECT_EQ(drop.outcome, c.outcome);
    EXPECT_EQ(drop.pushedOut.size(), c.pushedOut);
    for (const BagItem* out : drop.pushedOut) EXPECT_FALSE(grid.ContainsItem(*out));
    if (c.outcome == Outcome::Placed) {
      EXPECT_EQ(std::vector<int>(item.CellIds().begin(), item.CellIds().end()), c.lies);
      for (int cell : c.lies) EXPECT_EQ(grid.Occupant(cell), &item);
    } else {
      // Applies to every outcome but Placed: a merged weapon lives on in the other shape, and a
      // bag never lies in the grid as an item.
      EXPECT_FALSE(grid.ContainsItem(item));
    }
    if (c.outcome == Outcome::Merged) {
      ASSERT_NE(drop.mergedInto, nullptr);
      // The raised weapon is the one that was already lying there. Both are tier one in all the
      // merging cases, so the result is tier two.
      EXPECT_EQ(drop.mergedInto->Weapon(), tier2);
    }
    if (c.outcome == Outcome::Unlocked || c.outcome == Outcome::NeedsAd) {
      EXPECT_EQ(drop.cells, c.lies);
    }
    // Cells must be usable afterwards, except when the bag still waits for its advert. That case
    // lies on cell 2, which has to stay locked until the advert is done.
    for (int cell : c.lies) EXPECT_EQ(grid.IsActive(cell), c.outcome != Outcome::NeedsAd || cell != 2) << cell;
    // The run fights with exactly the placed weapons.
    std::vector<int> placed;
    for (const BagItem* p : grid.Placed()) placed.push_back(p->Weapon()->CardNumber);
    // Compares the order too: the run lists its shapes in the same order as the grid.
    EXPECT_EQ(Fighting(), placed);
    EXPECT_EQ(local->Weapons.size(), placed.size());
  }
}

TEST_F(BagGridTest, MovingAPlacedWeaponLeavesItOnTheNewCellsOnly) {
  BagItem& item = Weapon(tier1, kTwoH);
  ASSERT_EQ(grid.DropAt(item, 8).outcome, Outcome::Placed);
  // The old cells 8 and 9 and the new ones 9 and 10 share cell 9, so the item must not be taken
  // for an occupant in its own way.
  const BagGrid::Drop moved = grid.DropAt(item, 9);
  EXPECT_EQ(moved.outcome, Outcome::Placed);
  EXPECT_TRUE(moved.pushedOut.empty()) << "it does not push itself out";
  EXPECT_EQ(grid.Occupant(8), nullptr);
  EXPECT_EQ(grid.Occupant(9), &item);
  EXPECT_EQ(grid.Occupant(10), &item);
  EXPECT_EQ(item.PlaceBagItem(), 9);
  EXPECT_EQ(Fighting(), (std::vector<int>{tier1->CardNumber}));
  grid.RemoveItem(item);
  EXPECT_TRUE(local->Weapons.empty()) << "dragged out of the grid, its weapon leaves the run";
  EXPECT_EQ(grid.Occupant(9), nullptr);
}

TEST_F(BagGridTest, AMergeByDropRebuildsTheWeaponsWhereverTheTargetStands) {
  // Row onto row: nothing fights yet.
  BagItem& a = Weapon(tier1, kOne);
  BagItem& b = Weapon(tier1, kOne);
  // The dragged shape comes first and the target second; the target is the one that rises a tier.
  // Neither lies in the grid, so the run must not gain a weapon.
  EXPECT_EQ(grid.DropOn(a, b).outcome, Outcome::Merged);
  EXPECT_EQ(b.Weapon(), tier2);
  EXPECT_TRUE(local->Weapons.empty());
  // Row onto a placed one: the placed one fights at its new tier at once.
  BagItem& placed = Weapon(tier1, kOne);
  ASSERT_EQ(grid.DropAt(placed, 8).outcome, Outcome::Placed);
  BagItem& fromRow = Weapon(tier1, kOne);
  EXPECT_EQ(grid.DropOn(fromRow, placed).outcome, Outcome::Merged);
  EXPECT_EQ(Fighting(), (std::vector<int>{tier2->CardNumber}));
  // The old weapon has to leave the run as the new one comes in, or the merge would leave both
  // fighting.
  EXPECT_EQ(Held(tier1), 0);
  EXPECT_EQ(Held(tier2), 1);
  // Different tiers, or a bag, never merge: the dragged shape goes back.
  BagItem& low = Weapon(tier1, kOne);
  EXPECT_EQ(grid.DropOn(low, placed).outcome, Outcome::Returned);
  EXPECT_EQ(grid.DropOn(Bag(kOne), placed).outcome, Outcome::Returned);
  EXPECT_EQ(placed.Weapon(), tier2);
}

TEST_F(BagGridTest, AWeaponGainedOutsideTheGridStaysThroughBagChanges) {
  // This weapon has no shape in the grid. When the weapons are rebuilt from the shapes, only those
  // that came from shapes may be replaced, or it would be lost.
  local->AddWeapon(tier1, false);  // as an item that grants a weapon does
  BagItem& item = Weapon(tier1, kOne);
  ASSERT_EQ(grid.DropAt(item, 8).outcome, Outcome::Placed);
  EXPECT_EQ(Held(tier1), 2);
  BagItem& second = Weapon(tier1, kOne);
  // The merge turns the placed tier one into tier two, so the run goes from two tier-one weapons
  // to one of each tier.
  ASSERT_EQ(grid.DropAt(second, 8).outcome, Outcome::Merged);
  EXPECT_EQ(Held(tier1), 1) << "the granted one is kept";
  EXPECT_EQ(Held(tier2), 1);
  grid.RemoveItem(item);
  EXPECT_EQ(Held(tier2), 0);
  EXPECT_EQ(Held(tier1), 1);
}

TEST_F(BagGridTest, ThePlacementIsSavedAndRestoredWithoutItsBadCells) {
  // Cell 2 is not among the layout's usable cells; this list alone makes it possible to place the
  // second weapon there.
  local->BagUnlocks = {2};
  BagItem& a = Weapon(tier1, kTwoH);
  BagItem& b = Weapon(other, kOne);
  ASSERT_EQ(grid.DropAt(a, 14).outcome, Outcome::Placed);
  ASSERT_EQ(grid.DropAt(b, 2).outcome, Outcome::Placed);
  const std::shared_ptr<GameSave> save = local->BuildGameSave({}, -1, false);
  ASSERT_EQ(save->BagItems.size(), 2u);
  // A saved shape holds the cell it was dropped on, its card number and all the cells it covers,
  // so it can be put back without working out the offsets again.
  EXPECT_EQ(save->BagItems[0], (SaveDragItem{14, tier1->CardNumber, {14, 15}}));
  EXPECT_EQ(save->BagItems[1], (SaveDragItem{2, other->CardNumber, {2}}));
  EXPECT_EQ(save->BagUnLocks, (std::vector<int32_t>{2}));

  // A resumed run: the run data holds the weapons, the grid gets its shapes back.
  BagGrid resumed(TestLayout());
  resumed.Bind(local);
  BagItem& ra = Weapon(tier1, kTwoH);
  BagItem& rb = Weapon(other, kOne);
  BagItem& bad = Weapon(tier2, kOne);
  LogCapture log;
  EXPECT_TRUE(resumed.Restore(ra, save->BagItems[0]));
  // The grid has 30 cells, so 99 is skipped with a line in the log and the shape is restored on
  // the remaining cell 2. Restore fails when no cell is left, as in the next case.
  EXPECT_TRUE(resumed.Restore(rb, {2, other->CardNumber, {99, 2}}));
  EXPECT_TRUE(log.Contains("saved cell 99"));
  EXPECT_FALSE(resumed.Restore(bad, {77, tier2->CardNumber, {77, 14}})) << "cell 77 is none and 14 is taken";
  EXPECT_TRUE(log.Contains("taken already"));
  // Called once all the shapes are back. The run data already holds both weapons, so the shapes
  // have to be matched to them and not add their own, which would make four.
  resumed.AdoptRestored();
  EXPECT_EQ(ra.PlaceBagItem(), 14);
  EXPECT_EQ(std::vector<int>(ra.CellIds().begin(), ra.CellIds().end()), (std::vector<int>{14, 15}));
  EXPECT_EQ(std::vector<int>(rb.CellIds().begin(), rb.CellIds().end()), (std::vector<int>{2}));
  EXPECT_TRUE(resumed.IsActive(2)) << "the unlocked cell is usable";
  EXPECT_EQ(Fighting(), (std::vector<int>{tier1->CardNumber, other->CardNumber}));
  EXPECT_EQ(local->Weapons.size(), 2u) << "no weapon given twice";
  grid.Forget();
}

}  // namespace
