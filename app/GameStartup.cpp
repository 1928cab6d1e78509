#include "app/GameStartup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "ads/ADMgr.h"
#include "ads/ADMgrListener.h"
#include "ads/AdShowFacade.h"
#include "ads/StandInAdNetwork.h"
#include "ads/StandInGoogleAds.h"
#include "combat/units/RunEvents.h"
#include "combat/units/Effect.h"
#include "combat/units/EffectTextTables.h"
#include "combat/units/PlayerRunData.h"
#include "data/CurrentSettings.h"
#include "data/ProgressData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WindowDriver.h"
#include "framework/AudioManager.h"
#include "framework/DontDestroy.h"
#include "framework/GameSounds.h"
#include "framework/MenuSettings.h"
#include "combat/arena/ArenaTemplates.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/arena/MenuPropertyAddition.h"
#include "combat/arena/TowerLevels.h"
#include "framework/MenuTemplateReaders.h"
#include "run/MusicManager.h"
#include "framework/StartupHooks.h"
#include "framework/StartupScenes.h"
#include "platform/GoogleServices.h"
#include "app/RunWiring.h"
#include "app/StartupWiring.h"
#include "framework/UIManagers.h"
#include "data/UITexts.h"
#include "live/AIPlayerController.h"
#include "live/RandomNames.h"
#include "live/UIPlayerInfo.h"
#include "meta/ChoicePageRewards.h"
#include "meta/CutsceneManager.h"
#include "meta/LobbyMenus.h"
#include "meta/MissionData_SO.h"
#include "meta/TeachManager.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "platform/BpAndroidTools.h"
#include "platform/DeviceStandIn.h"
#include "platform/DYPlatform.h"
#include "platform/FirebaseAnalytics.h"
#include "platform/NetworkTime.h"
#include "platform/TalkingDataSDKHost.h"
#include "platform/UmengManager.h"
#include "platform/UmengSDKHost.h"
#include "platform/VantisManager.h"
#include "platform/GooglePlayStandIn.h"
#include "platform/PayMgr.h"
#include "platform/RealName.h"
#include "platform/SDKManager.h"
#include "platform/WeChatRank.h"
#include "platform/TapTapStandIn.h"
#include "run/MenuGame.h"
#include "meta/UIMenuGetGoods.h"
#include "meta/UIMenuGift.h"
#include "run/MenuGameOver.h"
#include "run/MenuPause.h"
#include "run/UIGameReward.h"
#include "run/UIWarehouse.h"
#include "run/RunLaunch.h"
#include "run/RunScene.h"

