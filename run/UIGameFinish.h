#pragma once
// The run's finish page: the title with the result (won: the difficulty; lost: the difficulty and
// the wave reached, in red), the run's analytics event, the final stat sheet, the end-of-run
// advert, and the retry (single runs only), new game and back buttons. It fills itself when its
// object starts.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UIStatSheet;

class UIGameFinish : public engine::Component {
 public:
  static constexpr engine::Color kLostColor{203.f / 255.f, 34.f / 255.f, 34.f / 255.f, 1.f};

  // Builds the character showcase under its root (the figure playing its won or lost pose);
  // unset: the showcase stays empty (logged).
  static inline std::function<void(engine::GameObject& root, bool won)> buildShowcase;
  // Shows an advert of a kind at the end of the frame, unless adverts are off; unset: none.
  static inline std::function<void(int kind)> playAd;

  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::GameObject> BtnReTry;
  engine::Ref<engine::GameObject> ShowPlayer;
  int ScaleFactor = 50;
  engine::Ref<UIStatSheet> AttributesPage;
  engine::Ref<engine::GameObject> DYShareBtn;

  // The title of a run: "{won} - {difficulty}", or "{lost} - {difficulty} {wave}/{waves} ".
  static std::string Title(bool won, const std::string& difficulty, int wave, int maxWave);
  // The analytics value: mode, "EndLess" or "Normal", "MixRun" or "Normal", joined by "_".
  static std::string EventValue();

  void Awake() override;
  void Start() override { ShowPage(); }
  void ShowPage();
  void ReTry();
  void NewGame();
  void BackMenu();
  // Asks the short-video platform to share the run's recording (nothing on this target).
  void UIResponse_Share();
};
