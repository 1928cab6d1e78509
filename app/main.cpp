// The game's executable: opens the player's store, loads the texts, wires the start-up and runs
// the build's scenes from the consent scene on, in a window when one can be opened, else (or with
// --headless) headless. `arena --help` lists the command line.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameStartup.h"
#include "app/PlayerStore.h"
#include "app/QuitSignals.h"
#include "app/Simulation.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowDriver.h"
#include "engine/services/KeyValueStore.h"
#include "framework/LanguageTable.h"

namespace {

// Without a store the session's progress would be lost without a word: no start then.
bool OpenStore() {
  PlayerStore::Opened opened = PlayerStore::Open(engine::UserDataFolder());
  if (!opened.store) return false;
  engine::SetStore(std::move(opened.store));
  return true;
}

// The piloted runs play on a store of their own: in memory, or in a data folder that is not the
// player's, so that no simulated run touches the player's progress.
int PlayRuns(const GameStartup::Options& options) {
  // What the runs print goes to stdout; the game's log goes to stderr, out of its way.
  spdlog::set_default_logger(spdlog::stderr_color_mt("arena"));
  if (options.store.empty()) {
    engine::SetStore(engine::MakeMemoryStore());
  } else {
    std::error_code ec;
    const auto mine = std::filesystem::weakly_canonical(engine::UserDataFolder(), ec);
    const auto asked = std::filesystem::weakly_canonical(options.store, ec);
    if (!engine::UserDataFolder().empty() && asked == mine) {
      std::fprintf(stderr, "arena: --store %s is the player's own data folder; give the simulation another\n",
                   options.store.c_str());
      return 2;
    }
    PlayerStore::Opened opened = PlayerStore::Open(options.store);
    if (!opened.store) {
      std::fprintf(stderr, "arena: the simulation's store in %s could not be opened\n", options.store.c_str());
      return 1;
    }
    engine::SetStore(std::move(opened.store));
  }
  Simulation::Settings settings;
  settings.runs = options.runs;
  settings.seed = options.seed;
  settings.difficulty = options.difficulty;
  settings.character = options.character;
  settings.endless = options.endless;
  settings.waves = options.waves;
  settings.mode = options.mode;
  if (options.reviveAdverts) settings.revives = RunPilot::RevivePolicy::WatchAdverts;
  const int code = Simulation::Play(settings, stdout);
  engine::SceneManager::Shutdown();
  engine::Store().Save();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<GameStartup::Options> options = GameStartup::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "arena: %s\n%s", error.c_str(), GameStartup::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(GameStartup::Usage().c_str(), stdout);
    return 0;
  }

  // Ctrl-C and SIGTERM end the game as the window's close button does.
  QuitSignals::Install();
  if (options->runs > 0) return PlayRuns(*options);

  std::unique_ptr<engine::WindowDriver> window = GameStartup::OpenWindow(*options, error);
  if (!error.empty()) {
    std::fprintf(stderr, "arena: %s\n", error.c_str());
    return 1;
  }
  // A plain start where no window can be opened shows what the game does: one piloted run.
  if (!window && !options->headless && !options->framesGiven && options->taps.events().empty() &&
      options->screenshot.empty() && !options->play) {
    engine::log::Info("no display: one piloted run is played instead (--runs N for more, --help for the options)");
    GameStartup::Options one = *options;
    one.runs = 1;
    return PlayRuns(one);
  }

  if (!OpenStore()) {
    std::fprintf(stderr, "arena: the player's store could not be opened; not starting, so that no progress is lost\n");
    return 1;
  }
  LanguageTable::LoadSources();
  GameStartup::Wire();
  if (window) engine::AudioSystem::Init(engine::AudioOutput::Device);

  GameStartup::Launch();
  if (options->play) GameStartup::PlayOnceTheLobbyIsUp(*options);
  std::string failure;
  if (window) {
    engine::log::Info("ran {} frames in a window", GameStartup::RunWindow(*window, *options, &failure));
  } else {
    engine::log::Info("ran {} frames headless", GameStartup::RunHeadless(*options, &failure));
  }
  engine::SceneManager::Shutdown();
  engine::AudioSystem::Shutdown();
  engine::Store().Save();
  if (!failure.empty()) {
    std::fprintf(stderr, "arena: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