namespace {

constexpr int kFramesPerSecond = 60;

void WireTextTables() { EffectTextTables::Install(); }

// The ad manager and its listener live in the configuration scene and outlive it. Without the
// phone's SDK the Pangle bridge is played by the stand-in network, whose full-screen ads show a
// panel with a countdown.
void AddAdManager(engine::Scene&) {
  StandInAdNetwork::Script standIn;
  standIn.panel = true;
  StandInAdNetwork::Install(standIn);
  engine::GameObject& object = engine::GameObject::Create("ADMgr");
  object.AddComponent<DontDestroy>();
  object.AddComponent<ADMgr>();
  object.AddComponent<ADMgrListener>();
}

// The channel dispatcher and the device tools, beside the ad manager; both outlive the scene. The
// device tools ask for no permission in this build.
void AddPlatformServices(engine::Scene&) {
  engine::GameObject::Create(SDKManager::kObjectName).AddComponent<SDKManager>();
  engine::GameObject::Create("BpAndroidTools").AddComponent<BpAndroidTools>();
}

// The event uploader, the analytics hosts and the network time: one of each per process, kept
// across scenes (a second pass through the configuration scene adds none).
void AddReportingServices(engine::Scene&) {
  if (!KestrelSDK::VantisManager::Instance()) {
    engine::GameObject& uploader = engine::GameObject::Create("VantisManager");
    engine::SceneManager::DontDestroyOnLoad(uploader);
    uploader.AddComponent<KestrelSDK::VantisManager>();
  }
  if (!TalkingDataSDKHost::ins()) engine::GameObject::Create("TalkingDataSDKHost").AddComponent<TalkingDataSDKHost>();
  if (!UmengSDKHost::ins()) {
    engine::GameObject& umeng = engine::GameObject::Create(UmengSDKHost::kObjectName);
    umeng.AddComponent<UmengSDKHost>();
    umeng.AddComponent<UmengManager>();
  }
  if (!NetworkTime::Exists()) engine::GameObject::Create(NetworkTime::kObjectName).AddComponent<NetworkTime>();
}

// Everything the configuration scene holds of the layers above the framework.
void ExtendConfigScene(engine::Scene& scene) {
  AddAdManager(scene);
  AddPlatformServices(scene);
  AddReportingServices(scene);
}

// The lobby's tutorial engine and the first-launch cutscene. Later lobby objects chain after
// these: capture the installed function and call it first.
void AddLobbyTeaching(engine::Scene& scene) {
  TeachManager::AddToScene(scene);
  CutsceneManager::AddToScene(scene);
}

// The run scene's sound players until the run's own scene build replaces this one; the arena's
// templates, physics layers and maps are set up before anything can be spawned. The templates are
// read at the first run of the process and kept: weapons' stats and the pools hold on to them from
// one run to the next, and the files do not change while the game runs. They are read again only
// when the registries were emptied (a game started over in the same process), since a set-up
// always registers the built-in structures.
void BuildRunScene(engine::Scene& scene) {
  if (UnitTemplates::Empty()) ArenaTemplates::RegisterAll();
  StartupScenes::AddUpdateManager();
  StartupScenes::AddInterfaceSounds();
  engine::GameObject& sounds = engine::GameObject::Create("AudioManager");
  GameSounds::Setup(sounds.AddComponent<AudioManager>());
  engine::GameObject::Create("MusicManager").AddComponent<MusicManager>();
  // The simulated players' body is built in code; the run controller finds it by the database's path.
  AIPlayerController::RegisterTemplate();
  RunScene::Build(scene);
  // The enemies' wave scaling is read when the run's scene is made, not by the fight's first spawn.
  ProgressData::Instance();
  if (MainService* service = MainService::Instance()) AIPlayerController::Connect(*service);
}

template <typename T>
bool Number(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// "FRAME:X,Y", X and Y in reference pixels from the top-left corner as a screenshot counts them;
// the touch goes in at the engine's position (origin bottom-left).
bool ReadTap(std::string_view text, engine::InputScript& taps, std::string& error) {
  const size_t colon = text.find(':'), comma = text.find(',');
  uint64_t frame = 0;
  float x = 0.f, y = 0.f;
  if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon ||
      !Number(text.substr(0, colon), frame) || !Number(text.substr(colon + 1, comma - colon - 1), x) ||
      !Number(text.substr(comma + 1), y) || frame == 0) {
    error = "--tap needs FRAME:X,Y with a frame from 1, not \"" + std::string(text) + "\"";
    return false;
  }
  const float width = engine::Screen::width(), height = engine::Screen::height();
  if (!(x >= 0.f && x < width && y >= 0.f && y < height)) {
    error = fmt::format("--tap {} is off the screen: X goes from 0 to {:g} and Y from 0 to {:g} (origin top-left)",
                        text, width, height);
    return false;
  }
  taps.Tap(frame, {x, height - y});
  return true;
}

bool EndsWithPng(std::string_view name) {
  if (name.size() <= 4) return false;
  std::string ending(name.substr(name.size() - 4));
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".png";
}

// The frames, with the screenshot taken of the last one; `step(n)` runs n frames, `beforeLast()`
// runs before the last one when a screenshot is taken. `failure` is set when the screenshot asked
// for was not written.
template <typename Step, typename BeforeLast>
uint64_t RunFrames(uint64_t frames, const std::string& screenshot, engine::Renderer* renderer, Step step,
                   BeforeLast beforeLast, std::string& failure) {
  if (screenshot.empty() || frames == 0) return step(frames);
  if (!renderer) {
    failure = "no screenshot: there is nothing to draw it on (see the log above)";
    return step(frames);
  }
  const uint64_t before = step(frames - 1);
  if (before < frames - 1) {
    failure = fmt::format("no screenshot: the game stopped after {} of {} frames", before, frames);
    return before;
  }
  beforeLast();
  const uint64_t failedBefore = renderer->failedScreenshots();
  renderer->RequestScreenshot(screenshot);
  const uint64_t last = step(1);
  if (last != 1) {
    failure = fmt::format("no screenshot: the game stopped after {} of {} frames", before, frames);
  } else if (renderer->failedScreenshots() != failedBefore) {
    failure = fmt::format("the screenshot of frame {} could not be written to {} (see the log above)", frames,
                          screenshot);
  } else {
    engine::log::Info("screenshot of frame {} saved to {}", frames, screenshot);
  }
  return before + last;
}

}  // namespace

