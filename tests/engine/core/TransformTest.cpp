// Change stamps of transforms: every change on the way to the root shows in a leaf's world stamp.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Runs a list of changes on one tree: root holds mid and sibling, mid holds leaf, and elsewhere
// stands apart. The changes build on each other, so their order matters: those at the root come
// first, because once mid is moved away the root is no longer above the leaf.
TEST_F(CoreTest, EveryChangeOnTheWayToTheRootIsStamped) {
  GameObject& root = GameObject::Create("root");
  GameObject& mid = GameObject::Create("mid", &root.transform());
  GameObject& leaf = GameObject::Create("leaf", &mid.transform());
  GameObject& sibling = GameObject::Create("sibling", &root.transform());
  GameObject& elsewhere = GameObject::Create("elsewhere");
  Transform& r = root.transform();
  Transform& m = mid.transform();
  Transform& l = leaf.transform();

  // Each change must show in the leaf's world stamp; in the sibling's only when made at the root.
  struct Case {
    const char* what;
    std::function<void()> change;
    // True for changes made at the root, the only transform that leaf and sibling both hang from.
    bool reachesSibling;
  };
  const std::vector<Case> cases = {
      {"root local position", [&] { r.SetLocalPosition({1, 2}); }, true},
      {"root rotation", [&] { r.SetRotation(30); }, true},
      {"root scale", [&] { r.SetLocalScale({2, 2}); }, true},
      {"root's object moved to another layer", [&] { root.SetLayer(root.layer() + 1); }, true},
      {"middle world position", [&] { m.SetPosition({5, 5}); }, false},
      {"middle local rotation", [&] { m.SetLocalRotation(10); }, false},
      {"leaf translated", [&] { l.Translate({1, 0}); }, false},
      {"leaf scale", [&] { l.SetLocalScale({3, 1}); }, false},
      {"middle put under another parent", [&] { m.SetParent(&elsewhere.transform()); }, false},
      {"middle put at the root", [&] { m.SetParent(nullptr, false); }, false},
      {"leaf's object moved to another layer", [&] { leaf.SetLayer(leaf.layer() + 1); }, false},
  };
  for (const Case& c : cases) {
    // The latest stamp given out so far serves as the mark: a transform untouched since then has a
    // world stamp no greater than it, and a changed one must have a strictly greater one.
    const uint64_t taken = Transform::latestChangeStamp();
    EXPECT_LE(l.worldChangeStamp(), taken) << c.what;
    c.change();
    EXPECT_GT(l.worldChangeStamp(), taken) << c.what;
    EXPECT_LE(l.worldChangeStamp(), Transform::latestChangeStamp()) << c.what;
    // Checks both directions at once: a change at the root must reach the sibling, and a change in
    // mid or leaf must not, or readers would redo work for transforms that did not move.
    EXPECT_EQ(sibling.transform().worldChangeStamp() > taken, c.reachesSibling) << c.what;
  }
}

TEST_F(CoreTest, ReadingATransformStampsNothing) {
  GameObject& root = GameObject::Create("root");
  GameObject& leaf = GameObject::Create("leaf", &root.transform());
  root.transform().SetPosition({3, 4});
  // Taken after the parent has moved but before the leaf is first read, so that a getter which
  // works out its value on demand would be caught if it stamped.
  const uint64_t taken = Transform::latestChangeStamp();
  const Transform& l = leaf.transform();
  (void)l.position();
  (void)l.rotation();
  (void)l.lossyScale();
  (void)l.TransformPoint({1, 1});
  (void)l.InverseTransformPoint({1, 1});
  const uint32_t layerChanges = l.layerChangeCount();
  leaf.SetLayer(leaf.layer());  // the same layer again is no change
  EXPECT_EQ(Transform::latestChangeStamp(), taken);
  EXPECT_LE(l.worldChangeStamp(), taken);
  EXPECT_EQ(l.layerChangeCount(), layerChanges);
  // A change of layer counts on the object's own transform, not on its parent's.
  const uint32_t rootChanges = root.transform().layerChangeCount();
  // The count goes up by exactly one for a real change, which lets a reader compare it with a
  // remembered value.
  leaf.SetLayer(leaf.layer() + 1);
  EXPECT_EQ(l.layerChangeCount(), layerChanges + 1);
  EXPECT_EQ(root.transform().layerChangeCount(), rootChanges);
}

}  // namespace

namespace {

// The pose read at once is bit for bit what the three getters give, at every depth.
TEST_F(CoreTest, WorldPoseMatchesTheGettersExactly) {
  struct Local {
    engine::Vec2 position;
    float rotation;
    engine::Vec2 scale;
  };
  // Uneven and mirrored scales under turned parents are where a different order of operations
  // would show up as a different last bit.
  const Local cases[] = {
      {{0.f, 0.f}, 0.f, {1.f, 1.f}},        {{3.25f, -7.5f}, 0.f, {1.f, 1.f}},
      {{0.1f, 0.2f}, 33.3f, {-1.f, 1.f}},   {{-12.f, 4.f}, -170.f, {0.3f, 2.5f}},
      {{1e4f, -3e3f}, 90.f, {1.f, -0.75f}}, {{5.5f, -2.f}, 0.f, {2.5f, -0.5f}},
  };
  // Each of the 6 poses is tried at each of the 3 depths, giving 6 x 6 x 6 = 216 chains.
  for (const Local& a : cases) {
    for (const Local& b : cases) {
      for (const Local& c : cases) {
        GameObject& root = GameObject::Create("root");
        GameObject& mid = GameObject::Create("mid", &root.transform());
        GameObject& leaf = GameObject::Create("leaf", &mid.transform());
        Transform* chain[] = {&root.transform(), &mid.transform(), &leaf.transform()};
        const Local* locals[] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
          chain[i]->SetLocalPosition(locals[i]->position);
          chain[i]->SetLocalRotation(locals[i]->rotation);
          chain[i]->SetLocalScale(locals[i]->scale);
        }
        // The root, middle and leaf are all compared, so transforms with no, one and two parents
        // are covered.
        for (const Transform* t : chain) {
          const Transform::Pose pose = t->worldPose();
          EXPECT_EQ(pose.position, t->position());
          EXPECT_EQ(pose.rotation, t->rotation());
          EXPECT_EQ(pose.scale, t->lossyScale());
          // The read that first asks whether anything changed gives the same pose, or nothing.
          Transform::Pose changed{};
          // A mark of 0 is older than the changes just made, so the pose must be written. With the
          // latest stamp as the mark, as below, nothing can be newer and the call returns false.
          ASSERT_TRUE(t->WorldPoseIfChangedSince(0, changed));
          EXPECT_EQ(changed.position, pose.position);
          EXPECT_EQ(changed.rotation, pose.rotation);
          EXPECT_EQ(changed.scale, pose.scale);
          EXPECT_FALSE(t->WorldPoseIfChangedSince(Transform::latestChangeStamp(), changed));
        }
        // No frame runs in this test, so the chain is removed at once here and not left for a
        // later frame.
        engine::DestroyImmediate(&root);
      }
    }
  }
}

}  // namespace
