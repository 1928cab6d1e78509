#pragma once
// A component of a scene object. The engine calls its hooks in a fixed order:
//   Awake (once, when its object is created or its scene loaded; for an inactive object, when it
//   first becomes active) -> OnEnable (each time it becomes active and enabled) -> Start (once,
//   before its first Update) -> Update / FixedUpdate / LateUpdate / OnGUI (while active and enabled)
//   -> OnDisable (each time it stops being active and enabled) -> OnDestroy (once).
// Only components whose class overrides Update, FixedUpdate, LateUpdate or OnGUI are put on the
// engine's per-frame lists; the decision is made once, when the component is added.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

enum CallbackBits : uint8_t {
  kCallUpdate = 1 << 0,
  kCallFixedUpdate = 1 << 1,
  kCallLateUpdate = 1 << 2,
  kCallGUI = 1 << 3,
};

class Component;
namespace detail {
// What a copy of an object needs to know of each of its components' classes.
struct ComponentKind {
  const std::type_info* type;
  Component* (*clone)(const Component&);
};
}  // namespace detail

class Component : public Object {
 public:
  friend struct SceneInternals;
  Component() = default;
  Component(const Component& other);  // a copy belongs to no object until added
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return *transform_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // --- engine hooks (public so that override tests can name them) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // --- resumable routines: they run on the main thread after Update, and stop when this
  // component is disabled or destroyed ---
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls `fn` after `delay` seconds of game time (real time when `realTime`); cancel with StopRoutine.
  RoutineId Invoke(std::function<void()> fn, float delay, bool realTime = false);
  // Calls `fn` after `delay` and then every `interval` seconds of game time until stopped.
  RoutineId InvokeRepeating(std::function<void()> fn, float delay, float interval);

  uint8_t callbackMask() const { return callbacks_; }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend GameObject& Instantiate(const GameObject&, Transform*);

  GameObject* object_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here: every frame's paths ask for it
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not run since
  bool pendingActivation_ = false;  // attached while hooks were held back (scene or template build)
  uint8_t callbacks_ = 0;
  const detail::ComponentKind* kind_ = nullptr;
};

namespace detail {
template <typename T>
Component* CloneComponent(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) return new T(static_cast<const T&>(c));
  else return nullptr;
}
// One per component class: its address names the class too.
template <typename T>
const ComponentKind& KindOf() {
  static const ComponentKind kind{&typeid(T), &CloneComponent<T>};
  return kind;
}

// Which per-frame hooks a class overrides: &T::Update names Component::Update unless T or a class
// between T and Component declares its own.
template <typename T>
constexpr uint8_t CallbackMaskOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) mask |= kCallUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) mask |= kCallFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) mask |= kCallLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>) mask |= kCallGUI;
  return mask;
}
}  // namespace detail

}  // namespace engine