std::string GameStartup::Usage() {
  return fmt::format(
      "usage: arena [options]\n"
      "  -h, --help         print these options and stop\n"
      "  --headless         no window, even when a display exists\n"
      "  --window           a window or an error (without it, a window that cannot be opened means headless)\n"
      "  --frames N         stop after N frames (default 300 headless; a window runs until closed)\n"
      "  --screenshot FILE  save the last frame as FILE, a .png (headless runs draw that frame offscreen)\n"
      "  --fast             headless: frames as fast as they run, not one per 1/60 s of wall time\n"
      "  --tap FRAME:X,Y    headless: a touch at FRAME, released at the next frame; X,Y in the pixels of a\n"
      "                     screenshot ({:g}x{:g}, origin top-left); repeatable; the consent screen's Agree\n"
      "                     button is at {:g},{:g}\n"
      "  --runs N           play N whole runs headless under a scripted pilot, one line per wave and a\n"
      "                     summary per run (run i plays seed + i)\n"
      "  --seed S           the random seed of the first run (default 1)\n"
      "  --mode M           single, coop or live (default single): a piloted coop or live run starts from\n"
      "                     the main menu's button through the matching and the match lobby, which picks\n"
      "                     the last difficulty, so --difficulty and --endless are for single runs; the\n"
      "                     simulation's store is given the 5 stamina each such run spends\n"
      "  --difficulty L     the difficulty level of single runs, 0 to the last (default 0)\n"
      "  --character ID     the character's card number (default 1001)\n"
      "  --endless          endless runs\n"
      "  --waves N          piloted runs stop after N waves (default: played to their end)\n"
      "  --revive-adverts   piloted runs take the revive offer and watch its advert to the end (default:\n"
      "                     they decline it, so their results never depend on adverts)\n"
      "  --play             start a run at once instead of the lobby\n"
      "  --store FOLDER     the piloted runs' data folder (default: a store in memory; never the player's)\n",
      engine::Screen::width(), engine::Screen::height(), kAgreeButton.x, kAgreeButton.y);
}

