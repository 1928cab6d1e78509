#pragma once
// The map's level portal. Hidden when created; shown by the map switch while the shop is open. A
// player body standing in its area shows the go button, which takes the player through: the run
// manager lifts the player out, the screen fades to black, the level is reset behind it, the
// screen clears, and the run goes on to the next wave. The fades run in game time.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class TriggerArea2D;
class UIImage;
}  // namespace engine

class EnterNextLevel : public engine::Component {
 public:
  // What the portal asks of the run manager, connected by the run manager's side.
  struct Links {
    // The exit: phase Wait, the player's start cutscene and rise; `onDone` runs near its end.
    std::function<void(std::function<void()> onDone)> goNextLevel;
    // At the black midpoint: the HUD, the NPCs, the player's place and the camera reset.
    std::function<void()> readEnterNextLevel;
    // When the screen is clear again: progress, clean-up and the next wave.
    std::function<void()> completeWork;
  };
  static Links& links() {
    static Links l;
    return l;
  }

  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kClearDelaySeconds = 0.8f;
  static constexpr int kFigureScale = 150;
  static constexpr float kAreaRadius = 120.f;
  static constexpr int kCanvasOrder = 40;

  // The holder of the portal's figure, the button that takes the player through, and the
  // full-screen image of the fade.
  engine::GameObject* BoneContainer = nullptr;
  engine::Button* GoButton = nullptr;
  engine::UIImage* BlackBG = nullptr;
  // The area that players step into (the first one of the object when unset).
  engine::TriggerArea2D* Area = nullptr;

  // Hides the go button and shows the figure and the portal.
  void Show();
  // The exit sequence (the go button's click). Ignored while one runs.
  void GoNextLevel();
  bool exiting() const { return exiting_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Makes `portal` a portal: its area (on the NPC layer), the figure's holder, a canvas of its own
  // with the go button and the fade image, and this component (which hides the portal).
  static EnterNextLevel& Build(engine::GameObject& portal);

 private:
  void OnBodyEntered(engine::TriggerArea2D* other);
  void OnBodyLeft(engine::TriggerArea2D* other);
  void SetGoButtonShown(bool shown);
  void FadeToBlack();
  void FadeToClear();
  void Finish();

  bool connected_ = false;
  bool exiting_ = false;
  int bodiesInside_ = 0;
};
