#pragma once
// The loading page: a full-screen image that takes every touch while it is shown and fades in and
// out through a transition effect, on real time, so it fades the same whatever the time scale.
// Showing fades the effect factor from 0.06 to 1.06 over 0.7 s and then runs the caller's step;
// hiding fades it from 1 to 0 over 0.3 s and lets touches through again when it ends. Each fade
// replaces the one running. Lives on an object that survives scene changes.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/motion/Timer.h"

namespace engine {
class UIImage;
class UITransitionEffect;
}  // namespace engine

class Loading : public engine::Component {
 public:
  static constexpr float kShowSeconds = 0.7f;
  static constexpr float kHideSeconds = 0.3f;
  static constexpr float kShowOffset = 0.06f;

  // Stored on the first frame; possibly empty.
  static Loading* Instance() { return instance_.get(); }

  engine::UIImage* LoadingImage = nullptr;
  engine::UITransitionEffect* Effect = nullptr;

  // A later copy destroys its object; the first keeps its root object across scene loads.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowLoadingPage(std::function<void()> done);
  void HideLoadingPage();

  // The factor last written (the effect itself keeps it within [0, 1]).
  float effectFactor() const { return factor_; }
  // The page takes touches.
  bool blocking() const;
  const engine::Timer& currentTimer() const { return current_; }

 private:
  void SetFactor(float f);

  engine::Timer current_;
  float factor_ = 0.f;
  static inline engine::Ref<Loading> instance_;
  static inline engine::Ref<Loading> first_;
};
