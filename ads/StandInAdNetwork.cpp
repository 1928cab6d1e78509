#include "ads/StandInAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "ads/AdSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

struct StandInAdNetwork::Format {
  std::string_view object;
  const AdSetting* slot;
  std::string_view load, show, cached, close;
  std::string_view loadOk, loadFail, shown, complete, skip, closed;
  bool fullScreen;
};

namespace {

using Format = StandInAdNetwork::Format;
constexpr Format kFormats[] = {
    {"CSJRewardADMgr", &AdSettings::kCSJRewardSlot, "loadAd", "showAd", "hasCachedFinished", "", "TTADLoadOk",
     "TTADLoadFail", "TTADVideoShow", "TTADVideoComplete", "TTADVideoSkip", "TTADVideoClose", true},
    {"CSJFullscreenADMgr", &AdSettings::kCSJFullscreenSlot, "loadFullScreenAd", "showFullScreenAd",
     "hasFullScreenCachedFinished", "", "TTFullADLoadOk", "TTFullADLoadFail", "TTFullADVideoShow",
     "TTFullADVideoComplete", "TTFullADVideoSkip", "TTFullADVideoClose", true},
    {"CSJBannerADMgr", &AdSettings::kCSJBannerSlot, "loadBanner", "showBanner", "hasBannerCachedFinished",
     "closeBanner", "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", false},
    {"CSJInterstitialADMgr", &AdSettings::kCSJInterstitialSlot, "loadInteraction", "showInteractionAd",
     "hasInteractionFinished", "", "OnADLoadOk", "TTInterADLoadFail", "TTInterADVideoShow", "TTInterADVideoComplete",
     "", "OnADClose", true},
    {"CSJNewInterstitialADMgr", &AdSettings::kCSJNewInterstitialSlot, "loadNewInteraction", "showNewInteractionAd",
     "hasNewInteractionCachedFinished", "", "TTNewInterADLoadOk", "TTNewInterADLoadFail", "TTNewInterADVideoShow",
     "TTNewInterADVideoComplete", "TTNewInterADVideoSkip", "TTNewInterADVideoClose", true},
    {"CSJNativeADMgr", &AdSettings::kCSJNativeSlot, "loadNativeAd", "ShowNativeAD", "hasNativeCached", "",
     "OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADComplete", "", "OnADClose", false},
};

std::shared_ptr<StandInAdNetwork>& Installed() {
  static std::shared_ptr<StandInAdNetwork> network;
  return network;
}
engine::Ref<engine::GameObject>& Driver() {
  static engine::Ref<engine::GameObject> driver;
  return driver;
}

double Now() { return engine::Time::realtimeSinceStartup(); }

engine::JavaResult Answer(bool value) { return engine::JavaResult::Ok(value); }
engine::JavaResult Nothing() { return engine::JavaResult::Ok(std::monostate{}); }
engine::JavaResult BadArguments(std::string_view method) {
  return engine::JavaResult::Fail("java.lang.IllegalArgumentException: " + std::string(method));
}

}  // namespace

StandInAdNetwork& StandInAdNetwork::Install(Script script) {
  Uninstall();
  auto network = std::make_shared<StandInAdNetwork>();
  network->script = script;
  Installed() = network;
  engine::AndroidBridge::Register(std::string(kClassName), network);
  engine::GameObject& driver = engine::GameObject::Create("StandInAdNetwork");
  driver.AddComponent<StandInAdPanel>();
  engine::SceneManager::DontDestroyOnLoad(driver);
  Driver() = &driver;
  return *network;
}

StandInAdNetwork& StandInAdNetwork::Install() { return Install(Script{}); }

StandInAdNetwork* StandInAdNetwork::Current() { return Installed().get(); }

void StandInAdNetwork::Uninstall() {
  if (engine::GameObject* driver = Driver().get()) engine::DestroyImmediate(driver);
  Driver().reset();
  if (Installed()) engine::AndroidBridge::Unregister(kClassName);
  Installed().reset();
}

