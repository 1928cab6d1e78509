/*
 * Plays the armature test scene by key presses and checks the figure after each of them. S steps
 * through the body's displays, Q through the animations, E turns the figure round and W switches a
 * flag. The steps run on one scene and build on each other.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/motion/Figure.h"
#include "engine/motion/FigureFactory.h"
#include "engine/services/Assets.h"
#include "framework/Test.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {
class ArmatureSceneTest : public UiTest {
 protected:
  void Tap(Key k) {
    Frame([k] { Input::PressKey(k); });
    // The release gets its own frame, so tapping the same key again counts as a new press.
    Frame([k] { Input::ReleaseKey(k); });
  }
};
}  // namespace

TEST_F(ArmatureSceneTest, ArmatureTestSceneStepsSkinsAnimationsAndFacingByKey) {
  Assets::SetRoot(GAME_ASSETS_DIR);
  FigureFactory::Clear();
  auto& container = GameObject::Create("Container");
  auto& host = GameObject::Create("Test");
  // Inside a fixture the plain name Test means testing::Test, hence the leading colons.
  auto& test = host.AddComponent<::Test>();
  test.Container = &container;
  Frame();
  ASSERT_NE(test.armature(), nullptr);
  EXPECT_EQ(test.displayIndex(), 0);
  EXPECT_EQ(test.armature()->animation().lastAnimationName(), "Idle");

  FigureSlot* body = test.armature()->GetSlot("Body");
  ASSERT_NE(body, nullptr);
  const int displays = body->displayCount();
  for (int i = 1; i <= displays; ++i) {
    Tap(Key::S);
    // The index wraps: with 3 displays the presses give 1, 2, 0.
    EXPECT_EQ(test.displayIndex(), i % displays);
    EXPECT_EQ(body->displayIndex(), i % displays);
  }

  const auto& names = test.armature()->animation().animationNames();
  ASSERT_FALSE(names.empty());
  for (size_t i = 0; i < names.size(); ++i) {
    Tap(Key::Q);
    EXPECT_FALSE(test.armature()->animation().lastAnimationName().empty());
  }
  Tap(Key::E);
  EXPECT_EQ(container.transform().localScale(), (Vec2{-100.f, 100.f}));
  Tap(Key::W);
  EXPECT_FALSE(test.materialFlag());
  // Factory and asset root are shared by the whole process, so both are put back for the tests
  // that follow.
  FigureFactory::Clear();
  Assets::SetRoot("");
}
