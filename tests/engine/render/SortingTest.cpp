/*
 * Checks the order in which Drawable::CollectSorted hands out renderers and which ones it leaves
 * out. The first three tests compare the collected list directly, so they need no camera or
 * target; the last one draws frames and reads pixels to show that a later drawable covers an
 * earlier one. The layer list is global, so a test that names layers sets its own list first, and
 * the fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {
struct Entry {
  const char* name;
  const char* layer;
  int order;
  float z;
};
}  // namespace

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenDepthThenCreation) {
  SortingLayers::Set({"Background", "Default", "Player", "Effects"});
  // Created out of order on purpose, so creation order alone cannot pass. The layer outranks the
  // order: bg has order 100 yet comes first, fx has -5 yet comes last. Within Default at order 0
  // the larger z is drawn earlier: far (10), the two ties (0), near (-1).
  const Entry entries[] = {
      {"fx", "Effects", -5, 0.f},      {"player_front", "Player", 2, 0.f}, {"player_back", "Player", 1, 0.f},
      {"bg", "Background", 100, 0.f},  {"far", "Default", 0, 10.f},       {"near", "Default", 0, -1.f},
      {"tie_first", "Default", 0, 0.f}, {"tie_second", "Default", 0, 0.f},
  };
  for (const auto& e : entries) {
    auto& go = GameObject::Create(e.name);
    go.transform().SetZ(e.z);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSortingLayer(e.layer);
    sr.SetSortingOrder(e.order);
  }
  std::vector<Drawable*> order;
  Drawable::CollectSorted(order);
  std::vector<std::string> names;
  for (auto* d : order) names.push_back(d->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"bg", "far", "tie_first", "tie_second", "near", "player_back",
                                             "player_front", "fx"}));
}

TEST_F(RenderTest, UnknownLayerDrawsAsDefaultAndWarnsOnce) {
  SortingLayers::Set({"Low", "Default", "High"});
  auto& a = GameObject::Create("a").AddComponent<SpriteRenderer>();
  a.SetSortingLayer("High");
  auto& b = GameObject::Create("b").AddComponent<SpriteRenderer>();
  b.SetSortingLayer("NoSuchLayer");
  auto& c = GameObject::Create("c").AddComponent<SpriteRenderer>();
  c.SetSortingLayer("Low");
  // Read after the layers are assigned, so the one warning has to come from the two collections
  // below.
  const auto warnsBefore = log::counters().warn.load();
  std::vector<Drawable*> order;
  Drawable::CollectSorted(order);
  Drawable::CollectSorted(order);
  EXPECT_EQ(log::counters().warn.load() - warnsBefore, 1u);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &c);
  EXPECT_EQ(order[1], &b);
  EXPECT_EQ(order[2], &a);
  EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), SortingLayers::IndexOf("Default"));
}

TEST_F(RenderTest, InactiveDisabledAndDestroyedRenderersAreNotDrawn) {
  auto& shown = GameObject::Create("shown").AddComponent<SpriteRenderer>();
  auto& hiddenObj = GameObject::Create("hidden");
  hiddenObj.AddComponent<SpriteRenderer>();
  hiddenObj.SetActive(false);
  auto& disabled = GameObject::Create("disabled").AddComponent<SpriteRenderer>();
  disabled.SetEnabled(false);
  auto& gone = GameObject::Create("gone");
  gone.AddComponent<SpriteRenderer>();
  // Has to be gone from the list at once, before a frame has run.
  DestroyImmediate(&gone);
  std::vector<Drawable*> order;
  Drawable::CollectSorted(order);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], &shown);
  MainLoop::RunFrame(1.0 / 60.0);  // memory of the destroyed object released
  Drawable::CollectSorted(order);
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(RenderTest, LaterDrawablesCoverEarlierOnesOnScreen) {
  StartDrawing();
  SortingLayers::Set({"Default", "Top"});
  SpriteLibrary::LoadAtlas("Sprites/test/shapes");
  // Same place: the red one is on the higher layer though created first and given a lower order.
  auto& red = AddSprite("red", {0, 0}, "red");
  red.SetSortingLayer("Top");
  red.SetSortingOrder(-10);
  auto& split = AddSprite("split", {0, 0}, "split");
  split.SetSortingOrder(50);
  Frame();
  // The 32-unit sprites span -16 to 16, so at x = -8 split would show green; red here means it
  // lies on top.
  EXPECT_PRED2(rendertest::Near, PixelAtWorld({-8, 0}), rendertest::kRed);
  red.SetSortingLayer("Default");  // now the order decides: split (50) above red (-10)
  Frame();
  EXPECT_PRED2(rendertest::Near, PixelAtWorld({-8, 0}), rendertest::kGreen);
  EXPECT_PRED2(rendertest::Near, PixelAtWorld({8, 0}), rendertest::kBlue);
}