bool StandInAdNetwork::Showing() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (kFormats[i].fullScreen && slots_[i].state == State::Showing) return true;
  return false;
}

double StandInAdNetwork::SecondsLeft() const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (kFormats[i].fullScreen && slots_[i].state == State::Showing) return std::max(0.0, slots_[i].endsAt - Now());
  return 0.0;
}

void StandInAdNetwork::CloseShowing() {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (kFormats[i].fullScreen && slots_[i].state == State::Showing) End(i, false);
}

void StandInAdNetwork::Send(size_t format, std::string_view callback) const {
  engine::AndroidBridge::SendMessage(std::string(kFormats[format].object), std::string(callback));
}
void StandInAdNetwork::Send(size_t format, std::string_view callback, std::string argument) const {
  engine::AndroidBridge::SendMessage(std::string(kFormats[format].object), std::string(callback), std::move(argument));
}

void StandInAdNetwork::End(size_t format, bool completed) {
  Slot& slot = slots_[format];
  if (slot.state != State::Showing) return;
  slot.state = State::Empty;
  if (completed) Send(format, kFormats[format].complete);
  Send(format, kFormats[format].closed);
}

void StandInAdNetwork::Tick(double now) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const Format& f = kFormats[i];
    if (slot.state == State::Loading && now >= slot.readyAt) {
      if (slot.loadFails) {
        slot.state = State::Empty;
        Send(i, f.loadFail, slot.loadError);
      } else {
        slot.state = State::Ready;
        Send(i, f.loadOk);
      }
    } else if (slot.state == State::Showing && f.fullScreen) {
      if (script.viewer == Viewer::CloseEarly) {
        End(i, false);
      } else if (script.viewer == Viewer::Skip && now >= slot.skipAt) {
        if (!f.skip.empty()) Send(i, f.skip);
        End(i, false);
      } else if (now >= slot.endsAt) {
        End(i, true);
      }
    }
  }
}

engine::JavaResult StandInAdNetwork::InvokeStatic(std::string_view method, engine::JavaArgs args) {
  calls.emplace_back(method);
  if (method == "enableDebug") {
    if (args.size() != 2 || !std::holds_alternative<bool>(args[0])) return BadArguments(method);
    debugMode = std::get<bool>(args[0]);
    return Nothing();
  }
  if (method == "bind") {
    if (args.size() != 3 || !std::holds_alternative<std::shared_ptr<engine::JavaObject>>(args[0]) ||
        !std::holds_alternative<std::string>(args[1]) || !std::holds_alternative<std::string>(args[2]))
      return BadArguments(method);
    if (std::get<std::string>(args[1]) != AdSettings::kCSJAppKey.Value())
      return engine::JavaResult::Fail("com.qvx.csjsdk.BindException: unknown application key");
    bound = true;
    boundAppNames.push_back(std::get<std::string>(args[2]));
    return Nothing();
  }
  if (method == "requestPermissionIfNecessary") {
    if (args.size() != 1) return BadArguments(method);
    permissionAsked = true;
    return Answer(script.permissionGranted);
  }
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    const Format& f = kFormats[i];
    if (method == f.load) return Load(i, args);
    if (method == f.show) return Show(i);
    if (method == f.cached) return Answer(slots_[i].state == State::Ready);
    if (!f.close.empty() && method == f.close) {
      if (slots_[i].state == State::Showing) {
        slots_[i].state = State::Empty;
        Send(i, f.closed);
      }
      return Nothing();
    }
  }
  return engine::NoSuchMethod(kClassName, method);
}

