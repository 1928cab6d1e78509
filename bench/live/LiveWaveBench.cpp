// One frame of the game's worst Live wave beside a late single-player wave, the game wired as the
// executable wires it and run headless on the calling thread: the lobby, a run of the first
// character on the last difficulty, its shop's start button, then frames of the wave in play.
//   BM_LiveLastWave/1: Live's last wave (wave index 2): its 25 rivals, each with the weapon set of
//     its character for that wave (three weapons in the shipped content), beside the wave's
//     monsters; rivals, their shots and swings on the neutral layers.
//   BM_LiveLastWave/4: the same wave with four times the rivals (100), a stress multiple.
//   BM_SingleLateWave: the single-player run's last wave (wave index 19) with its monsters.
// The local player is kept alive (protection charges) so that the wave stays in play. Each
// benchmark times a fixed number of frames after a warm-up; the counters tell the heap calls per
// frame and what was in the arena at the end.
#include <benchmark/benchmark.h>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameStartup.h"
#include "bench/common/AllocationCounter.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/SpawnZone.h"
#include "combat/units/PlayerRunData.h"
#include "data/GameData.h"
#include "engine/core/Input.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/services/AssetLoader.h"
#include "engine/services/KeyValueStore.h"
#include "framework/FirstScene.h"
#include "framework/LanguageTable.h"
#include "framework/MatchSettings.h"
#include "platform/NetworkTime.h"
#include "run/MenuSelectProp.h"
#include "run/PropChoice.h"
#include "framework/MatchState.h"
#include "framework/PrivacyScene.h"
#include "run/FirstPlayerController.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/PlayerManager.h"
#include "run/RunLaunch.h"
#include "run/RunShop.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;   // two seconds of the wave: every pool and list at its working size
constexpr int kTimedFrames = 600;    // ten seconds of the wave
constexpr int kCharacter = 1001;

template <typename F>
bool RunUntil(F&& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine::MainLoop::RunFrame(kFrame);
  }
  return done();
}

// The game from its start to the shop of a new run of the first character on the last difficulty,
// with the mode set as the lobby sets it; then the wave of that index started from the shop.
bool StartWave(GameMode mode, int waveIndex, int rivalsFactor, std::string& error) {
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
  engine::SetStore(engine::MakeMemoryStore());
  engine::Store().SetInt(PrivacyScene::kAgreedKey, 1);
  engine::AssetLoader::SetReadOnCaller(true);
  FirstScene::askRemoteConfig = false;
  NetworkTime::askTimeSource = false;  // the benchmark never reaches the network
  LanguageTable::LoadSources();
  GameStartup::Wire();
  GameStartup::Launch();
  if (!RunUntil(&GameStartup::LobbyShown, 3000)) {
    error = "the game did not reach the lobby";
    return false;
  }
  engine::Random::InitState(1);
  const GameData* db = GameData::Instance();
  const int last = db ? static_cast<int>(db->AllDifficulty.size()) - 1 : 0;
  if (!RunLaunch::Start(kCharacter, last, false, error)) return false;
  if (!RunUntil([] { RunShop* shop = RunShop::Instance(); return shop && shop->isOpen() && MainService::Instance(); },
                3000)) {
    error = "the run did not reach its shop";
    return false;
  }
  const bool live = mode == GameMode::Live;
  MatchSettings::Set(mode, live, live);
  PlayerRunData::WaveIndex = waveIndex;
  RunShop::Instance()->StartGame();
  if (!RunUntil([] { return GameManager::GetMatchState() == MatchState::Playing; }, 3000)) {
    error = "the wave did not start";
    return false;
  }
  GameManager* manager = GameManager::Instance();
  if (live && rivalsFactor > 1 && manager) {
    // The stress multiple: the wave's rivals made again, so many times over, each prepared and
    // placed as the wave's start prepares them.
    manager->RemoveAIPlayers();
    manager->AddAIPlayers((waveIndex * 5 + 15) * rivalsFactor);
    for (const auto& p : PlayerManager::players) {
      if (!p || p->IsLocalPlayer()) continue;
      auto* body = dynamic_cast<PlayerController*>(p->Controller);
      if (!body) continue;
      body->Init();
      body->transform().SetPosition(SpawnZone::GetRandomPointNearEdge(64));
    }
  }
  if (MainService* service = MainService::Instance(); service && service->Player) {
    service->Player->HitProtection = 1 << 30;
  }
  return true;
}

void Stop() {
  MatchSettings::Set(GameMode::Single, false, false);
  engine::SceneManager::Shutdown();
  PlayerManager::players.clear();
}

// Takes every card the open choice offers, the first of each row, until it closes.
void TakeChoices() {
  MenuSelectProp* menu = MenuSelectProp::Instance();
  PropChoice* choice = menu ? menu->Choice() : nullptr;
  while (choice && choice->IsOpen()) {
    const bool taken = choice->view() == PropChoice::View::Box ? choice->TakeBox() : choice->Choose(0);
    if (!taken) break;
  }
}

int RivalsAlive() {
  int n = 0;
  for (const auto& p : PlayerManager::players)
    if (p && !p->IsLocalPlayer() && p->Controller && !p->Controller->IsDead) ++n;
  return n;
}

void Measure(benchmark::State& state, GameMode mode, int waveIndex, int rivalsFactor) {
  std::string error;
  if (!StartWave(mode, waveIndex, rivalsFactor, error)) {
    state.SkipWithError(error.c_str());
    Stop();
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engine::MainLoop::RunFrame(kFrame);
    TakeChoices();
  }
  const int rivalsBefore = RivalsAlive();
  const uint64_t allocations = bench::Allocations();
  uint64_t untimed = 0;
  for (auto _ : state) {
    engine::MainLoop::RunFrame(kFrame);
    if (GameManager::GetMatchState() == MatchState::Pause) {
      // A box or a level taken in the fight opens its choice, which pauses the wave as it would a
      // player's; the choice is made outside the timing, as a player would make it.
      state.PauseTiming();
      const uint64_t before = bench::Allocations();
      TakeChoices();
      untimed += bench::Allocations() - before;
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::Allocations() - allocations - untimed),
                                                      benchmark::Counter::kAvgIterations);
  const EntitySpawnerManager* spawner = GameManager::Instance() ? GameManager::Instance()->EntitySpawnerManager : nullptr;
  state.counters["monsters"] = spawner ? static_cast<double>(spawner->Enemies().size()) : 0.;
  state.counters["rivals_at_start"] = rivalsBefore;
  state.counters["rivals_at_end"] = RivalsAlive();
  state.counters["still_playing"] = GameManager::GetMatchState() == MatchState::Playing ? 1. : 0.;
  Stop();
}

void BM_LiveLastWave(benchmark::State& state) { Measure(state, GameMode::Live, 2, static_cast<int>(state.range(0))); }
BENCHMARK(BM_LiveLastWave)->Arg(1)->Arg(4)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

void BM_SingleLateWave(benchmark::State& state) { Measure(state, GameMode::Single, 19, 1); }
BENCHMARK(BM_SingleLateWave)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
