#pragma once
// The base of component singletons: only remembers the instance placed in a scene; never searches
// and never creates. A second copy destroys its object at once. Subclasses that override Awake or
// OnDestroy call these versions.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

template <typename T>
class SingletonComponent : public engine::Component {
 public:
  // Possibly empty.
  static T* Instance() { return instance_.get(); }

  void Awake() override {
    if (instance_ && instance_.get() != static_cast<T*>(this)) {
      engine::DestroyImmediate(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_.reset();
  }

 protected:
  static inline engine::Ref<T> instance_;
};