engine::JavaResult StandInAdNetwork::Load(size_t format, engine::JavaArgs args) {
  if (args.empty() || !std::holds_alternative<std::string>(args[0])) return BadArguments(kFormats[format].load);
  if (!bound) return engine::JavaResult::Fail("java.lang.IllegalStateException: the network is not bound");
  const std::string& posId = std::get<std::string>(args[0]);
  if (args.size() == 3 && std::holds_alternative<std::string>(args[2])) rewardUsers.push_back(std::get<std::string>(args[2]));
  Slot& slot = slots_[format];
  if (slot.state != State::Empty) return Nothing();  // loading, ready or on screen already
  slot.state = State::Loading;
  slot.readyAt = Now() + script.latencySeconds;
  slot.loadFails = !script.fill || posId != kFormats[format].slot->Value();
  slot.loadError = !script.fill ? "no fill" : fmt::format("unknown slot id {}", posId);
  return Nothing();
}

engine::JavaResult StandInAdNetwork::Show(size_t format) {
  Slot& slot = slots_[format];
  if (slot.state != State::Ready || script.viewer == Viewer::RefuseShow) return Answer(false);
  if (script.viewer == Viewer::FailToDisplay) {
    slot.state = State::Empty;
    Send(format, kFormats[format].loadFail, "the ad could not be displayed");
    return Answer(true);
  }
  slot.state = State::Showing;
  slot.endsAt = Now() + script.lengthSeconds;
  slot.skipAt = Now() + std::min(1.0, script.lengthSeconds / 2.0);
  Send(format, kFormats[format].shown);
  return Answer(true);
}

void StandInAdPanel::Update() {
  StandInAdNetwork* network = StandInAdNetwork::Current();
  if (!network) return;
  network->Tick(Now());
  if (!network->script.panel) return;
  const bool showing = network->Showing();
  if (showing && !panel) Build();
  if (engine::GameObject* p = panel.get()) {
    if (p->activeSelf() != showing) p->SetActive(showing);
    if (showing && countdown)
      countdown->SetText(fmt::format("AD  {}", static_cast<int>(std::ceil(network->SecondsLeft()))));
  }
}

void StandInAdPanel::OnDestroy() {
  if (engine::GameObject* p = panel.get()) engine::Destroy(p);
}

void StandInAdPanel::Build() {
  using engine::RectTransform;
  RectTransform& root = RectTransform::Create("StandInAdPanel");
  engine::SceneManager::DontDestroyOnLoad(root.gameObject());
  engine::Canvas& canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas.SetSortingOrder(StandInAdNetwork::kPanelSortingOrder);
  canvas.PlaceOnScreen();
  // The backdrop takes every touch that misses the close button.
  RectTransform& back = RectTransform::Create("Backdrop", &root.transform());
  back.Stretch();
  engine::UIImage& shade = back.gameObject().AddComponent<engine::UIImage>();
  shade.SetColor(engine::Color{0.08f, 0.1f, 0.16f, 0.94f});

  RectTransform& label = RectTransform::Create("Countdown", &root.transform());
  label.SetAnchors({0.1f, 0.4f}, {0.9f, 0.6f});
  label.SetSizeDelta({0.f, 0.f});
  engine::Text& text = label.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(72.f);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(engine::Color::White());
  text.SetRaycastTarget(false);
  countdown = &text;

  RectTransform& close = RectTransform::Create("Close", &root.transform());
  close.SetAnchors({0.82f, 0.9f}, {0.97f, 0.98f});
  close.SetSizeDelta({0.f, 0.f});
  engine::UIImage& face = close.gameObject().AddComponent<engine::UIImage>();
  face.SetColor(engine::Color{0.85f, 0.25f, 0.25f, 1.f});
  engine::Button& button = close.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(&face);
  button.onClick() += engine::Delegate<>::Lambda(this, &StandInAdNetwork::kClassName, [] {
    if (StandInAdNetwork* network = StandInAdNetwork::Current()) network->CloseShowing();
  });
  RectTransform& cross = RectTransform::Create("Text", &close.transform());
  cross.Stretch();
  engine::Text& x = cross.gameObject().AddComponent<engine::Text>();
  x.SetFontSize(40.f);
  x.SetAlignment(engine::TextAnchor::MiddleCenter);
  x.SetColor(engine::Color::White());
  x.SetRaycastTarget(false);
  x.SetText("X");
  panel = &root.gameObject();
}
