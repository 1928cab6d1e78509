#pragma once
// The lobby's tutorial engine. The manager owns a set of scripts (TeachLogic), each a list of
// conditions and a list of steps read from Singletons/TeachScripts.json. When a script's
// conditions hold, its steps run one after the other in the same frame until a step pauses it (a
// delay, or a wait for a game event such as a button press). Steps write two tables of ten
// integers (the global one kept across restarts under "SaveGlobalTeachData", the local one for
// this run of the tutorial only), show the pointer overlay (UITeach), open or close menus and
// report an analytics event.
//
// A pause holds every script of the scene, but it belongs to the script that made it: a delay
// that runs out, or an awaited event, releases only its own script's pause, so one script's
// delay never ends another's wait. The engine is off when the remote configuration's
// EnableTeaching is false; TeachManager::ins stays null then and callers skip their reports.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class UITeach;
struct UITeachItem;

enum class TeachConditionType : int { None = 0, Local = 1, Global = 2, OpenUI = 3, WaitEvent = 4, WeaponCount = 5 };
enum class TeachCompare : int { Equal = 0, Greater = 1, Less = 2, GreaterEqual = 3, LessEqual = 4, NotEqual = 5, Between = 6 };
// The game events a script can wait for (the kind reported to CheckGameTeachOver).
enum class TeachEventKind : int {
  SwipeView = 0,
  MoveCharacter = 1,
  MoveToSpot = 2,
  HitTarget = 3,
  AimHitTarget = 4,
  GrenadeHitTarget = 5,
  ClickButton = 6,
  KillEnemy = 7,
  JumpToSpot = 8,
  OpenUI = 9,
};
enum class TeachStepType : int {
  Local = 0,
  Global = 1,
  InputUIHide = 2,
  InputUIShow = 3,
  TeachStep = 4,
  CloseTeach = 5,
  OpenUI = 6,
  Delay = 7,
  WaitTeachOver = 8,
  CloseUI = 9,
  ObjVisible = 10,
  FingerPos = 11,
  InfiniteEnergy = 12,
  ChangeText = 13,
  ChangeClip = 14,
  DeleteTeach = 15,
  GameOver = 16,
  UnLockWeapon = 17,
  UnLockWeaponPart = 18,
  SaveData = 19,
  SendMessage = 20,
};
// The overlay's pages.
enum class UITeachStep : int {
  ChooseCharacter = 0,
  ChooseWeapons = 1,
  StartGame = 2,
  BuyWeapon = 3,
  ClickWeapon = 4,
  CombineWeapons = 5,
  ClickDepart = 6,
};

struct TeachCondition {
  TeachConditionType Type = TeachConditionType::None;
  int m_Index = 0;
  TeachCompare m_Operate = TeachCompare::Equal;
  int m_Value = 0;
  int m_Value2 = 0;
  std::string m_Name;

  bool Compare(int value) const;
};

struct TeachStep {
  TeachStepType Type = TeachStepType::Local;
  int m_Index = 0;
  int m_Value = 0;
  std::string m_String;
  float m_Float = 0.f;
  bool m_Bool = false;
  std::string m_ObjName;                    // the scene object m_Obj is found by
  engine::Ref<engine::Transform> m_Obj;     // resolved when the script starts
  std::string m_EventName;
};

// An object that a "SendMessage" step can reach: the step finds the scene object named m_String
// and hands m_EventName to each of its components of this kind.
class TeachMessageTarget : public engine::Component {
 public:
  virtual void OnTeachMessage(std::string_view method) = 0;
};

class TeachLogic : public engine::Component {
 public:
  using OverHandler = std::function<void(int kind, engine::GameObject* object, const std::string& name)>;

  std::vector<TeachCondition> mCondition;
  std::vector<TeachStep> mStep;
  bool IsStarted = false;
  bool InSequence = false;
  float DelayLeft = 0.f;
  int StepIndex = 0;
  OverHandler TeachOverEvent;
  int WaitStepIndex = -1;
  std::string WaitEventName;
  // This script holds the tutorial (a delay or a wait of its own); only its own delay running
  // out or its own awaited event releases it.
  bool Paused = false;

  void Awake() override { IsStarted = false; }
  void Update() override;

  void InitStart();
  void CheckGameTeachOver(engine::GameObject* object, int kind, const std::string& name);
  void CheckWaitEvent(std::string name) { WaitEventName = std::move(name); }
  void DestroyAll();
  bool CheckConditions() const;
  // The awaited event (the step at WaitStepIndex): ends the wait when it matches.
  void OnTeachOver(int kind, engine::GameObject* object, const std::string& name);

 private:
  void TickDelay();
  void RunStep(const TeachStep& step, int index);
};

class TeachManager : public engine::Component {
 public:
  static constexpr const char* kSaveKey = "SaveGlobalTeachData";
  static constexpr const char* kScriptsAsset = "Singletons/TeachScripts";
  static constexpr int kDataSize = 10;
  static constexpr int kButtonEvent = static_cast<int>(TeachEventKind::ClickButton);
  // Above the menus, below the loading page.
  static constexpr int kOverlayCanvasOrder = 50;

  static inline TeachManager* ins = nullptr;

  // Null until the tutorial starts (StartTeachLogic).
  std::vector<engine::Ref<TeachLogic>> Logics;
  bool LogicsFound = false;
  std::array<int, kDataSize> GlobalTeachData{};
  std::array<int, kDataSize> LocalTeachData{};
  bool AutoStartTeach = false;
  // Where the overlay is created, and its pages (from the scripts' file).
  engine::Ref<engine::Transform> UITeachParent;
  std::vector<nlohmann::json> OverlayPages;
  engine::Ref<UITeach> TeachUIInstance;

  // The lobby scene's manager with the shipped scripts (Singletons/TeachScripts.json) and the
  // overlay's canvas; bad entries are logged and skipped.
  static TeachManager& AddToScene(engine::Scene&) { return Create(); }
  // The same in the active scene.
  static TeachManager& Create();
  // Scripts from a document of the scripts' format, as children of the manager's object.
  void ReadScripts(const nlohmann::json& document);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Some script holds the tutorial: while true, no script advances.
  bool IsRunning() const;

  void StartTeachLogic();
  void ReadData();
  void SaveData();
  void InitArray() { LocalTeachData.fill(0); }
  // The stored values into `target` from index 0; a stored list longer than the table is cut
  // to the table's length (logged).
  static void CopyArray(const std::vector<int32_t>& stored, std::array<int, kDataSize>& target);
  // How the game reports tutorial events (kind: a TeachEventKind).
  void CheckGameTeachOver(engine::GameObject* object, int kind, const std::string& name);
  void CheckOnWaitEvent(const std::string& name);
  void ShowTeachUI(int step);
  void CloseTeachUI();
  void DestroyAll();

  // An entry of a table by a script's index; null (logged) outside the table.
  int* LocalAt(int index);
  int* GlobalAt(int index);
};
