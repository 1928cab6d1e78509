#pragma once
// Position, rotation and scale of a scene object relative to its parent. Every object has one.
// Every change of the local values, of the parent or of the object's layer takes a fresh stamp from
// one counter that only grows, so whoever caches a world pose can tell cheaply whether it is still right: it is, as long
// as no transform on the way to the root has a stamp later than the one taken with the cache.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // Local values, relative to the parent.
  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) { localPosition_ = p; Touch(); }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; Touch(); }
  // Depth for sorting within a layer; not inherited.
  float z() const { return z_; }
  void SetZ(float z) { z_ = z; }

  // World values.
  Vec2 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(Vec2 world);
  float rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }
  void SetRotation(float degrees);
  Vec2 lossyScale() const;
  // Position, rotation and scale at once, with the same arithmetic as the three getters.
  struct Pose {
    Vec2 position;
    float rotation;
    Vec2 scale;
  };
  Pose worldPose() const {
    const Transform* p = parent_;
    if (!p) return {localPosition_, localRotation_, localScale_};
    if (!p->parent_ && p->localRotation_ == 0.f) {
      // An unturned root parent: the sums of TransformPoint, rotation() and lossyScale() from one
      // read of it, with no turn to make.
      return {{localPosition_.x * p->localScale_.x + p->localPosition_.x,
               localPosition_.y * p->localScale_.y + p->localPosition_.y},
              p->localRotation_ + localRotation_,
              {p->localScale_.x * localScale_.x, p->localScale_.y * localScale_.y}};
    }
    return TurnedOrDeepWorldPose();
  }
  // The world pose, when a transform on the way to the root has a stamp later than `since`
  // (else false and `pose` untouched): one read of the transform and its parent for both.
  bool WorldPoseIfChangedSince(uint64_t since, Pose& pose) const {
    const Transform* p = parent_;
    if (!p) {
      if (stamp_ <= since) return false;
      pose = {localPosition_, localRotation_, localScale_};
      return true;
    }
    if (p->parent_) {
      if (worldChangeStamp() <= since) return false;
    } else if (stamp_ <= since && p->stamp_ <= since) {
      return false;
    }
    pose = worldPose();
    return true;
  }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 right() const { return TransformDirection({1, 0}).Normalized(); }
  Vec2 up() const { return TransformDirection({0, 1}).Normalized(); }
  void Translate(Vec2 delta) { SetPosition(position() + delta); }

  // Hierarchy. A child keeps its world position when `keepWorld` is true.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root();
  // The direct child with this name, or the descendant at a path of child names ("a/b/c").
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform* ancestor) const;

  // Change stamps: this transform's last change, the latest change on the way to the root, and the
  // latest stamp handed out (the value to keep beside a cached world pose).
  uint64_t changeStamp() const { return stamp_; }
  uint64_t worldChangeStamp() const {
    uint64_t latest = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) latest = latest > t->stamp_ ? latest : t->stamp_;
    return latest;
  }
  static uint64_t latestChangeStamp() { return s_lastStamp; }
  // How many times the object's layer changed (each change stamps the transform too): whoever
  // keeps a copy of the layer reads the object only when this moved.
  uint32_t layerChangeCount() const { return layerChanges_; }

 private:
  friend class GameObject;
  friend class SceneManager;
  void DetachFromParent();
  void Touch() { stamp_ = ++s_lastStamp; }
  void LayerChanged() {
    ++layerChanges_;
    Touch();
  }
  Pose TurnedOrDeepWorldPose() const;

  static inline uint64_t s_lastStamp = 0;

  float z_ = 0.f;
  // What a world pose, its stamp and the layer count read lies together in one cache line: the
  // component's fields take the block's first 56 bytes, and blocks of this size start on a line.
  uint64_t stamp_ = ++s_lastStamp;
  Transform* parent_ = nullptr;
  Vec2 localPosition_{};
  float localRotation_ = 0.f;
  uint32_t layerChanges_ = 0;
  Vec2 localScale_{1.f, 1.f};
  std::vector<Transform*> children_;
};

}  // namespace engine
