/*
 * Checks the camera's conversions between world, viewport and screen points, the choice of the
 * main camera, and the letterbox that fits the reference screen into a window. The mapping and
 * letterbox tests run tables of cases forward and then back, so an error in either direction shows
 * up. The main camera test is one sequence in which each step builds on the state left by the one
 * before.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Screen.h"

using namespace engine;
using rendertest::RenderTest;

namespace {
struct MappingCase {
  Vec2 cameraAt;
  float orthoSize;
  Vec2 world;
  Vec2 viewport;
};
}  // namespace

TEST_F(RenderTest, WorldToViewportFollowsPositionAndOrthographicSize) {
  // The reference screen is 640 x 1136: 2 x size units high, 2 x size x 640/1136 wide.
  const MappingCase cases[] = {
      {{0, 0}, 568.f, {0, 0}, {0.5f, 0.5f}},
      {{0, 0}, 568.f, {320, 568}, {1.f, 1.f}},
      {{0, 0}, 568.f, {-320, -568}, {0.f, 0.f}},
      {{100, -50}, 568.f, {100, -50}, {0.5f, 0.5f}},
      {{100, -50}, 568.f, {420, -50}, {1.f, 0.5f}},
      {{100, -50}, 568.f, {100, 518}, {0.5f, 1.f}},
      {{0, 0}, 284.f, {160, 284}, {1.f, 1.f}},
      {{0, 0}, 284.f, {-80, 142}, {0.25f, 0.75f}},
      {{0, 0}, 5.f, {0, 5}, {0.5f, 1.f}},
      {{0, 0}, 568.f, {640, 0}, {1.5f, 0.5f}},  // off screen: outside [0, 1]
  };
  auto& go = GameObject::Create("cam");
  auto& cam = go.AddComponent<Camera>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera (" << c.cameraAt.x << "," << c.cameraAt.y << ") size " << c.orthoSize
                                    << " world (" << c.world.x << "," << c.world.y << ")");
    // One camera serves all cases, so position and size are both set anew for each and nothing
    // carries over from the last.
    go.transform().SetPosition(c.cameraAt);
    cam.SetOrthographicSize(c.orthoSize);
    const Vec2 v = cam.WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
    // Goes back from the computed point, not the table's, so this checks that the two conversions
    // are inverses of each other.
    const Vec2 back = cam.ViewportToWorldPoint(v);
    EXPECT_NEAR(back.x, c.world.x, 1e-2f);
    EXPECT_NEAR(back.y, c.world.y, 1e-2f);
    const Vec2 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.viewport.x * Screen::width(), 1e-2f);
    EXPECT_NEAR(s.y, c.viewport.y * Screen::height(), 1e-2f);
    const Vec2 w = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, c.world.x, 1e-2f);
    EXPECT_NEAR(w.y, c.world.y, 1e-2f);
  }
}

TEST_F(RenderTest, OrthographicSizeRefusesNonPositiveValues) {
  auto& cam = GameObject::Create("cam").AddComponent<Camera>();
  cam.SetOrthographicSize(10.f);
  // A refused value leaves the last good one, here 10. NaN needs its own case because a plain
  // "size <= 0" test is false for it.
  for (float bad : {0.f, -3.f, std::numeric_limits<float>::quiet_NaN()}) cam.SetOrthographicSize(bad);
  EXPECT_EQ(cam.orthographicSize(), 10.f);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedActiveCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto& a = GameObject::Create("a").AddComponent<Camera>();
  auto& bObj = GameObject::Create("b");
  auto& b = bObj.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &a);  // no tag: the first active camera
  bObj.SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &b);
  bObj.SetActive(false);
  EXPECT_EQ(Camera::main(), &a);
  // Here the component is switched off while its object stays active; above, the object was.
  // Either one takes a camera out of the choice.
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  bObj.SetActive(true);
  DestroyImmediate(&bObj);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Letterbox, FitsTheReferenceScreenCentredWithBars) {
  struct Case {
    float w, h, scale, offX, offY;
  };
  const Case cases[] = {
      {640, 1136, 1.f, 0.f, 0.f},
      {320, 568, 0.5f, 0.f, 0.f},
      {1136, 1136, 1.f, 248.f, 0.f},      // wide window: bars left and right
      {640, 1500, 1.f, 0.f, 182.f},       // tall window: bars top and bottom
      {450, 800, 450.f / 640.f, 0.f, (800.f - 1136.f * 450.f / 640.f) / 2.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // The smaller of the two ratios wins. For 450 x 800, 450/640 = 0.7031 is below 800/1136 =
    // 0.7042, so the width fits exactly, the height takes 798.75 and 0.625 is left above and
    // below.
    const Letterbox b = Letterbox::Fit(640, 1136, c.w, c.h);
    EXPECT_NEAR(b.scale, c.scale, 1e-5f);
    EXPECT_NEAR(b.offsetX, c.offX, 1e-3f);
    EXPECT_NEAR(b.offsetY, c.offY, 1e-3f);
    // Window corners map to the reference corners (origin bottom-left, y up), and back.
    const Vec2 topLeft = b.ToReference({c.offX, c.offY}, 1136);
    // Target y runs down and reference y runs up, so the small target y of the top edge becomes
    // 1136.
    EXPECT_NEAR(topLeft.x, 0.f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1136.f, 1e-3f);
    const Vec2 bottomRight = b.ToReference({c.w - c.offX, c.h - c.offY}, 1136);
    EXPECT_NEAR(bottomRight.x, 640.f, 1e-2f);
    EXPECT_NEAR(bottomRight.y, 0.f, 1e-2f);
    const Vec2 t = b.ToTarget({100.f, 200.f}, 1136);
    const Vec2 r = b.ToReference(t, 1136);
    EXPECT_NEAR(r.x, 100.f, 1e-3f);
    EXPECT_NEAR(r.y, 200.f, 1e-3f);
  }
}
