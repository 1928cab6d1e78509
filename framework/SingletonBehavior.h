#pragma once
// The base of behaviour singletons: created on demand (a new object named after T), the first
// instance is kept and survives scene changes; a later copy destroys its object at the end of the
// frame. Subclasses that override Awake call this version first.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/TypeName.h"

template <typename T>
class SingletonBehavior : public engine::Component {
 public:
  static T* GetInstance() {
    if (!instance_) {
      engine::GameObject& object = engine::GameObject::Create(ShortTypeNameOf<T>());
      T& created = object.AddComponent<T>();
      // Awake has stored it already, unless its hooks are held back by a scene or template build.
      if (!instance_) instance_ = &created;
    }
    return instance_.get();
  }
  static T* Instance() { return GetInstance(); }

  void Awake() override {
    if (instance_ && instance_.get() != static_cast<T*>(this)) {
      engine::Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    engine::SceneManager::DontDestroyOnLoad(gameObject());
  }

 protected:
  static inline engine::Ref<T> instance_;
};
