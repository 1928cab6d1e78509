#pragma once
// The match panel of the run scene. It owns the wave timer of every wave and ticks the wave's
// spawn schedule once per displayed second, shows the countdown, the wave title and the wave
// intro, applies the half-wave stat conversion, notices the end of a wave (the timer has run out
// and no enemy lives) and, two seconds of game time later, has the run controller close it. It
// shows the wave-completed, run-won and run-lost banners, opens the game-over page when the run's
// banner closes, and raises the wave-closed run event when a banner closes.
//
// The wave timer, the intro, the banner delays and the two-second wait run in game time: they
// stand still at time scale 0 and run faster at higher game speeds. The per-frame clear check runs
// whatever the time scale.
//
// It also lists the items (prop cards) the local player owns in a strip of cells, one per card
// number with its count ("X2" from the second copy on), and while a cell is pressed shows the
// card's description beside it over a dimmed screen.
//
// Every scene reference may be missing (a headless run has no HUD): the panel then keeps its
// clock and schedule and draws nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/WaveData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/motion/Timer.h"
#include "engine/motion/Tween.h"
#include "run/WaveSchedule.h"

class DifficultyCard;
class EntitySpawnerManager;
class ItemStatsPanel;
class UICardList;
class UIItemBase;
class UIMenuBase;

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
class UIImage;
}  // namespace engine

class UIMatchInfor : public engine::Component {
 public:
  static constexpr float kDefaultWaveSeconds = 20.f;
  static constexpr float kLiveWaveSeconds = 180.f;
  static constexpr float kEndlessGroupSpread = 60.f;
  static constexpr float kClearDelay = 2.f;
  static constexpr float kWaveBannerSeconds = 2.f;
  static constexpr float kWonBannerSeconds = 3.f;
  static constexpr float kLostBannerSeconds = 2.5f;
  static constexpr float kIntroStepSeconds = 0.5f;
  static constexpr int kTickSoundFrom = 6;  // the countdown turns red and ticks from here down
  static constexpr float kStripSlide = -105.f;
  static constexpr const char* kWaveTitleKey = "Txt_TowerGameUI_Wave";
  static constexpr const char* kRedCountdown = "<color=#BB0F12>";
  static constexpr const char* kBlueCountdown = "<color=#00BFFF>";
  // Page types of the game-over page: the full reward (won or given up), or the reward of a run
  // that was lost.
  static constexpr int kGameOverWon = 0;
  static constexpr int kGameOverLost = 1;

