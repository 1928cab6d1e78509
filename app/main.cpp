// The game's executable: opens the player's store, loads the texts, wires the start-up to the
// layers above the framework and runs the build's scenes from the consent scene on, in a window
// when a display exists, else (or with --headless) headless. --frames N stops after N frames.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "combat/units/Effect.h"
#include "data/CurrentSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowDriver.h"
#include "engine/services/KeyValueStore.h"
#include "framework/AudioManager.h"
#include "framework/DontDestroy.h"
#include "framework/GameSounds.h"
#include "framework/LanguageTable.h"
#include "framework/MusicManager.h"
#include "framework/StartupScenes.h"
#include "framework/StartupWiring.h"
#include "framework/UITexts.h"

namespace {

void OpenStore() {
  const std::string folder = engine::UserDataFolder();
  std::unique_ptr<engine::KeyValueStore> store = folder.empty() ? nullptr : engine::OpenSqliteStore(folder + "/prefs.db");
  if (!store) {
    engine::log::Error("the player's store could not be opened; progress of this session will not be kept");
    return;
  }
  engine::SetStore(std::move(store));
}

void WireTextTables() {
  Effect::Hooks& hooks = Effect::hooks();
  hooks.statTextKey = [](std::string_view key) -> std::optional<std::string> {
    const std::string* text = UITexts::FindStatTextKey(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
  };
  hooks.cardTypeTextKey = [](CardType type) { return std::string(UITexts::CardTypeTextKey(type)); };
  hooks.tierNumeral = [](int tier) { return std::string(UITexts::TierNumeral(tier)); };
}

// The ad manager and its listener live in the configuration scene and outlive it.
void AddAdManager(engine::Scene&) {
  engine::GameObject& object = engine::GameObject::Create("ADMgr");
  object.AddComponent<DontDestroy>();
  object.AddComponent<ADMgr>();
  object.AddComponent<ADMgrListener>();
}

// The run scene's sound players until the run's own scene build replaces this one.
void BuildRunScene(engine::Scene&) {
  StartupScenes::AddUpdateManager();
  StartupScenes::AddInterfaceSounds();
  engine::GameObject& sounds = engine::GameObject::Create("AudioManager");
  GameSounds::Setup(sounds.AddComponent<AudioManager>());
  engine::GameObject::Create("MusicManager").AddComponent<MusicManager>();
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t frames = 300;
  bool framesGiven = false, headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtoull(argv[++i], nullptr, 10);
      framesGiven = true;
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    }
  }

  OpenStore();
  LanguageTable::LoadSources();
  InstallDataStartupHooks();
  WireTextTables();
  StartupScenes::extendConfigScene = &AddAdManager;
  StartupScenes::Register();
  engine::SceneManager::Register(StartupScenes::kRunScene, StartupScenes::kRunIndex, &BuildRunScene);

  std::unique_ptr<engine::WindowDriver> window;
  if (!headless) window = engine::WindowDriver::TryCreate();
  if (window) engine::AudioSystem::Init(engine::AudioOutput::Device);

  engine::SceneManager::LoadScene(StartupScenes::kConsentIndex);
  // The settings (language, display switches) are read from the profile before the first frame.
  CurrentSettings::Instance();

  uint64_t ran = 0;
  if (window) {
    ran = window->Run(framesGiven ? frames : 0);  // until the window is closed
    engine::log::Info("ran {} frames in a window", ran);
  } else {
    engine::HeadlessDriver driver(60);
    ran = driver.Run(frames);
    engine::log::Info("ran {} frames headless", ran);
  }
  engine::SceneManager::Shutdown();
  engine::AudioSystem::Shutdown();
  engine::Store().Save();
  return 0;
}