std::optional<GameStartup::Options> GameStartup::Parse(std::span<const std::string_view> args, std::string& error) {
  Options options;
  uint64_t lastTapFrame = 0;
  bool modeGiven = false, difficultyGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--window") {
      options.window = true;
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
      if (!EndsWithPng(options.screenshot)) {
        error = "--screenshot needs a file name ending in .png, not \"" + options.screenshot + "\"";
        return std::nullopt;
      }
    } else if (arg == "--runs" && hasValue) {
      if (!Number(args[++i], options.runs) || options.runs == 0) {
        error = "--runs needs a whole number from 1, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--seed" && hasValue) {
      if (!Number(args[++i], options.seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--difficulty" && hasValue) {
      if (!Number(args[++i], options.difficulty) || options.difficulty < 0) {
        error = "--difficulty needs a level from 0, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
      difficultyGiven = true;
    } else if (arg == "--mode" && hasValue) {
      const std::string_view mode = args[++i];
      if (mode == "single") options.mode = GameMode::Single;
      else if (mode == "coop") options.mode = GameMode::Cooperation;
      else if (mode == "live") options.mode = GameMode::Live;
      else {
        error = "--mode needs single, coop or live, not \"" + std::string(mode) + "\"";
        return std::nullopt;
      }
      modeGiven = true;
    } else if (arg == "--character" && hasValue) {
      if (!Number(args[++i], options.character)) {
        error = "--character needs a card number, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--waves" && hasValue) {
      if (!Number(args[++i], options.waves) || options.waves < 1) {
        error = "--waves needs a whole number from 1, not \"" + std::string(args[i]) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--revive-adverts") {
      options.reviveAdverts = true;
    } else if (arg == "--endless") {
      options.endless = true;
    } else if (arg == "--play") {
      options.play = true;
    } else if (arg == "--store" && hasValue) {
      options.store = std::string(args[++i]);
    } else if (arg == "--tap" && hasValue) {
      if (!ReadTap(args[++i], options.taps, error)) return std::nullopt;
      lastTapFrame = std::max(lastTapFrame, options.taps.events().back().frame);
    } else {
      error = "unknown or incomplete argument \"" + std::string(arg) + "\"";
      return std::nullopt;
    }
  }
  if (options.headless && options.window) {
    error = "--headless and --window exclude each other";
    return std::nullopt;
  }
  if (options.window && !options.taps.events().empty()) {
    error = "--tap works headless only, not with --window";
    return std::nullopt;
  }
  // A tap is pressed at its frame and released at the next; both have to run.
  if (lastTapFrame > options.frames) {
    error = fmt::format("--tap: a touch released at frame {} comes after the last frame ({}); raise --frames",
                        lastTapFrame, options.frames);
    return std::nullopt;
  }
  if (options.runs > 0 && (options.play || options.window || !options.taps.events().empty() ||
                           !options.screenshot.empty() || options.framesGiven)) {
    error = "--runs plays headless on its own: not with --play, --window, --tap, --screenshot or --frames";
    return std::nullopt;
  }
  if ((!options.store.empty() || options.waves > 0 || options.reviveAdverts || modeGiven) && options.runs == 0) {
    error = "--store, --waves, --revive-adverts and --mode are for piloted runs: give --runs too";
    return std::nullopt;
  }
  if (options.mode != GameMode::Single && (difficultyGiven || options.endless)) {
    error = "--difficulty and --endless are for single runs: the match lobby of --mode coop or live picks the "
            "last difficulty";
    return std::nullopt;
  }
  if (!options.screenshot.empty() && options.framesGiven && options.frames == 0) {
    error = "--screenshot needs at least one frame";
    return std::nullopt;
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
  RealName::RegisterTemplateReaders();
  WeChatRank::RegisterTemplateReaders();
  MenuGame::RegisterTemplateReaders();
  MenuGameOver::RegisterTemplateReaders();
  MenuPause::RegisterTemplateReaders();
  UIGameReward::RegisterTemplateReaders();
  UIWarehouse::RegisterTemplateReaders();
  UIMenuGetGoods::RegisterTemplateReaders();
  UIMenuGift::RegisterTemplateReaders();
  RunWiring::Install();
  // The missions: the one reporting entry (start-up, arena, run and lobby), the daily reset's part
  // and the run's stat reports.
  StartupHooks::ReportMission = [](int32_t kind, int32_t add, int32_t value, int32_t param) {
    MissionData_SO::ReportMission(kind, add, value, param);
  };
  StartupHooks::HoldMissionReports = &MissionData_SO::HoldReports;
  StartupHooks::ResetDailyMissions = &MissionData_SO::ResetDailyMissions;
  GameManager::links().reportStatMissions = &MissionData_SO::ReportStatMissions;
  // The short-video platform's hooks: screen recording over a run and the lobby's sidebar (this
  // target has none, so the sidebar entry stays hidden).
  GameManager::links().screenRecord = [](bool start) { start ? DYPlatform::StartRecord() : DYPlatform::StopRecord(); };
  // Analytics go to Firebase (and the debug log); the run's speed-up offer reports its steps to
  // the event uploader.
  FirebaseAnalytics::InstallAsAnalyticsLog();
  MenuGame::links().reportRewardAd = [](std::string_view name, int stage, int unitId) {
    KestrelSDK::VantisManager::ReporterRewardAd(name, stage, fmt::format("{}", unitId));
  };
  ChoicePageRewards::sidebar = {
      [](std::function<void(bool)> answer) { DYPlatform::CheckSidebar(answer); },
      &DYPlatform::IsLaunchedFromSidebar,
      [](std::function<void(bool)> answer) { DYPlatform::NavigateToSidebar(answer); },
      [](std::function<void(bool)> listener) { DYPlatform::SidebarLaunchListener = std::move(listener); }};
  StartupHooks::GetRandomName = [] { return RandomNames::GetRandomName(); };
  // The lobby page's match lobby panel, of its template, in Cooperation and Live.
  UIPlayerInfo::RegisterTemplateReaders();
  UIChoicePage::matchLobby = [](UIChoicePage& page) -> MatchLobbyPanel* {
    return page.gameObject().GetComponentInChildren<UIPlayerInfo>(true);
  };
  AIPlayerController::InstallLinks();
  // Once the profile and the database are both there: saved tower levels past their tables come
  // back to the tables' last levels before anything reads them.
  StartupHooks::SetUpNewPlayer = [setUpNewPlayer = StartupHooks::SetUpNewPlayer] {
    if (setUpNewPlayer) setUpNewPlayer();
    TowerLevels::ClampSavedLevels();
  };
  // The ads: the registry builds its networks from the configuration text, the show facade stands
  // behind the entry, and a watched rewarded ad is counted by the run's events.
  ADMgr::ResetRegistry();
  AdShowFacade::Install();
  AdShowFacade::links().countRewardWatch = &RunEvents::CountRewardWatch;
  // The Google channel's start-up initialises the ads plug-in, which belongs to the ad layer.
  GoogleServices::initializeMobileAds = [](std::function<void()> done) {
    StandInGoogleAds::Initialize([done = std::move(done)](const std::string&) {
      if (done) done();
    });
  };
  StartupHooks::InitAds = [](const std::string& text) {
    if (ADMgr* manager = ADMgr::Instance()) manager->InitSDK(text);
    else engine::log::Error("ads: no ad manager in the configuration scene; no ad network is built");
  };
  // The payment dispatcher makes its stores from the same text, once per process.
  PayMgr::Instance()->Reset();
  StartupHooks::InitPay = [](const std::string& text) { PayMgr::Instance()->Init(text); };
  // Without the phone the channel's and the device's Java sides are stand-ins: the TapTap login
  // answers an adult's success. Installed afresh at each wiring (a test scripts its own after it).
  TapTapStandIn::Install();
  DeviceStandIn::Install();
  // The Google Play billing bridge is played by a stand-in store that sells the advanced pass.
  GooglePlayStandIn::Install({{"arena.advanced_pass", "Txt_Product_PD01"}});
  StartupScenes::extendConfigScene = &ExtendConfigScene;
  StartupScenes::extendMenuScene = &AddLobbyTeaching;
  StartupScenes::Register();
  engine::SceneManager::Register(StartupScenes::kRunScene, StartupScenes::kRunIndex, &BuildRunScene);
}

bool GameStartup::LobbyShown() {
  const engine::Scene* active = engine::SceneManager::GetActiveScene();
  const UIManagers* menus = UIManagers::Instance();
  return active && active->name() == StartupScenes::kMenuScene && menus && menus->IsMenu(MenuId::MenuChoicePage);
}

void GameStartup::PlayOnceTheLobbyIsUp(const Options& options) {
  static engine::MainLoop::HookId hook = 0;
  if (hook) engine::MainLoop::RemoveHook(hook);
  hook = engine::MainLoop::AddHook(engine::LoopPhase::FrameEnd, [character = options.character,
                                                                  difficulty = options.difficulty,
                                                                  endless = options.endless] {
    if (!LobbyShown()) return;
    // Removing the hook destroys this function and what it holds: the choice is copied out first.
    const int chosenCharacter = character, chosenDifficulty = difficulty;
    const bool chosenEndless = endless;
    engine::MainLoop::RemoveHook(hook);
    hook = 0;
    std::string error;
    if (!RunLaunch::Start(chosenCharacter, chosenDifficulty, chosenEndless, error))
      engine::log::Error("--play: {}; the lobby stays", error);
  });
}

void GameStartup::Launch() {
  engine::SceneManager::LoadScene(StartupScenes::kConsentIndex);
  // The settings (language, display switches) are read from the profile before the first frame.
  CurrentSettings::Instance();
}

std::unique_ptr<engine::WindowDriver> GameStartup::OpenWindow(const Options& options, std::string& error) {
  if (options.headless) return nullptr;
  std::string failure;
  std::unique_ptr<engine::WindowDriver> window = engine::WindowDriver::Create({}, failure);
  if (!window) {
    if (options.window) error = "--window: no window could be opened: " + failure;
    else engine::log::Info("no window ({}): running headless", failure);
    return nullptr;
  }
  if (!options.taps.events().empty()) {
    error = "--tap works headless only and a window opened; add --headless";
    return nullptr;
  }
  if (!options.screenshot.empty() && !options.framesGiven) {
    error = "--screenshot in a window needs --frames: a window otherwise runs until it is closed";
    return nullptr;
  }
  return window;
}

uint64_t GameStartup::RunHeadless(const Options& options, std::string* failure) {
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
  std::string failed;
  const uint64_t ran = RunFrames(options.frames, options.screenshot, target ? &target->renderer() : nullptr, step,
                                 [] { engine::RenderSystem::Install(); }, failed);
  if (failure) *failure = std::move(failed);
  return ran;
}

uint64_t GameStartup::RunWindow(engine::WindowDriver& window, const Options& options, std::string* failure) {
  std::string failed;
  uint64_t ran = 0;
  if (!options.framesGiven) {
    if (!options.screenshot.empty()) failed = "--screenshot in a window needs --frames; none is taken";
    ran = window.Run(0);  // until the window is closed
  } else {
    ran = RunFrames(
        options.frames, options.screenshot, &window.renderer(), [&window](uint64_t n) { return window.Run(n); }, [] {},
        failed);
  }
  if (failure) *failure = std::move(failed);
  return ran;
}
