#pragma once
// The first-launch cutscene, played over the lobby: the player's character, a boss, a few
// monsters and six weapons, told in speech bubbles. A chain of timed steps on the game clock (each
// starts the next when it completes); there is no input. Two showings, chosen by the persistent
// key "FirstEnterCutscene":
//  - the intro (key 0 or absent): the character walks in, the boss speaks, the character answers,
//    six weapons appear around it, the boss answers, the monsters open fire and the player's
//    first fight starts; the key becomes 1 once the run scene is on its way;
//  - the ending (key 1, "FirtstFightOver" still 0, so after that first fight): one more line each,
//    the boss fires, the screen goes black and the character falls through the sky throwing its
//    weapons to both sides; "FirtstFightOver" becomes 1 at its start and the lobby loads again.
// Afterwards the lobby shows no cutscene. The layout (card indexes of the weapons, the monsters,
// the bubbles' text keys, the particle effects) is Singletons/CutsceneLayout.json, drawn as clear
// shapes. Everything sits on a screen canvas above the menus that swallows touches while shown.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "data/PrefKey.h"

namespace engine {
class GameObject;
class Scene;
class Text;
class Transform;
class UIImage;
class RectTransform;
}  // namespace engine

class CutsceneManager : public engine::Component {
 public:
  enum class Showing { None, Intro, Ending };

  struct Weapon {
    int ID = 0;  // index of the weapon card in GameData::AllWeapon
    engine::Ref<engine::RectTransform> Sprite;
    engine::Ref<engine::UIImage> Outline;
    int AnimatorValue = 0;
    bool Shown = false;
    bool Thrown = false;
  };
  struct Dialogue {
    engine::Ref<engine::Text> text;
    std::string line;  // the full line, typed out
    engine::Ref<engine::GameObject> Object;
  };

  static constexpr IntPref FirstEnterCutscene{"FirstEnterCutscene", 0};
  static constexpr IntPref FirstFightOver{"FirtstFightOver", 0};
  static constexpr const char* kLayoutAsset = "Singletons/CutsceneLayout";
  static constexpr int kCharacterNumber = 1001;
  static constexpr int kWeaponCount = 6;
  static constexpr int kCanvasOrder = 60;
  static constexpr float kBaseCameraSize = 500.f;
  static constexpr float kTypeSeconds = 3.f;
  static constexpr float kShootSeconds = 1.5f;  // the boss's "Shoot"
  static constexpr float kShowWeaponSeconds = 1.95f;

  // The persistent key "FirstEnterCutscene" is 0 (default 0).
  static bool IsFirstEnterGame() { return FirstEnterCutscene.Get() == 0; }
  // Which showing a lobby gets now.
  static Showing ShowingNow();
  // The lobby scene's cutscene (StartupScenes::extendMenuScene): built and started when one is
  // due, an idle manager otherwise.
  static CutsceneManager* AddToScene(engine::Scene& scene);

  // --- the layout ---
  engine::Ref<engine::UIImage> Transition;
  engine::Ref<engine::UIImage> BlackBG;
  engine::Ref<engine::UIImage> RedLine;
  engine::Ref<engine::RectTransform> FallImage;
  engine::Ref<engine::RectTransform> Stage;  // scaled as the camera's size changes
  engine::Ref<engine::RectTransform> Player;
  engine::Ref<engine::RectTransform> Rig;
  engine::Ref<engine::RectTransform> Boss;
  engine::Ref<engine::RectTransform> BossParent;
  std::vector<engine::Ref<engine::RectTransform>> Monsters;
  std::vector<std::string> MonsterNames;
  std::vector<Weapon> Weapons;
  std::vector<Dialogue> PlayerDialogues;
  std::vector<Dialogue> BossDialogues;
  std::vector<engine::Ref<engine::GameObject>> ParticleSystems;

  // --- state the scene shows ---
  Showing showing = Showing::None;
  bool intro = false;
  std::string PlayerAnimation = "Idle";
  std::string BossAnimation = "Idle";
  std::string MonsterAnimation;
  float CameraSize = kBaseCameraSize;
  int ThrowCounter = 0;
  bool FightStarted = false;
  bool MenuLoaded = false;

  void Start() override;
  // Lays the scene out from a document of the layout's format (bad entries logged, dropped).
  void Build(const nlohmann::json& layout);
  void Begin();

  void ThrowWeapon(int index);
  void PlayParticle(int index);
  // The player's first fight: a single run with the cutscene's character, the first difficulty
  // and the layout's first weapon. False (logged) when it cannot start.
  bool StartFirstFight();

 private:
  engine::Routine WeaponRoutine(int index, bool animate);
  void ComputeCorners();
  void After(float seconds, void (CutsceneManager::*next)());
  void TypeOut(Dialogue& dialogue, void (CutsceneManager::*next)());
  void Show(std::vector<Dialogue>& list, int index, bool shown);
  void MoveRig(engine::Vec2 to, float seconds, void (CutsceneManager::*next)());
  void SetCamera(float size);
  void PlayAll(const char* animation);
  void FinishWeapon(int index);

  void Intro1();
  void Intro1Arrived();
  void Intro2();
  void Intro2Typed();
  void Intro3();
  void Intro4();
  void Intro4Typed();
  void Intro5();
  void FightNow();
  void Ending1();
  void Ending2();
  void Ending3();
  void Ending3Done();
  void Ending4();
  void Ending5();
  void Ending6();
  void Ending7();
  void Swing();
  void Swung();
  void LoadLobby();

  engine::Vec2 lowerLeft_{};
  engine::Vec2 upperRight_{};
  std::vector<engine::Vec2> path_{{0.f, 0.f}, {0.f, 0.f}};
  bool side_ = false;
  bool bossHit_ = false;
  bool started_ = false;
};
