#pragma once
// A scene object: a name, a layer, an active flag, a transform and a list of components.
// Objects live in a scene, which owns them; create them with `GameObject::Create` or `Instantiate`,
// and end them with `Destroy` (at the end of the frame) or `DestroyImmediate`.
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Prefab;

class GameObject final : public Object {
 public:
  friend struct SceneInternals;
  // A new object in `parent`'s scene, or in the active scene when there is no parent.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // A new object in the given scene.
  static GameObject& CreateIn(Scene& scene, std::string name = "GameObject");

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  // A change of layer stamps the transform, so a pose cache sees layer changes with pose changes.
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (transform_) transform_->LayerChanged();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  // The template this object was made from, if any.
  const Prefab* prefab() const { return prefab_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  void GetComponents(std::vector<T*>& out) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class SceneManager;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend GameObject& Instantiate(const GameObject&, Transform*);
  friend GameObject& Instantiate(const Prefab&, Transform*);
  friend GameObject& Instantiate(const Prefab&, Vec2, Transform*);
  GameObject() = default;

  Component& Attach(std::unique_ptr<Component> c, uint8_t callbacks, const detail::ComponentKind& kind);
  void UpdateActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  const Prefab* prefab_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// A template that builds an object: a name and a build function that adds components and children.
// Pools key their free objects by the template's identity (its address).
class Prefab {
 public:
  using Build = std::function<void(GameObject&)>;
  Prefab(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  void BuildInto(GameObject& object) const { if (build_) build_(object); }

 private:
  std::string name_;
  Build build_;
};

// An object built from the template, under `parent` (in the active scene without one); its
// creation hooks have run when this returns.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vec2 position, Transform* parent = nullptr);
// A copy of an object: rebuilt from its template when it has one, otherwise each copyable component
// copied (components that cannot be copied are left out, with a warning).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

// Destruction at the end of the frame (after LateUpdate), or after `delay` seconds of game time.
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component);
// Destruction now: hooks run before this returns; memory is released at the end of the frame.
void DestroyImmediate(GameObject* object);

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Attach(std::move(c), detail::CallbackMaskOf<T>(), detail::KindOf<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_final_v<T>) {
    // A class with no subclasses is named by its kind alone: no cast.
    for (const auto& c : components_)
      if (c->kind_ == &detail::KindOf<T>() && c->IsAlive()) return static_cast<T*>(c.get());
  } else {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_->children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* Component::GetComponent() const { return object_ ? object_->GetComponent<T>() : nullptr; }

}  // namespace engine
