#include "app/GameStartup.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "combat/units/Effect.h"
#include "data/CurrentSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WindowDriver.h"
#include "framework/AudioManager.h"
#include "framework/DontDestroy.h"
#include "framework/GameSounds.h"
#include "framework/MenuSettings.h"
#include "combat/arena/MenuPropertyAddition.h"
#include "combat/arena/TowerLevels.h"
#include "framework/MenuTemplateReaders.h"
#include "framework/MusicManager.h"
#include "framework/StartupHooks.h"
#include "framework/StartupScenes.h"
#include "framework/StartupWiring.h"
#include "framework/UIManagers.h"
#include "framework/UITexts.h"
#include "meta/LobbyMenus.h"

namespace {

constexpr int kFramesPerSecond = 60;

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

template <typename T>
bool Number(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// "FRAME:X,Y"
bool ReadTap(std::string_view text, engine::InputScript& taps) {
  const size_t colon = text.find(':'), comma = text.find(',');
  if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon) return false;
  uint64_t frame = 0;
  float x = 0.f, y = 0.f;
  if (!Number(text.substr(0, colon), frame) || !Number(text.substr(colon + 1, comma - colon - 1), x) ||
      !Number(text.substr(comma + 1), y) || frame == 0)
    return false;
  taps.Tap(frame, {x, y});
  return true;
}

// The frames, with the screenshot taken of the last one; `step(n)` runs n frames, `beforeLast()`
// runs before the last one when a screenshot is taken.
template <typename Step, typename BeforeLast>
uint64_t RunFrames(uint64_t frames, const std::string& screenshot, engine::Renderer* renderer, Step step,
                   BeforeLast beforeLast) {
  if (screenshot.empty() || !renderer || frames == 0) return step(frames);
  const uint64_t before = step(frames - 1);
  if (before < frames - 1) {
    engine::log::Warn("the game stopped before its last frame; no screenshot");
    return before;
  }
  beforeLast();
  renderer->RequestScreenshot(screenshot);
  const uint64_t last = step(1);
  if (last == 1) engine::log::Info("screenshot of frame {} saved to {}", frames, screenshot);
  return before + last;
}

}  // namespace

std::optional<GameStartup::Options> GameStartup::Parse(std::span<const std::string_view> args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fast") {
      options.paced = false;
    } else if (arg == "--frames" && hasValue) {
      if (!Number(args[++i], options.frames)) {
        error = "--frames needs a whole number, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
      options.framesGiven = true;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = std::string(args[++i]);
    } else if (arg == "--tap" && hasValue) {
      if (!ReadTap(args[++i], options.taps)) {
        error = "--tap needs FRAME:X,Y with a frame from 1, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown or incomplete argument \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  return options;
}

void GameStartup::Wire() {
  // Missing art is drawn as placeholders, with a warning, and the game goes on.
  engine::SpriteLibrary::LoadAtlas(kArtAtlas);
  InstallDataStartupHooks();
  WireTextTables();
  MenuSettings::Install();
  MenuPropertyAddition::Install();
  MenuPropertyAddition::hooks().showGoldNotEnough = [](int cost) {
    if (UIManagers* menus = UIManagers::Instance()) menus->ShowGoldNotEnough(cost);
  };
  LobbyMenus::Install();
  // Once the profile and the database are both there: saved tower levels past their tables come
  // back to the tables' last levels before anything reads them.
  StartupHooks::InitEquipData = [initEquipData = StartupHooks::InitEquipData] {
    if (initEquipData) initEquipData();
    TowerLevels::ClampSavedLevels();
  };
  StartupScenes::extendConfigScene = &AddAdManager;
  StartupScenes::Register();
  engine::SceneManager::Register(StartupScenes::kRunScene, StartupScenes::kRunIndex, &BuildRunScene);
}

void GameStartup::Launch() {
  engine::SceneManager::LoadScene(StartupScenes::kConsentIndex);
  // The settings (language, display switches) are read from the profile before the first frame.
  CurrentSettings::Instance();
}

uint64_t GameStartup::RunHeadless(const Options& options) {
  // Only the last frame is drawn, for its screenshot.
  std::unique_ptr<engine::OffscreenTarget> target;
  if (!options.screenshot.empty()) {
    target = std::make_unique<engine::OffscreenTarget>();
    if (!target->valid()) target.reset();
  }
  engine::HeadlessDriver driver(kFramesPerSecond);
  driver.SetScript(&options.taps);
  auto step = [&driver, paced = options.paced](uint64_t n) {
    if (!paced) return driver.Run(n);
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(driver.frameSeconds()));
    auto next = Clock::now();
    uint64_t ran = 0;
    for (; ran < n && driver.Run(1) == 1; ++ran) std::this_thread::sleep_until(next += frame);
    return ran;
  };
  return RunFrames(options.frames, options.screenshot, target ? &target->renderer() : nullptr, step,
                   [] { engine::RenderSystem::Install(); });
}

uint64_t GameStartup::RunWindow(engine::WindowDriver& window, const Options& options) {
  if (!options.framesGiven) {
    if (!options.screenshot.empty()) engine::log::Warn("--screenshot in a window needs --frames; none is taken");
    return window.Run(0);  // until the window is closed
  }
  return RunFrames(
      options.frames, options.screenshot, &window.renderer(), [&window](uint64_t n) { return window.Run(n); }, [] {});
}
