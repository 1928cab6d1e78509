#pragma once
// Floating texts of the run. What the arena objects call of it; the run flow fills these in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine { struct Sprite; }

class TipManager : public engine::Component {
 public:
  static TipManager* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<TipManager>();
    return instance_.get();
  }
  // A floating text of a gained amount with its icon at a world position.
  virtual void ShowTipPromote(float amount, engine::Vec2 position, const engine::Sprite* icon) {
    (void)amount, (void)position, (void)icon;
  }

 private:
  static inline engine::Ref<TipManager> instance_;
};
