/*
 * A keyboard-driven try-out of one figure: Start builds it in the container, plays its idle
 * animation and logs its events, and Update maps keys to changes of display, animation, scale and
 * material. If Start finds no container or gets no figure, armature_ is not set and Update returns
 * early.
 */
#include "framework/Test.h"

#include <algorithm>

#include "framework/ArmatureBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/motion/Figure.h"
#include "engine/render/Material.h"
#include "framework/ArmatureBuilder.h"

void Test::Start() {
  if (!Container) {
    engine::log::Warn("Test: no container for the figure");
    return;
  }
  engine::Figure* figure = ArmatureBuilder::BuildArmature("Character_001", *Container, 20, false, true, "Player", 0);
  if (!figure) return;
  armature_ = figure;
  figure->animation().Play("Idle");
  using D = engine::Event<const engine::FigureEvent&>::DelegateType;
  figure->events(engine::FigureEventType::Start) += D::Bind<&Test::OnStart>(this);
  figure->events(engine::FigureEventType::Complete) += D::Bind<&Test::OnComplete>(this);
  figure->events(engine::FigureEventType::FrameEvent) += D::Bind<&Test::OnFrameEvent>(this);
  body_ = figure->GetSlot("Body");
  displayIndex_ = 0;
  // The slot may be absent from the figure, so it is tested here and again before each use in
  // Update.
  if (body_) body_->SetDisplayIndex(0);
}

void Test::OnStart(const engine::FigureEvent& e) { engine::log::Error("start=={}", e.animationName); }
void Test::OnComplete(const engine::FigureEvent& e) { engine::log::Error("complete=={}", e.animationName); }
void Test::OnFrameEvent(const engine::FigureEvent& e) { engine::log::Error("frameEvent=={}", e.eventName); }

void Test::Update() {
  using engine::Input;
  using engine::Key;
  engine::Figure* figure = armature_.get();
  if (!figure) return;
  if (Input::GetKeyDown(Key::S) && body_ && body_->displayCount() > 0) {
    // Wraps round: with three displays the index goes 0, 1, 2, 0.
    displayIndex_ = (displayIndex_ + 1) % body_->displayCount();
    body_->SetDisplayIndex(displayIndex_);
  }
  if (Input::GetKeyDown(Key::Q)) {
    auto& anim = figure->animation();
    const auto& names = anim.animationNames();
    if (anim.lastAnimationName().empty() || names.empty()) {
      anim.Play();
    } else {
      auto it = std::find(names.begin(), names.end(), anim.lastAnimationName());
      // Steps to the animation after the last one played. With names A, B, C, B leads to C, while
      // C or a name not in the list leads to A.
      anim.Play(it == names.end() || it + 1 == names.end() ? names.front() : *(it + 1));
    }
  }
  // The negative x scale mirrors the figure horizontally.
  if (Input::GetKeyDown(Key::E) && Container) Container->transform().SetLocalScale({-100.f, 100.f});
  if (Input::GetKeyDown(Key::W)) {
    const bool wasOn = materialFlag_;
    materialFlag_ = !materialFlag_;
    // Without a look hook the default Look supplies the material names.
    const ArmatureBuilder::Look settings = ArmatureBuilder::look ? ArmatureBuilder::look() : ArmatureBuilder::Look{};
    const std::string name = wasOn ? settings.outlineMaterial : settings.flashMaterial;
    figure->SetMaterial(std::make_shared<engine::Material>(name));
  }
  if (Input::GetKeyDown(Key::R)) {
    if (const auto& material = figure->sharedMaterial()) {
      // The flag tells which material W put on last: set means the flash material, clear the
      // outline one, and each has its own parameter to change.
      if (materialFlag_)
        material->SetFloat("_hint_range", 0.5f);
      else
        material->SetFloat("_lineWidth", 0.f);
    }
  }
}
