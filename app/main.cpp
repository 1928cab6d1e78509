// The game's executable: opens the player's store, loads the texts, wires the start-up and runs
// the build's scenes from the consent scene on, in a window when one can be opened, else (or with
// --headless) headless. `arena --help` lists the command line.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameStartup.h"
#include "app/PlayerStore.h"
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

  if (!OpenStore()) {
    std::fprintf(stderr, "arena: the player's store could not be opened; not starting, so that no progress is lost\n");
    return 1;
  }
  LanguageTable::LoadSources();
  GameStartup::Wire();

  std::unique_ptr<engine::WindowDriver> window = GameStartup::OpenWindow(*options, error);
  if (!error.empty()) {
    std::fprintf(stderr, "arena: %s\n", error.c_str());
    return 1;
  }
  if (window) engine::AudioSystem::Init(engine::AudioOutput::Device);

  GameStartup::Launch();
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
