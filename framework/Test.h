#pragma once
// Developer scene for checking a character armature: builds "Character_001" into Container, logs
// its animation events as errors, and steps through skins (S), animations (Q), facing (E),
// materials (W) and material values (R).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Figure;
class FigureSlot;
class GameObject;
class Material;
struct FigureEvent;
}  // namespace engine

class Test : public engine::Component {
 public:
  engine::GameObject* Container = nullptr;

  engine::Figure* armature() const { return armature_.get(); }
  int displayIndex() const { return displayIndex_; }
  bool materialFlag() const { return materialFlag_; }

  void Start() override;
  void Update() override;

 private:
  void OnStart(const engine::FigureEvent& e);
  void OnComplete(const engine::FigureEvent& e);
  void OnFrameEvent(const engine::FigureEvent& e);

  engine::Ref<engine::Figure> armature_;
  engine::FigureSlot* body_ = nullptr;
  int displayIndex_ = -1;
  bool materialFlag_ = true;
};
