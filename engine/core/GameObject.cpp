/*
 * Builds, copies, switches on and off, and ends scene objects. Every creation path goes through
 * CreateIn, which hands the new object to its scene and gives it a transform before anything else
 * is attached. Attach links each component to its object and then reports it to SceneManager,
 * which also runs activation changes and destruction. Each Instantiate does its work between
 * Suspend and Resume, and the two must stay paired on every return path.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

GameObject& GameObject::CreateIn(Scene& scene, std::string name) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject& o = *owned;
  o.name_ = std::move(name);
  o.scene_ = &scene;
  scene.objects_.push_back(std::move(owned));
  auto t = std::make_unique<Transform>();
  // Attach copies transform_ into the component, so it must be set first; this way the transform's
  // own pointer refers to itself.
  o.transform_ = t.get();
  o.Attach(std::move(t), 0, detail::KindOf<Transform>());
  return o;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Scene& scene = parent ? *parent->gameObject().scene() : SceneManager::EnsureActiveScene();
  GameObject& o = CreateIn(scene, std::move(name));
  if (parent) o.transform_->SetParent(parent, false);
  return o;
}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> c, uint8_t callbacks, const detail::ComponentKind& kind) {
  Component& ref = *c;
  ref.object_ = this;
  ref.transform_ = transform_;
  ref.callbacks_ = callbacks;
  ref.kind_ = &kind;
  components_.push_back(std::move(c));
  // Reported last, once the object, transform, callback mask and kind are filled in and the
  // component is in the list.
  SceneManager::OnComponentAttached(ref);
  return ref;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Under an inactive parent, switching this object on
  // changes only activeSelf_.
  const Transform* p = transform_->parent();
  UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend on this object only through this flag, so an unchanged flag ends the descent:
  // a child already switched off keeps its whole subtree untouched when its parent goes off.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.IsAlive()) continue;
    if (now) SceneManager::ActivateComponent(c);
    else SceneManager::DeactivateComponent(c);
    // A nested change has already walked the components and children with the newer value; going
    // on would put the old one back.
    if (!IsAlive() || activeInHierarchy_ != now) return;  // a hook changed it again
  }
  const auto& kids = transform_->children();
  for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject().UpdateActiveInHierarchy(now);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  SceneManager::Suspend();
  GameObject& o = GameObject::Create(prefab.name(), parent);
  o.prefab_ = &prefab;
  prefab.BuildInto(o);
  SceneManager::Resume();
  return o;
}

GameObject& Instantiate(const Prefab& prefab, Vec2 position, Transform* parent) {
  SceneManager::Suspend();
  GameObject& o = GameObject::Create(prefab.name(), parent);
  o.prefab_ = &prefab;
  prefab.BuildInto(o);
  o.transform().SetPosition(position);
  SceneManager::Resume();
  return o;
}

namespace {
// Copies local values, so a copy under a different parent can end up elsewhere in the world. Name
// and active flag are left to the callers.
void CopyInto(const GameObject& from, GameObject& to) {
  to.SetLayer(from.layer());
  to.SetTag(from.tag());
  const Transform& ft = from.transform();
  Transform& tt = to.transform();
  tt.SetLocalPosition(ft.localPosition());
  tt.SetLocalRotation(ft.localRotation());
  tt.SetLocalScale(ft.localScale());
  tt.SetZ(ft.z());
}
}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  // The template's build function makes the components and children afresh, so values changed on
  // the original's components since then are not carried over.
  if (original.prefab_) {
    SceneManager::Suspend();
    GameObject& o = GameObject::Create(original.name(), parent);
    o.prefab_ = original.prefab_;
    original.prefab_->BuildInto(o);
    CopyInto(original, o);
    o.SetActive(original.activeSelf());
    SceneManager::Resume();
    return o;
  }
  SceneManager::Suspend();
  GameObject& o = GameObject::Create(original.name(), parent);
  CopyInto(original, o);
  for (const auto& c : original.components_) {
    // Create has already given the copy its transform.
    if (!c->IsAlive() || c.get() == original.transform_) continue;
    Component* copy = c->kind_->clone(*c);
    if (!copy) {
      log::Warn("copy of '{}': component {} cannot be copied and is left out", original.name(), c->kind_->type->name());
      continue;
    }
    // The concrete type is not known here, so the callback mask and kind come from the original
    // component.
    o.Attach(std::unique_ptr<Component>(copy), c->callbacks_, *c->kind_);
  }
  // Each child is copied by the same rules, so one with a template of its own is rebuilt from it,
  // and Suspend and Resume nest.
  for (Transform* child : original.transform().children())
    if (child->IsAlive()) Instantiate(child->gameObject(), &o.transform());
  o.SetActive(original.activeSelf());
  SceneManager::Resume();
  return o;
}

void Destroy(GameObject* object, float delay) {
  if (!object || !object->IsAlive()) return;
  // A delay of zero or less passes -1 in place of a due time; at time 12, a delay of 2.5 passes
  // 14.5.
  SceneManager::QueueDestroy(*object, delay > 0.f ? Time::time() + delay : -1.0);
}

void Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  if (dynamic_cast<Transform*>(component)) {
    log::Warn("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  SceneManager::QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
  if (object && object->IsAlive()) SceneManager::DestroyObjectNow(*object);
}

}  // namespace engine
