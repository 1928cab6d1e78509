/*
 * Answers the arena's questions from public fields a test sets beforehand, and appends the
 * arguments of its requests to public lists or bumps counters for the test to check afterwards.
 * The match phase is not a member: SetMatchState, GetMatchState and GamePause go through the
 * global MatchPhase, and pausing also changes the global time scale. A test that pauses therefore
 * leaves time stopped until it resumes or sets the scale itself.
 */
#pragma once
// The run around the arena in the arena's tests: what the arena reads of the run is set in plain
// fields, and what it asks of the run is recorded. Installed while it lives.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/arena/ArenaHost.h"
#include "combat/units/MatchPhase.h"
#include "data/SaveManager.h"
#include "engine/core/Time.h"
#include "combat/units/RunEvents.h"
#include "engine/core/Scene.h"

class FakeRunHost : public ArenaHost {
 public:
  struct References {
    engine::Transform* transform = nullptr;
  };
  struct CardShown {
    CardBase* card = nullptr;
    int level = 0;
    // Owns its text, because ShowCardInfo receives a string_view whose characters may be gone by
    // the time the test looks.
    std::string source;
    PickupItem* pickup = nullptr;
  };
  struct Tip {
    float amount = 0.f;
    engine::Vec2 position;
    GainKind kind = GainKind::Wood;
  };

  FakeRunHost() {
    // Installed before the phase is set, so whatever reacts to Wait and asks for the current host
    // already finds this one.
    ArenaHost::Install(this);
    MatchPhase::Set(MatchState::Wait);
  }
  ~FakeRunHost() override {
    // Uninstalls only itself: a host installed later stays in place. IsInstalled comes first
    // because Current returns a reference.
    if (ArenaHost::IsInstalled() && &ArenaHost::Current() == this) ArenaHost::Install(nullptr);
  }
  // The host is registered by address, so a copy would keep records of its own that nobody fills.
  FakeRunHost(const FakeRunHost&) = delete;
  FakeRunHost& operator=(const FakeRunHost&) = delete;

  // Raises the state change as the run controller does, then stores it.
  void SetMatchState(MatchState state) { MatchPhase::Set(state); }

  // --- read by the arena ---
  References PlayerReferences;
  ::EntitySpawnerManager* EntitySpawnerManager = nullptr;
  engine::Camera* MainRenderCamera = nullptr;
  bool makesCacheScenes = true;
  std::optional<WaveClock> clock;
  float mapScale = 1.f;
  bool liveCircle = false;
  // While empty, no point counts as inside, whatever liveCircle says.
  std::function<bool(engine::Vec2)> inLiveCircle;
  std::function<engine::Vec2()> pointInLiveCircle;

  // --- asked by the arena ---
  std::map<std::string, engine::Scene*> cacheScenes;
  std::vector<bool> pauses;
  int skillsUsed = 0;
  int skillButtonShows = 0;
  int fruits = 0;
  std::vector<engine::Vec2> fruitPositions;
  int lost = 0;
  std::vector<PropCard*> usedBoxItems;
  std::vector<CardShown> shownCards;
  std::vector<CardBase*> hiddenCards;
  std::vector<NPCType> npcPanels;
  int npcPanelHides = 0;
  std::vector<Tip> tips;

  engine::Transform* PlayerTransform() override { return PlayerReferences.transform; }
  ::EntitySpawnerManager* Spawner() override { return EntitySpawnerManager; }
  engine::Camera* MainCamera() override { return MainRenderCamera; }
  engine::Scene* CreateCacheScene(const std::string& name) override {
    if (!makesCacheScenes) return nullptr;
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    cacheScenes[name] = scene;
    return scene;
  }
  MatchState GetMatchState() override { return MatchPhase::Get(); }
  // As the run controller pauses: time stops; the resume comes back to the phase before the pause
  // at the saved game speed.
  void GamePause(bool pause) override {
    pauses.push_back(pause);
    if (pause) {
      // A second pause in a row must not overwrite the phase to return to: Playing, pause, pause,
      // resume still ends in Playing.
      if (MatchPhase::Get() != MatchState::Pause) beforePause = MatchPhase::Get();
      engine::Time::SetTimeScale(0.f);
      SetMatchState(MatchState::Pause);
      return;
    }
    // Resuming when not paused leaves the phase alone but still restores the game speed.
    if (MatchPhase::Get() == MatchState::Pause) SetMatchState(beforePause);
    engine::Time::SetTimeScale(SaveManager::GameSpeed.Get());
  }
  // The default matters when a test sets Pause through SetMatchState: a resume then goes to
  // Playing.
  MatchState beforePause = MatchState::Playing;
  engine::Routine UseSkill(bool) override {
    // Counted inside the coroutine body, so when the routine runs, which is not necessarily at the
    // call.
    ++skillsUsed;
    co_return;
  }
  void ShowSkillButton() override { ++skillButtonShows; }
  std::optional<WaveClock> Clock() override { return clock; }
  void SpawnGardenFruit(engine::Vec2 position) override {
    ++fruits;
    fruitPositions.push_back(position);
  }
  void HomeBaseFell() override { ++lost; }
  void BoxItemUsed(PropCard* card) override { usedBoxItems.push_back(card); }
  void ShowCardInfo(CardBase* card, int level, std::string_view source, PickupItem* pickup) override {
    shownCards.push_back({card, level, std::string(source), pickup});
  }
  void HideCardInfo(CardBase* card) override { hiddenCards.push_back(card); }
  void ShowNpcPanel(NPCType type) override { npcPanels.push_back(type); }
  void HideNpcPanel() override { ++npcPanelHides; }
  void ShowGainTip(float amount, engine::Vec2 position, GainKind kind) override { tips.push_back({amount, position, kind}); }
  float MapScale() override { return mapScale; }
  bool HasLiveCircle() override { return liveCircle; }
  bool IsInLiveCircle(engine::Vec2 point) override { return inLiveCircle && inLiveCircle(point); }
  engine::Vec2 RandomPointInLiveCircle() override { return pointInLiveCircle ? pointInLiveCircle() : engine::Vec2{}; }
};
