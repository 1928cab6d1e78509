#pragma once
// The lobby page (MenuChoicePage): the screen between runs. It shows the selected difficulty with
// its map and monster pictures and the best wave reached there, launches a run from its start
// button and resumes a run saved in the middle (the OK answer of the start-up's resume question).
//
// Built from assets/UI/MenuChoicePage.json; the template's parts (read by LobbyMenus) are:
//   { "type": "UIChoicePage", "mapIcons": [sprite, ...], "monsterIcons": [sprite, ...] }
//                                     on the root; the pictures by difficulty level
//   { "type": "ChoicePagePart", "part": "levelName" | "levelMax" | "lockLevel" }   a Text
//   { "type": "ChoicePagePart", "part": "mapIcon" | "monsterIcon" }                an Image
//   { "type": "ChoicePagePart", "part": "startObject" | "sweepButton" | "previousLevel" |
//     "nextLevel" | "backButton" | "startButton" | "touchArea" }                   an object
//   { "type": "ChoicePagePart", "action": "Start" | "LevelLeft" | "LevelRight" | "Back" }
//                                     a Button's click (listed after the Button)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "framework/UIMenuBase.h"

namespace engine {
class Sprite;
class Text;
class UIImage;
}  // namespace engine
class CharacterCard;
class ChoicePageRewards;
class DifficultyCard;
struct EquipData;
class OnTouchEvent;
class UIChoicePage;

// The match lobby panel the page holds for Cooperation and Live: the countdown and the players
// joining. It lives above the lobby; the page reaches it through UIChoicePage::matchLobby.
class MatchLobbyPanel {
 public:
  virtual ~MatchLobbyPanel() = default;
  // Shows or hides the panel as a whole (hidden in single mode).
  virtual void SetShown(bool shown) = 0;
  // Prepares the panel for the current mode: the countdown from its start, no one joined yet.
  virtual void Init(UIChoicePage& page) = 0;
  // The local player's row shows ready.
  virtual void SetPlayerReady() = 0;
  // No more countdown and no more joins.
  virtual void Stop() = 0;
};

class UIChoicePage : public UIMenuBase {
 public:
  // A run costs this much stamina; a start needs this many tier-1 weapons deployed.
  static constexpr int kRunStamina = 5;
  static constexpr size_t kWeaponsNeeded = 8;
  // A swipe over the preview wider than this (screen pixels) selects the previous or next level.
  static constexpr float kSwipePixels = 50.f;
  // The character of a profile that names none the database has.
  static constexpr int kDefaultCharacter = 1001;
  // The prop card a Live player gets when ready, and the factor of its maximum health.
  static constexpr int kLiveReadyProp = 100123;
  static constexpr int kLiveHealthFactor = 10;

  // --- from the template ---
  std::vector<engine::Ref<engine::GameObject>> StartButton;
  engine::Ref<engine::GameObject> BackBtn;
  engine::Ref<engine::GameObject> StartObject;
  engine::Ref<engine::GameObject> SweepButton;
  engine::Ref<engine::GameObject> LevelBtns[2];  // previous-level arrow, next-level arrow
  engine::Ref<engine::UIImage> MapIcon;
  engine::Ref<engine::UIImage> MonsterIcon;
  std::vector<std::shared_ptr<const engine::Sprite>> SpMapIcons;      // by difficulty level
  std::vector<std::shared_ptr<const engine::Sprite>> SpMonsterIcons;  // by difficulty level
  engine::Ref<engine::Text> LevelName;
  engine::Ref<engine::Text> LevelMax;
  engine::Ref<engine::Text> LockLevel;
  engine::Ref<OnTouchEvent> TouchArea;  // the preview area's pointer relay

  // The page's match lobby panel, or null (installed by the app; unset: none).
  static inline std::function<MatchLobbyPanel*(UIChoicePage&)> matchLobby;

  // --- rewards and entries (round rewards, sweeps, tasks, gift offers): meta/ChoicePageRewards ---
  engine::Ref<ChoicePageRewards> Rewards;

  // --- the next run ---
  CharacterCard* SelectedCharacter = nullptr;
  DifficultyCard* SelectedDifficulty = nullptr;
  int DifficultyIndex = 0;
  std::shared_ptr<EquipData> WeaponEquip;  // the weapon-slot piece applied to the run, or none
  engine::Vec2 PointerDownPosition;

  void Setup() override;
  void Init() override;
  void OnDestroy() override;

  // The start button. Single mode: refused (a log line and nothing spent) when the selected level
  // is locked or the run scene cannot be entered now, refused with a toast when fewer than
  // kWeaponsNeeded weapons are deployed or the stamina is short; otherwise the run is entered
  // (RunLaunch::Enter) and "EnterGame" is logged. Cooperation and Live: the local player gets
  // ready (SetReady); the match lobby starts the run. Whether the start (or the readying) went
  // ahead.
  bool GameStart();
  // Loads the saved run into the local player's run data with its character, switches to the run
  // scene and logs "LoadGame". Without a saved run or a local player nothing happens (logged).
  void GameResume();
  // Asks whether to start over; OK starts a run and deletes the run save once the start went ahead.
  void GameRestart();
  void RestartConfirmed();
  // Network modes: the local player gets ready (in Live with ten times its health and the Live
  // prop), has no way back and shows ready in the match lobby. Once per showing of the page: the
  // run data was prepared when it was shown, and a second readying changes nothing.
  void SetReady();
  void AutoReady() { SetReady(); }
  bool IsReady() const { return ready_; }
  // The match lobby's start: the player made ready if it is not yet, the last difficulty selected,
  // then the same gates as the start button (weapons, stamina; the level's lock is not asked,
  // since the lobby chose it) and the run entered in the current mode, once. A refused start
  // leaves a way on: the back button shows again and the match lobby stops.
  bool AutoGameStart();
  // The page's selection rebuilt: the saved character (the default one when the saved number names
  // no card), the highest open level, the run data reset with both and the pieces worn.
  void InitPlayerAndLevel();
  // Selects the difficulty at `index` of the database's list (out of range: logged, nothing).
  void SelectDifficulty(int index);
  // The weapon-slot piece applied to the run in place of the current one (null: none).
  void ApplyWeaponEquip(const std::shared_ptr<EquipData>& piece);
  void RefreshLevelTexts();
  void RefreshStartButtons();

  void OnClickLevelLeft();
  void OnClickLevelRight();
  void OnClickBack();
  void OnPointerDown(const engine::PointerEventData& e);
  void OnPointerUp(const engine::PointerEventData& e);

  // The value of the run-start analytics events: mode, "EndLess"/"Normal", "MixRun"/"Normal".
  static std::string RunKindText();

 private:
  void OnLanguageChanged() { RefreshLevelTexts(); }
  void RefreshLevelIcons();
  // The gates shared by both starts, then the run entered; whether it was.
  bool Launch();
  MatchLobbyPanel* Panel() { return matchLobby ? matchLobby(*this) : nullptr; }
  bool subscribed_ = false;
  bool ready_ = false;    // SetReady ran since the page was shown
  bool started_ = false;  // AutoGameStart entered the run since the page was shown
};