  // The panel of the loaded run scene, found once and kept; empty outside a run scene.
  static UIMatchInfor* Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<UIMatchInfor>();
    return instance_.get();
  }
  // Forgets the kept panel (the run scene is unloading).
  static void ClearInstance() { instance_.reset(); }

  // What the panel calls of the run controller and of the game-over page; each is optional
  // (unset: logged once, and the panel goes on).
  struct Links {
    // GameManager.GameRoundOver: the wave is over (2 s after it was cleared).
    std::function<void()> gameRoundOver;
    // GameManager.StartPlayGame: the wave intro has ended and the wave plays.
    std::function<void()> startPlayGame;
    // The game-over page has been opened as an overlay; it shows the page of that type.
    std::function<void(UIMenuBase& page, int type)> gameOverOpened;
  };
  static Links& links();

  // Builds the panel's texts, banners and wave strip under the run HUD's canvas and returns it.
  static UIMatchInfor& Create(engine::Transform& canvas);
  // Builds the panel's texts, banners and wave strip under `parent` (the run HUD's wave panel)
  // in place of the ones it had; the panel keeps its clock and schedule.
  void AttachViews(engine::Transform& parent);
  // Forgets the drawn parts (their holder is going away); the panel goes on without drawing.
  void DetachViews();
  // What AttachViews drew under, or null.
  engine::Transform* ViewsParent() const { return viewsRoot_; }

  // --- scene references (each may be null) ---
  engine::Text* CountDownTime = nullptr;
  engine::Text* PassLevel = nullptr;  // the banner text
  engine::Text* WaveName = nullptr;
  engine::Transform* TipWin = nullptr;
  engine::RectTransform* TipFail = nullptr;
  std::shared_ptr<engine::AudioClip> TickSounds;
  engine::RectTransform* WaveProgressTransform = nullptr;
  engine::RectTransform* SliderContent = nullptr;
  std::array<engine::Text*, 4> WaveTexts{};
  engine::UIImage* WaveSlider = nullptr;
  engine::GameObject* LevelSlider = nullptr;  // the Live-mode level bar
  engine::UIImage* LevelSliderFill = nullptr;
  std::vector<engine::UIImage*> ImgLevels;
  engine::GameObject* TeachTexts = nullptr;
  engine::GameObject* BtnBack = nullptr;
  // The countdown before play (seconds); play starts at 0. Only the scene sets it.
  float GameWaitTime = 0.f;
  // The owned items: the strip's list (its cells hold the prop cards), the description panel with
  // its canvas group, and the dimming image behind it.
  UICardList* PropItems = nullptr;
  ItemStatsPanel* StatsPanel = nullptr;
  engine::CanvasGroup* StatsGroup = nullptr;
  engine::UIImage* BackItemPanel = nullptr;

  // --- wave state ---
  float WaveDuration = kDefaultWaveSeconds;
  // Whole seconds left as last displayed.
  int RemainingSeconds = 0;
  bool WaitingForClear = false;
  bool HalfWaveApplied = false;
  bool RunWon = false;
  EntitySpawnerManager* Spawner = nullptr;
  WaveSchedule Schedule;

  // --- the run controller and the run service ---
  // The run's wave count and difficulty level.
  void InitData(const DifficultyCard* card);
  // Prepares the wave's schedule and plays its intro; the wave timer starts when the intro ends.
  void EnterLevel(const WaveData& wave);
  // The wave-completed banner.
  void LevelOver();
  // The run-won or run-lost banner, then the game-over page.
  void GameFinish(bool won);
  // The end of a wave: no repeats any more, and the wave timer is cancelled.
  void CleaupRoom();
  // The wave ends at once (the last boss of a run that is not endless has died).
  void SetGameTimeDownToOver();
  // Groups that fire by the same rules (the endless rows).
  void AddGroups(std::span<const WaveGroupData> groups);
  // Whole seconds elapsed on the wave timer, truncated. After the timer has run out it goes on
  // counting game time until the wave is over, so periodic effects keep their period.
  int GetCurrentTime() const { return engine::math::TruncToInt(elapsed_); }
  // The panel's game-over button (giving up): pauses the run and opens the game-over page with the
  // full reward.
  void OnClickGameOver();

  // --- the owned items ---
  // A cell of the strip pressed (the card's description beside it) or let go (hidden).
  void OnPropItemPressed(UIItemBase& cell, bool pressed);
  void ShowTipPage();
  void CloseTipPage();
  bool TipPageShown() const { return tipShown_; }
  // Puts the description beside the cell, towards the screen's centre.
  void PlaceItemStatsPanel(const UIItemBase& cell);

  // --- steps, public for the run flow and tests ---
  void StartWaveTimer();
  void RefreshCountdown();
  void RefreshLiveLevelBar();
  // The strip's label for a wave number: empty below 0 and past the run's last wave (unless
  // endless).
  static std::string GetWaveLabel(int n);
  const engine::Timer& WaveTimer() const { return waveTimer_; }
  // The intro has ended and the wave timer started in this wave.
  bool WavePlaying() const { return playStarted_; }

  // The engine hooks are written here so that the class has no key function: code that only
  // looks the panel up by its type (the spawner's structure timer, the tower miners) then builds
  // without the run library.
  void Awake() override { ResetLook(); }
  void Start() override { OnStart(); }
  void Update() override { OnFrame(); }
  void OnDestroy() override { OnDestroyed(); }

 protected:
  float elapsed_ = 0.f;

 private:
  std::string countdownText_;  // the countdown's text, its storage reused
  void ResetLook();
  void OnStart();
  void OnFrame();
  void OnDestroyed();
  void PlayWaveIntro();
  void BeginWavePlay();
  void BeginPlayOnce();
  void OnTimerUpdate();
  void OnWaveTimerComplete();
  void UpdatePreWaveWait();
  void CheckWaveCleared();
  engine::Routine OnWaveTimerEnd();
  void ShowBanner(float closeAfter);
  void CloseWaveBanner();
  void SetGameOverType(int type);
  void ApplyHalfWaveConversion();
  bool RunFinishing() const;
  void SpawnGroup(const WaveGroupData& group, bool repeat);
  // The spawner makes the idle units the wave's groups can have in play, before the wave starts.
  void PrefillSpawnerPools();
  void SetCountdownText(std::string_view text);
  void UpdateClock();

  engine::Transform* viewsRoot_ = nullptr;
  engine::Timer waveTimer_;
  engine::Tween intro_;
  engine::Tween bannerTween_;
  engine::RoutineId bannerClose_ = 0;
  engine::RoutineId roundOver_ = 0;
  double clockStart_ = 0.0;
  bool clockRunning_ = false;
  bool waveEntered_ = false;
  bool introDone_ = false;
  bool playStarted_ = false;
  bool roundOverStarted_ = false;
  bool runFinishing_ = false;
  bool tipShown_ = false;

  static inline engine::Ref<UIMatchInfor> instance_;
};
