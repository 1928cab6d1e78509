/*
 * Checks where rectangles end up on a 640 x 1136 test screen, from plain anchor arithmetic through
 * layout groups, grids, size fitting and canvas scaling to the list of layout parts a copied
 * object carries. The tests build a canvas, hang a panel or other rectangles on it and compare
 * world rectangles, given as x, y, width, height with y growing upwards, against numbers worked
 * out by hand. Anchor results are read straight after a setter, while anything a layout group or
 * fitter decides is read only after Frame() has run the layout pass. The table-driven tests share
 * helpers that build the panel and its children, so the expected numbers depend on the panel's
 * size and place.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using uitest::ExpectRect;
using uitest::UiTest;

namespace {

// One child of the centred panel. The size is the anchor span plus sizeDelta, and the pivot sits
// at the anchor point plus anchoredPosition. For the stretched case with an offset pivot, the
// width is 400 - 100 = 300, the pivot (0, 1) picks the panel's top-left corner (120, 718), and
// moving it by 50 gives x 170 and y 718 - 300 = 418.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect world;  // expected screen rectangle
};

// A 400 x 300 panel centred on the 640 x 1136 screen: it spans x 120..520, y 418..718.
RectTransform& CentredPanel(UiTest&, Canvas& canvas) {
  // The panel's place comes from the default anchors and pivot, which put it in the middle of the
  // canvas; many expected rectangles below are derived from its edges, so changing this size
  // invalidates them.
  auto& panel = RectTransform::Create("panel", &canvas.transform());
  panel.SetSizeDelta({400.f, 300.f});
  return panel;
}

}  // namespace

TEST_F(UiTest, AnchoredRectanglesFollowAnchorsPivotAndSize) {
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {270, 543, 100, 50}},
      {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {130, 428, 380, 280}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 40}, {10, -10}, {130, 668, 50, 40}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {30, 30}, {-5, 5}, {485, 423, 30, 30}},
      {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 20}, {0, 10}, {120, 568, 400, 20}},
      {"pivot at the lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {0, 0}, {320, 568, 10, 10}},
      {"stretched with an offset pivot", {0, 0}, {1, 1}, {0, 1}, {-100, 0}, {50, 0}, {170, 418, 300, 300}},
  };
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = CentredPanel(*this, canvas);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rt = Child(panel, c.name, c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
    ExpectRect(rt.WorldRect(), c.world);
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
    // The local rectangle has the pivot as its origin, so its lower-left corner is minus the pivot
    // times the size: pivot (1, 0) with 30 x 30 gives (-30, 0, 30, 30).
    ExpectRect(rt.rect(), {-c.pivot.x * c.world.width, -c.pivot.y * c.world.height, c.world.width, c.world.height});
  }
}

TEST_F(UiTest, ParentResizeKeepsAnchoredPositionsAndScaleApplies) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = CentredPanel(*this, canvas);
  auto& corner = Child(panel, "corner", {0, 1}, {0, 1}, {10, -10}, {50, 40}, {0, 1});
  auto& band = Child(panel, "band", {0, 0}, {1, 0}, {0, 5}, {-20, 30}, {0.5f, 0});
  panel.SetSizeDelta({200.f, 100.f});  // now x 220..420, y 518..618
  // The top-left anchor is now (220, 618); adding (10, -10) puts the child's top-left at (230,
  // 608), and its height of 40 gives y 568.
  ExpectRect(corner.WorldRect(), {230, 568, 50, 40});
  // The band stretches with the parent, so its width becomes 200 - 20 = 180, while its bottom
  // stays 5 above the panel's lower edge at 518.
  ExpectRect(band.WorldRect(), {230, 523, 180, 30});
  EXPECT_EQ(corner.anchoredPosition(), (Vec2{10, -10}));

  panel.SetLocalScale({2.f, 2.f});  // about its centre (320, 568)
  // Distances from the centre double too: x was 90 left of 320 and is now 180 left of it. The
  // lower edge lay exactly at 568, so y does not move.
  ExpectRect(corner.WorldRect(), {140, 568, 100, 80});
  EXPECT_EQ(corner.rect().width, 50.f);  // the local rectangle does not scale
}

TEST_F(UiTest, PositionsWrittenIntoTheTransformBecomeTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = CentredPanel(*this, canvas);
  auto& item = Child(panel, "item", {0, 1}, {0, 1}, {10, -10}, {50, 40}, {0, 1});
  // A tween moves the object's local position; the rectangle follows and keeps the move when the
  // parent later changes size.
  item.transform().SetLocalPosition(item.transform().localPosition() + Vec2{0.f, 150.f});
  EXPECT_EQ(item.anchoredPosition(), (Vec2{10, 140}));
  panel.SetSizeDelta({400.f, 500.f});
  EXPECT_EQ(item.anchoredPosition(), (Vec2{10, 140}));
  // The panel grew about its centre, so its top edge rose from 718 to 818. The item's top is 140
  // above that, at 958, and its lower edge at 918.
  ExpectRect(item.WorldRect(), {130, 918, 50, 40});

  // Moved under another parent keeping its place on the screen.
  auto& other = Child(canvas, "other", {0, 0}, {0, 0}, {100, 100}, {20, 20});
  const Rect before = item.WorldRect();
  // The second argument keeps the world place, which forces a new anchored position: the item's
  // top-left (130, 958) is measured from the new parent's top-left (90, 110), giving (40, 848).
  item.transform().SetParent(&other.transform(), true);
  ExpectRect(item.WorldRect(), before);
  const Vec2 ap = item.anchoredPosition();
  other.SetSizeDelta({40.f, 40.f});  // the top-left anchor moves by (-10, +10)
  EXPECT_EQ(item.anchoredPosition(), ap);
  ExpectRect(item.WorldRect(), {before.x - 10.f, before.y + 10.f, 50.f, 40.f});
}

TEST_F(UiTest, OffsetsAndEdgeInsetsSetTheRectangleExactly) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = CentredPanel(*this, canvas);
  auto& rt = RectTransform::Create("r", &panel.transform());
  // Stretch takes the offsets of the lower-left and upper-right corners from the parent's corners,
  // so positive values move the first inwards and negative ones the second: x runs 130..490 and y
  // 438..678.
  rt.Stretch({10, 20}, {-30, -40});
  ExpectRect(rt.WorldRect(), {130, 438, 360, 240});
  EXPECT_EQ(rt.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -40}));
  // Only the upper-right corner moves, out to the panel's own corner; the lower-left corner has to
  // stay at (130, 438), so position and size both change.
  rt.SetOffsetMax({0, 0});
  ExpectRect(rt.WorldRect(), {130, 438, 390, 280});
  // An inset call settles one axis and must leave the other alone. The top edge goes to 718 - 5 =
  // 713 and the bottom to 663, while x and width keep the values from the step before.
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
  ExpectRect(rt.WorldRect(), {130, 663, 390, 50});
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
  ExpectRect(rt.WorldRect(), {420, 663, 100, 50});
  // The size asked for is the resulting height, not the sizeDelta, so it has to hold whatever
  // anchors the earlier calls left behind.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
  EXPECT_NEAR(rt.rect().height, 80.f, 1e-4f);
}

namespace {

// A group setup and the rectangles it must produce. The expected entries are matched by index with
// the children left in kids, so a child that the group skips must not stay in that list.
struct LayoutCase {
  const char* name;
  // Builds the group on `panel` (400 x 300, centred) with children; returns them.
  std::function<void(UiTest&, RectTransform& panel, std::vector<RectTransform*>& kids)> build;
  std::vector<Rect> expected;  // children's screen rectangles
};

// Adds a child that starts at 10 x 10 and states its wishes through a LayoutElement. The starting
// size shows through on an axis the group does not control, and a flexible value of -1 claims no
// share of the surplus.
RectTransform& Kid(RectTransform& panel, std::vector<RectTransform*>& kids, Vec2 preferred, Vec2 flexible = {-1, -1}) {
  auto& rt = RectTransform::Create("kid", &panel.transform());
  rt.SetSizeDelta({10, 10});
  auto& le = rt.gameObject().AddComponent<LayoutElement>();
  le.SetPreferredSize(preferred.x, preferred.y);
  le.SetFlexibleSize(flexible.x, flexible.y);
  kids.push_back(&rt);
  return rt;
}

}  // namespace

TEST_F(UiTest, LayoutGroupsPlaceAndSizeChildren) {
  // The panel spans x 120..520, y 418..718 (top edge 718).
  const LayoutCase cases[] = {
      {"column: padding, spacing, preferred heights, widths expanded",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<VerticalLayoutGroup>();
         // Padding is given as left, right, top, bottom. The width is 400 - 20 = 380, and the
         // first child's top is 708; each later one starts 5 below the one before, so the lower
         // edges are 658, 593 and 518.
         g.SetPadding({10, 10, 10, 10});
         g.SetSpacing(5);
         g.SetChildForceExpand(true, false);
         Kid(p, k, {50, 50});
         Kid(p, k, {50, 60});
         Kid(p, k, {50, 70});
       },
       {{130, 658, 380, 50}, {130, 593, 380, 60}, {130, 518, 380, 70}}},
      {"row: surplus shared by force expand",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<HorizontalLayoutGroup>();
         // The preferred widths add up to 200 of 400, and the surplus of 200 is split evenly, not
         // in proportion: each child gets 66.667 on top, so 50 becomes 116.667 and 100 becomes
         // 166.667.
         g.SetChildForceExpand(true, true);
         Kid(p, k, {50, 20});
         Kid(p, k, {50, 20});
         Kid(p, k, {100, 20});
       },
       {{120, 418, 116.667f, 300}, {236.667f, 418, 116.667f, 300}, {353.333f, 418, 166.667f, 300}}},
      {"row: no expansion, aligned to the middle right, heights kept",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<HorizontalLayoutGroup>();
         g.SetChildForceExpand(false, false);
         // Width is controlled and height is not, so the children keep their height of 10 and not
         // the preferred 20. The row is 50 + 10 + 70 = 130 wide and starts at 520 - 130 = 390;
         // centring on 568 gives y 563.
         g.SetChildControlSize(true, false);
         g.SetChildAlignment(TextAnchor::MiddleRight);
         g.SetSpacing(10);
         Kid(p, k, {50, 20});
         Kid(p, k, {70, 20});
       },
       {{390, 563, 50, 10}, {450, 563, 70, 10}}},
      {"row: flexible child takes the surplus",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<HorizontalLayoutGroup>();
         g.SetChildForceExpand(false, true);
         Kid(p, k, {100, 0});
         // With force expand off along the row, the only flexible child receives the whole
         // surplus: 100 + 200 = 300.
         Kid(p, k, {100, 0}, {1, -1});
       },
       {{120, 418, 100, 300}, {220, 418, 300, 300}}},
      {"column: an inactive child and an ignoring child take no room",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<VerticalLayoutGroup>();
         g.SetChildForceExpand(false, false);
         Kid(p, k, {40, 40});
         Kid(p, k, {40, 40}).gameObject().SetActive(false);
         // The skipped children are dropped from the list but remain under the panel, so the
         // second expected rectangle belongs to the last child and lies directly below the first.
         k.pop_back();
         auto& ignored = Kid(p, k, {40, 40});
         ignored.gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
         k.pop_back();
         Kid(p, k, {40, 40});
       },
       {{120, 678, 40, 40}, {120, 638, 40, 40}}},
      {"grid: flexible columns from the width, upper left",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<GridLayoutGroup>();
         // Three columns take 3 x 100 + 2 x 10 = 320 of the 400 px, and a fourth would need 430,
         // so the fourth child starts a second row, 110 lower.
         g.SetCellSize({100, 100});
         g.SetSpacing({10, 10});
         for (int i = 0; i < 5; ++i) Kid(p, k, {0, 0});
       },
       {{120, 618, 100, 100}, {230, 618, 100, 100}, {340, 618, 100, 100}, {120, 508, 100, 100}, {230, 508, 100, 100}}},
      {"grid: two fixed columns from the lower right, centred",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<GridLayoutGroup>();
         g.SetCellSize({50, 50});
         g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
         g.SetConstraintCount(2);
         g.SetStartCorner(GridLayoutGroup::Corner::LowerRight);
         g.SetChildAlignment(TextAnchor::MiddleCenter);
         for (int i = 0; i < 3; ++i) Kid(p, k, {0, 0});
       },
       // The grid is 100 x 100 centred: x 270..370, y 518..618; filled from the lower right.
       {{320, 518, 50, 50}, {270, 518, 50, 50}, {320, 568, 50, 50}}},
      {"grid: vertical start axis with padding",
       [](UiTest&, RectTransform& p, std::vector<RectTransform*>& k) {
         auto& g = p.gameObject().AddComponent<GridLayoutGroup>();
         g.SetCellSize({100, 100});
         g.SetPadding({20, 0, 20, 0});
         g.SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
         for (int i = 0; i < 3; ++i) Kid(p, k, {0, 0});
       },
       // 280 px of height fit two rows: down the first column, then the second.
       {{140, 598, 100, 100}, {140, 498, 100, 100}, {240, 598, 100, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = CentredPanel(*this, canvas);
    std::vector<RectTransform*> kids;
    c.build(*this, panel, kids);
    // The builders only configure components; the children are placed when the frame runs the
    // layout pass, so their rectangles mean nothing before this call.
    Frame();
    // This must stop the case on a mismatch, because the loop below indexes the expected list by
    // the number of children.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      SCOPED_TRACE(i);
      // The tolerance is wider than elsewhere because widths such as 116.667 are thirds rounded to
      // three decimals.
      ExpectRect(kids[i]->WorldRect(), c.expected[i], 0.01f);
    }
  }
}

TEST_F(UiTest, FittedContentGrowsWithItsChildrenAndRelaysOutWhenOneIsAdded) {
  Canvas& canvas = MakeCanvas();
  // Anchor and pivot are both top-left, so the top edge stays at 1136 while the fitter changes the
  // height, and the content grows downwards from a starting height of 0.
  auto& content = Child(canvas, "content", {0, 1}, {0, 1}, {0, 0}, {200, 0}, {0, 1});
  auto& group = content.gameObject().AddComponent<VerticalLayoutGroup>();
  group.SetPadding({0, 0, 5, 5});
  group.SetSpacing(10);
  group.SetChildForceExpand(true, false);
  auto& fitter = content.gameObject().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i) Kid(content, kids, {0, 40});
  Frame();
  EXPECT_NEAR(content.rect().height, 5 + 40 * 3 + 10 * 2 + 5, 1e-3f);
  // A text child reports its wrapped height: 30 characters of 7 px in a 200 px column, 14 px lines.
  auto& label = RectTransform::Create("label", &content.transform());
  auto& text = label.gameObject().AddComponent<Text>();
  // A line holds 28 characters of 7 px in 200 px. The first three words with their spaces take 29,
  // or 203 px, so the third word wraps and the label is two lines high.
  text.SetText("aaaaaaaaa bbbbbbbbb ccccccccc dd");
  Frame();
  EXPECT_NEAR(label.rect().height, 28.f, 1e-3f);
  EXPECT_NEAR(content.rect().height, 5 + 40 * 3 + 28 + 10 * 3 + 5, 1e-3f);
  // The label is the last child, so it rests on the bottom padding: with a content height of 188
  // its lower edge is at 1136 - 188 + 5 = 953.
  EXPECT_NEAR(label.WorldRect().y, 1136.f - content.rect().height + 5.f, 1e-3f);
  // Removing a child is seen without being told.
  kids[0]->gameObject().SetActive(false);
  Frame();
  EXPECT_NEAR(content.rect().height, 5 + 40 * 2 + 28 + 10 * 2 + 5, 1e-3f);
}

TEST_F(UiTest, CanvasScalesItsReferenceResolutionToTheScreen) {
  Canvas& canvas = MakeCanvas();
  // The screen is 640 x 1136. A canvas laid out for 320 x 568 is drawn twice as large.
  canvas.SetReferenceResolution({320.f, 568.f});
  Frame();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.f);
  uitest::ExpectRect(canvas.rectTransform().rect(), {-160, -284, 320, 568});
  auto& corner = Child(canvas, "corner", {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {1, 1});
  // Offsets and sizes are in canvas units and double on the screen: the right edge is 640 - 20 =
  // 620 and the top 1136 - 20 = 1116, from which 100 x 40 is taken.
  uitest::ExpectRect(corner.WorldRect(), {520, 1076, 100, 40});
  // Matching the height of a wider reference: width ratio 0.5, height ratio 1 -> 1 at match 1,
  // and the geometric mean (0.7071) half-way.
  canvas.SetReferenceResolution({1280.f, 1136.f});
  canvas.SetMatchWidthOrHeight(1.f);
  Frame();
  EXPECT_NEAR(canvas.scaleFactor(), 1.f, 1e-5f);
  canvas.SetMatchWidthOrHeight(0.5f);
  Frame();
  EXPECT_NEAR(canvas.scaleFactor(), 0.70710678f, 1e-5f);
  // The canvas rectangle is the screen divided by the scale, about 905 units wide here, so neither
  // reference side is matched exactly.
  EXPECT_NEAR(canvas.rectTransform().rect().width, 640.f / 0.70710678f, 1e-2f);
  // A nested canvas uses the root's scale.
  auto& inner = Child(canvas, "inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Canvas& nested = inner.gameObject().AddComponent<Canvas>();
  EXPECT_FALSE(nested.isRootCanvas());
  EXPECT_EQ(&nested.rootCanvas(), &canvas);
  EXPECT_NEAR(nested.scaleFactor(), 0.70710678f, 1e-5f);
  // A zero side would become a divisor in the width ratio; the setter keeps the earlier resolution
  // instead.
  canvas.SetReferenceResolution({0.f, 100.f});  // refused
  EXPECT_EQ(canvas.referenceResolution(), (Vec2{1280.f, 1136.f}));
}

namespace {
// A grid whose first child sits alone on the first line (a subclass placing cells itself).
class FirstAloneGrid : public GridLayoutGroup {
 protected:
  void SetCellsAlongAxis(int axis) override {
    if (axis == 0) {
      GridLayoutGroup::SetCellsAlongAxis(0);
      return;
    }
    const Cells c = CountCells(static_cast<int>(rectChildren().size()));
    for (size_t i = 0; i < rectChildren().size(); ++i) {
      const int slot = i == 0 ? 0 : static_cast<int>(i) + c.perMainAxis - 1;
      SetChildAlongAxis(*rectChildren()[i], 0, (cellSize().x + spacing().x) * (slot % c.perMainAxis), cellSize().x);
      SetChildAlongAxis(*rectChildren()[i], 1, (cellSize().y + spacing().y) * (slot / c.perMainAxis), cellSize().y);
    }
  }
};
}  // namespace

TEST_F(UiTest, GridPlacementCanBeReplacedBySubclasses) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = CentredPanel(*this, canvas);
  auto& grid = panel.gameObject().AddComponent<FirstAloneGrid>();
  // Four cells of 100 fill the 400 px exactly. The base class would put the second child at (220,
  // 618), so its place below the first shows that the override ran.
  grid.SetCellSize({100, 100});
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) Kid(panel, kids, {0, 0});
  Frame();
  uitest::ExpectRect(kids[0]->WorldRect(), {120, 618, 100, 100});
  uitest::ExpectRect(kids[1]->WorldRect(), {120, 518, 100, 100});  // 4 per line: the second line
  uitest::ExpectRect(kids[4]->WorldRect(), {420, 518, 100, 100});
}

TEST_F(UiTest, OnlyChangesALayoutCanSeeAskForALayoutPass) {
  Canvas& canvas = MakeCanvas();
  auto& freeRt = Child(canvas, "free", {0, 0}, {0, 0}, {100, 100}, {200, 40});
  Text& free = freeRt.gameObject().AddComponent<Text>();
  auto& column = Child(canvas, "column", {0, 1}, {0, 1}, {0, 0}, {200, 400}, {0, 1});
  column.gameObject().AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
  auto& rowRt = RectTransform::Create("row", &column.transform());
  Text& row = rowRt.gameObject().AddComponent<Text>();
  Frame();
  // The first frame lays out the new objects; the second has nothing left to do, and its
  // statistics give the settled baseline.
  Frame();
  EXPECT_FALSE(UISystem::lastStats().relaidOut);  // settled

  // This rectangle has no layout group above it and no fitter on it, so neither its text nor its
  // size can affect a layout.
  free.SetText("a new score");
  freeRt.SetSizeDelta({300, 40});
  Frame();
  EXPECT_FALSE(UISystem::lastStats().relaidOut);  // nothing lays it out

  row.SetText("a line that the column wraps twice");
  Frame();
  EXPECT_TRUE(UISystem::lastStats().relaidOut);
  EXPECT_NEAR(rowRt.rect().height, 28.f, 1e-3f);  // 34 characters of 7 px: two lines in 200 px
  Frame();
  // The sizes that the pass itself wrote must not ask for another pass, or the layout would run
  // every frame.
  EXPECT_FALSE(UISystem::lastStats().relaidOut);

  // The column has to close the gap of a child that goes inactive, so this counts as a change that
  // a layout sees.
  rowRt.gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(UISystem::lastStats().relaidOut);
}

// A strip's cell copied from a template in play lists its own layout parts as a rectangle built
// with those parts on the spot does, and the list has its room from the copy: it fills without
// growing (three parts would leave room for four after growing one by one).
TEST_F(UiTest, ACopiedRectangleListsItsOwnLayoutPartsAsOneBuiltOnTheSpot) {
  struct Case {
    const char* name;
    void (*build)(GameObject&);
  };
  const Case cases[] = {
      {"no layout part", [](GameObject&) {}},
      {"an image", [](GameObject& o) { o.AddComponent<UIImage>(); }},
      {"a text, a fitter and an ignorer",
       [](GameObject& o) {
         o.AddComponent<Text>().SetText("X2");
         o.AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
         o.AddComponent<LayoutElement>();
       }},
      {"a group, an image and a fitter",
       [](GameObject& o) {
         o.AddComponent<UIImage>();
         o.AddComponent<HorizontalLayoutGroup>();
         o.AddComponent<ContentSizeFitter>();
       }},
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& original = Child(canvas, "template", {0, 0}, {0, 0}, {50, 50}, {80, 40});
    c.build(original.gameObject());
    auto& spot = Child(canvas, "spot", {0, 0}, {0, 0}, {50, 50}, {80, 40});
    // The same builder runs on the template and on this object, so parts are added in the same
    // order and the two lists can be compared index by index.
    c.build(spot.gameObject());
    GameObject& copy = Instantiate(original.gameObject(), &canvas.transform());
    auto* copied = copy.GetComponent<RectTransform>();
    ASSERT_NE(copied, nullptr);

    const LayoutParts& want = spot.layoutComponents();
    const LayoutParts& got = copied->layoutComponents();
    ASSERT_EQ(got.entries.size(), want.entries.size());
    // Equal capacity and size mean that the room was reserved before filling. For the case without
    // parts both are 0.
    EXPECT_EQ(got.entries.capacity(), got.entries.size()) << "the list grew as it was filled";
    for (size_t i = 0; i < got.entries.size(); ++i) {
      SCOPED_TRACE(i);
      const LayoutParts::Entry& g = got.entries[i];
      const LayoutParts::Entry& w = want.entries[i];
      ASSERT_TRUE(g.owner);
      EXPECT_EQ(&g.owner->gameObject(), &copy) << "a part of the template is listed";
      // The dynamic types are compared, since the list holds its owners through a common base.
      EXPECT_EQ(typeid(*g.owner.get()), typeid(*w.owner.get()));
      // The pointers belong to different objects and can never be equal, so only whether each role
      // is filled is compared.
      EXPECT_EQ(g.element != nullptr, w.element != nullptr);
      EXPECT_EQ(g.controller != nullptr, w.controller != nullptr);
      EXPECT_EQ(g.selfController, w.selfController);
      EXPECT_EQ(g.ignorer != nullptr, w.ignorer != nullptr);
    }
    // All cases share one canvas, so the objects of this case are removed before the next one
    // builds its own.
    Destroy(&original.gameObject());
    Destroy(&spot.gameObject());
    Destroy(&copy);
  }
}
