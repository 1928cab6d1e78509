/*
 * Turns local positions, angles and scales into world ones and back by walking the parent chain,
 * and keeps the links between parents and children in step. The members hold only local values: a
 * world getter composes them with the parent's on each call, and a world setter first takes the
 * parent's share out. Links are held on both sides, so a change of parent edits parent_ and the
 * old and new children_ lists together. Edits here end in a fresh stamp through Touch(), except a
 * mere reorder of siblings, which moves no pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Turns v counter-clockwise. The early return skips the sine and cosine and hands an unturned
// vector back exactly, without rounding.
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.f) return v;
  const float r = degrees * math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// parent_, children_, stamp_ and layerChanges_ are left to their member defaults: the copy starts
// as a root without children and takes a stamp of its own.
Transform::Transform(const Transform& other)
    : Component(other),
      z_(other.z_),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Scales, then turns, then moves, then hands the result to the parent. With scale (2, 2), rotation
// 90 and position (1, 0), the point (1, 0) becomes (2, 0), (0, 2) and at last (1, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
  p = Rotate(p, localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, so the outermost parent is undone first. An axis with
// zero scale has no inverse and yields 0 instead of a division by zero.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_, -localRotation_);
  return {localScale_.x != 0.f ? p.x / localScale_.x : 0.f, localScale_.y != 0.f ? p.y / localScale_.y : 0.f};
}

Vec2 Transform::TransformDirection(Vec2 local) const { return Rotate(local, rotation()); }


void Transform::SetPosition(Vec2 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetRotation(float degrees) {
  // The difference isn't wrapped to one turn: 350 degrees under a parent at -20 is stored as 370.
  localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
  Touch();
}

Vec2 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  const Vec2 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y};
}

// Needs a parent: worldPose() answers for roots itself before it calls this.
Transform::Pose Transform::TurnedOrDeepWorldPose() const {
  const Transform* p = parent_;
  if (!p->parent_) {
    // A root parent's local values are its world values: the sums of TransformPoint, rotation()
    // and lossyScale() from one read of it.
    const Vec2 scaled{localPosition_.x * p->localScale_.x, localPosition_.y * p->localScale_.y};
    return {Rotate(scaled, p->localRotation_) + p->localPosition_, p->localRotation_ + localRotation_,
            {p->localScale_.x * localScale_.x, p->localScale_.y * localScale_.y}};
  }
  const Vec2 ps = p->lossyScale();
  return {p->TransformPoint(localPosition_), p->rotation() + localRotation_, {ps.x * localScale_.x, ps.y * localScale_.y}};
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Erasing by shifting keeps the order of the remaining siblings, which GetSiblingIndex and
  // GetChild expose.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Touch();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // Refuses a parent from this transform's own subtree, since a cycle would make every walk to the
  // root endless.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // World values must be read before the links change; afterwards the getters would already answer
  // for the new parent.
  const Vec2 worldPos = position();
  const float worldRot = rotation();
  const Vec2 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  Touch();
  if (parent) {
    parent->children_.push_back(this);
    if (parent->gameObject().scene() != gameObject().scene())
      SceneManager::MoveGameObjectToScene(gameObject(), *parent->gameObject().scene());
  }
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent) {
      const Vec2 ps = parent->lossyScale();
      // Scale is divided per axis: world scale 6 under a parent of scale 2 is stored as 3.
      localScale_ = {ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f};
    } else {
      localScale_ = worldScale;
    }
  }
  gameObject().UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The range is taken after this transform left the list, so the highest index means the end.
  // Moving A last in A, B, C leaves two entries, clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // A path: each part names a direct child.
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= nameOrPath.size()) {
      // With no further slash, find returns npos and min cuts it to the text's end, which marks
      // the last part.
      const size_t end = std::min(nameOrPath.find('/', start), nameOrPath.size());
      const std::string_view part = nameOrPath.substr(start, end - start);
      const Transform* next = nullptr;
      for (Transform* c : t->children_)
        if (c->IsAlive() && c->gameObject().name() == part) { next = c; break; }
      t = next;
      start = end + 1;
      if (end == nameOrPath.size()) break;
    }
    return const_cast<Transform*>(t);
  }
  for (Transform* c : children_)
    if (c->IsAlive() && c->gameObject().name() == nameOrPath) return c;
  return nullptr;
}

// A transform counts as a child of itself here, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine
