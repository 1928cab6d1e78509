#include <tuple>

#include "engine/core/Transform.h"
#include "engine/motion/CameraRig.h"
#include "tests/engine/motion/MotionFixture.h"

using namespace engine;

namespace {

class CameraRigTest : public MotionTest {
 protected:
  // A player and a camera whose rig follows it.
  struct Scene {
    Transform& player = NewTransform("player");
    GameObject& cam = engine::GameObject::Create("camera");
    CameraRig& rig = cam.AddComponent<CameraRig>();
    Scene() { rig.SetTarget(&player); }
  };
};

TEST_F(CameraRigTest, FollowsTheTargetSmoothlyWithoutOvershoot) {
  Scene s;
  auto [player, cam, rig] = std::tie(s.player, s.cam, s.rig);
  rig.SetSmoothTime(0.2f);
  player.SetPosition({100, 0});
  float last = 0.f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float x = cam.transform().position().x;
    EXPECT_GE(x, last);
    EXPECT_LE(x, 100.f);
    last = x;
  }
  EXPECT_NEAR(last, 100.f, 0.01f);

  // A position set from outside (a portal reset) is where it starts again from.
  cam.transform().SetPosition({0, 0});
  Frames(1);
  EXPECT_LT(cam.transform().position().x, 50.f);
  rig.SnapToTarget();
  EXPECT_EQ(cam.transform().position(), (Vec2{100, 0}));

  // A target destroyed leaves the rig where it is.
  Destroy(&player.gameObject());
  Frames(5);
  EXPECT_EQ(cam.transform().position(), (Vec2{100, 0}));
}

TEST_F(CameraRigTest, ViewStaysInsideTheBounds) {
  Scene s;
  auto [player, cam, rig] = std::tie(s.player, s.cam, s.rig);
  rig.SetSmoothTime(0.f);
  rig.SetViewHalfSize({100, 50});
  rig.SetBounds({-300, -200, 600, 400});
  struct Case {
    Vec2 player, camera;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{1000, 0}, {200, 0}},      // right edge: view ends at 300
      {{-1000, -1000}, {-200, -150}},
      {{150, 120}, {150, 120}},
  };
  for (const Case& c : cases) {
    player.SetPosition(c.player);
    Frames(1);
    EXPECT_EQ(cam.transform().position(), c.camera) << c.player.x << "," << c.player.y;
  }
  // Bounds narrower than the view: centred on them.
  rig.SetBounds({0, 0, 150, 400});
  Frames(1);
  EXPECT_EQ(cam.transform().position().x, 75.f);
}

TEST_F(CameraRigTest, ShakeIsAnOffsetThatFadesAndEnds) {
  GameObject& cam = GameObject::Create("camera");
  auto& rig = cam.AddComponent<CameraRig>();
  cam.transform().SetPosition({10, 10});
  rig.Shake(8.f, 20.f, 0.5f, 1.f);
  float maxEarly = 0.f;
  for (int i = 1; i <= 30; ++i) {
    Frames(1);
    const float d = Vec2::Distance(cam.transform().position(), {10, 10});
    // Never more than the amplitude (on each axis), fading linearly with decay 1.
    const float left = std::max(0.f, 1.f - i / 30.f);
    EXPECT_LE(d, 8.f * 1.4143f * left + 1e-4f) << "frame " << i;
    if (i <= 10) maxEarly = std::max(maxEarly, d);
  }
  EXPECT_GT(maxEarly, 0.5f);
  EXPECT_FALSE(rig.isShaking());
  EXPECT_EQ(cam.transform().position(), (Vec2{10, 10}));  // back where it was
  // A held offset of its own (kept at rest by the game) moves the view by exactly that.
  rig.SetCameraOffset({0, 0});
  Frames(1);
  EXPECT_EQ(cam.transform().position(), (Vec2{10, 10}));
  rig.SetCameraOffset({3, -4});
  Frames(2);
  EXPECT_EQ(cam.transform().position(), (Vec2{13, 6}));
}

}  // namespace
