#pragma once
// Keeps the first object that carries it alive across scene changes; a later copy destroys its
// object at the end of the frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class DontDestroy final : public engine::Component {
 public:
  static DontDestroy* Instance() { return instance_.get(); }
  void Awake() override;

 private:
  static inline engine::Ref<DontDestroy> instance_;
};
