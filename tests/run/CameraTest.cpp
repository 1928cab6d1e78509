// The battle camera: the follow rig on the player's follow point, the reset at a portal exit, the
// offset held at rest, and the hidden information panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/motion/CameraRig.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "run/CameraController.h"
#include "run/CameraFollow.h"
#include "run/ScreenShark.h"

namespace {

using engine::Vec2;

// Each test gets a small scene: a player at (300, 200), a follow point as its child, and one
// camera object that carries the camera, the rig, the controller and the shake holder. The rig
// aims at the follow point, so the camera reaches the player through two steps. Time moves only
// when a test runs frames of 1/60 s. The main loop and the controller's instance are static, so
// both are cleared before and after a test to keep one test's state out of the next.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainLoop::ResetForTests();
    CameraController::ClearInstance();
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.transform().SetPosition({300.f, 200.f});
    follow = &engine::GameObject::Create("CameraFollow", &player.transform()).AddComponent<CameraFollow>();
    this->player = &player.transform();

    engine::GameObject& camera = engine::GameObject::Create("MainCamera");
    camera.AddComponent<engine::Camera>();
    rig = &camera.AddComponent<engine::CameraRig>();
    rig->SetTarget(&follow->transform());
    controller = &camera.AddComponent<CameraController>();
    shark = &camera.AddComponent<ScreenShark>();
    panel = &engine::RectTransform::Create("Information").gameObject().AddComponent<engine::CanvasGroup>();
    // The panel is handed over before any frame runs, so the first frame already finds it.
    controller->CanvasGroup = panel;
    cameraTransform = &camera.transform();
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    engine::MainLoop::ResetForTests();
    CameraController::ClearInstance();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::RunFrame(1.0 / 60.0);
  }
  // A frame as the run service drives it: the holder first, then the frame.
  void ServiceFrames(int n) {
    for (int i = 0; i < n; ++i) {
      shark->OnUpdate(1.f / 60.f);
      Frames(1);
    }
  }

  engine::Transform* player = nullptr;
  CameraFollow* follow = nullptr;
  engine::CameraRig* rig = nullptr;
  CameraController* controller = nullptr;
  ScreenShark* shark = nullptr;
  engine::CanvasGroup* panel = nullptr;
  engine::Transform* cameraTransform = nullptr;
};

TEST_F(CameraTest, AfterAPortalExitTheCameraStandsAtTheCentreUntilTheRigBringsItBack) {
  // 120 frames are two seconds, long enough for the rig to settle within half a unit of the
  // player.
  ServiceFrames(120);
  EXPECT_NEAR(cameraTransform->position().x, 300.f, 0.5f);
  EXPECT_NEAR(cameraTransform->position().y, 200.f, 0.5f);
  EXPECT_EQ(CameraController::Instance(), controller);

  CameraController::Instance()->ResetPosiont();
  // Exact equality with no frame in between: the reset writes the position itself and does not
  // wait for the rig.
  EXPECT_EQ(cameraTransform->position(), (Vec2{0.f, 0.f}));
  EXPECT_EQ(cameraTransform->z(), -10.f);
  // The rig starts from there: one frame later it is on its way, not back.
  ServiceFrames(1);
  const Vec2 first = cameraTransform->position();
  EXPECT_GT(first.x, 0.f);
  // The target is 300 away, so one frame must cover less than half of it. A rig that snapped back
  // would read 300, one that stood still 0.
  EXPECT_LT(first.x, 150.f);
  ServiceFrames(120);
  EXPECT_NEAR(cameraTransform->position().x, 300.f, 0.5f);
  EXPECT_NEAR(cameraTransform->position().y, 200.f, 0.5f);
  EXPECT_EQ(cameraTransform->z(), -10.f);
}

TEST_F(CameraTest, TheOffsetIsHeldAtRestAndDamageDoesNotMoveTheCamera) {
  ServiceFrames(120);
  rig->SetCameraOffset({40.f, -25.f});
  ServiceFrames(1);
  // One service frame is enough to put a foreign offset back to zero.
  EXPECT_EQ(rig->cameraOffset(), (Vec2{0.f, 0.f}));
  EXPECT_NEAR(cameraTransform->position().x, 300.f, 0.5f);

  // The local player's took-damage event with the holder listening.
  engine::GameObject& body = engine::GameObject::Create("LocalPlayerUnit");
  Unit& unit = body.AddComponent<Unit>();
  unit.OnTookDamage += Unit::TookDamageEvent::DelegateType::Bind<&ScreenShark::OnPlayerTookDamage>(shark);
  // The rig is at rest here, so the tolerance can be 0.01 instead of the 0.5 used for settling.
  const Vec2 before = cameraTransform->position();
  unit.OnTookDamage.Invoke(&unit, 30, Vec2{1.f, 0.f}, 50.f, true, false, false, false, 0.f, DamageRewardKind{});
  ServiceFrames(1);
  EXPECT_FALSE(rig->isShaking());
  EXPECT_NEAR(cameraTransform->position().x, before.x, 0.01f);
  EXPECT_NEAR(cameraTransform->position().y, before.y, 0.01f);
}

TEST_F(CameraTest, TheInformationPanelIsHiddenAtStart) {
  Frames(1);
  EXPECT_EQ(panel->alpha(), 0.f);
  EXPECT_FALSE(panel->blocksRaycasts());
  EXPECT_FALSE(panel->interactable());
}

TEST_F(CameraTest, TheFollowPointGoesBackOntoThePlayer) {
  // The point hangs under the player, so this local offset lifts it to (300, 300) in the world.
  // The reset must bring it back without a frame.
  follow->transform().SetLocalPosition({0.f, 100.f});
  follow->ResetPosition();
  EXPECT_EQ(follow->transform().position(), (Vec2{300.f, 200.f}));
}

}  // namespace
