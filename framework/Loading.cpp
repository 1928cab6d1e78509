/*
 * Keeps one loading page alive and drives its fades with a single timer. Awake claims first_,
 * Start publishes that same object as instance_, and OnDestroy releases both. Showing and hiding
 * share current_, whose ratio sets the effect factor.
 */
#include "framework/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITransitionEffect.h"

namespace {

engine::GameObject& RootOf(engine::Component& c) {
  engine::Transform* t = &c.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

}  // namespace

void Loading::Awake() {
  if (first_ && first_.get() != this) {
    engine::Destroy(&RootOf(*this));
    return;
  }
  first_ = this;
  engine::SceneManager::DontDestroyOnLoad(RootOf(*this));
  if (LoadingImage) LoadingImage->SetRaycastTarget(false);
  SetFactor(0.f);
}

void Loading::Start() {
  if (first_.get() == this) instance_ = this;
}

void Loading::OnDestroy() {
  // The timer's callbacks capture this, so it is cancelled here; a duplicate being destroyed fails
  // both tests below and leaves the first page registered.
  current_.Cancel();
  if (instance_.get() == this) instance_.reset();
  if (first_.get() == this) first_.reset();
}

bool Loading::blocking() const { return LoadingImage && LoadingImage->raycastTarget(); }

void Loading::SetFactor(float f) {
  factor_ = f;
  if (Effect) Effect->SetEffectFactor(f);
}

void Loading::ShowLoadingPage(std::function<void()> done) {
  // Touches are blocked from the start of the fade, not from its end.
  if (LoadingImage) LoadingImage->SetRaycastTarget(true);
  current_.Cancel();
  current_ = engine::Timers::Register(
      kShowSeconds,
      [done = std::move(done)] {
        if (done) done();
      },
      [this](float) { SetFactor(current_.Ratio() + kShowOffset); }, false, true, this);
}

void Loading::HideLoadingPage() {
  current_.Cancel();
  // Halfway through, the factor is 1 - 0.5 = 0.5; touches stay blocked until the timer completes.
  current_ = engine::Timers::Register(
      kHideSeconds,
      [this] {
        if (LoadingImage) LoadingImage->SetRaycastTarget(false);
      },
      [this](float) { SetFactor(1.f - current_.Ratio()); }, false, true, this);
}
