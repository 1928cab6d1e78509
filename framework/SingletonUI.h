#pragma once
// The base of UI singletons: found among the active components of the loaded scenes on first use
// (and again whenever the stored one is gone); never created.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

template <typename T>
class SingletonUI : public engine::Component {
 public:
  // Possibly empty.
  static T* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<T>();
    return instance_.get();
  }

 protected:
  static inline engine::Ref<T> instance_;
};
