#pragma once
// A stand-in for the ad networks' Java sides, for builds without the phone's SDKs. One engine plays
// every bridge class the wrappers use ("com.qvx.csjsdk.CSJAdBridge" and the other networks'), each
// through a table of its binding, its calls and the names of the callbacks it sends: loads fill (or
// fail) after a latency of real time, and a shown ad plays for its length and then reports its
// completion and its close, all as messages to the wrappers' objects. A network that loads at show
// time loads on its show call and plays what it got. It knows the keys and slot ids of the ad
// settings and refuses others.
//
// With its panel on (the game), a shown full-screen ad covers the screen with a countdown and a
// close button; closing it early ends it without completion. The panel takes the screen's input
// and pauses nothing. Tests script the fill, latency, length, what the viewer does and the
// permission answer. The in-process Google plug-in stand-in (`GoogleAdsPlugin`) follows the same
// script and is driven by the same object.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AndroidBridge.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class StandInAdNetwork {
 public:
  static constexpr std::string_view kClassName = "com.qvx.csjsdk.CSJAdBridge";
  static constexpr int kPanelSortingOrder = 900;

  // What the viewer does with a shown ad: watch to the end, skip it, close it at once; or the ad
  // fails to display after the show was accepted; or the show call itself answers false.
  enum class Viewer { WatchToEnd, Skip, CloseEarly, FailToDisplay, RefuseShow };
  struct Script {
    bool fill = true;
    double latencySeconds = 0.5;
    double lengthSeconds = 3.0;
    Viewer viewer = Viewer::WatchToEnd;
    bool permissionGranted = true;
    bool panel = false;
  };

  // Registers a new network on the bridge and the object that drives it each frame (and shows its
  // panel); replaces an earlier one.
  static StandInAdNetwork& Install(Script script);
  static StandInAdNetwork& Install();
  // The installed network, or null.
  static StandInAdNetwork* Current();
  static void Uninstall();

  Script script;
  // Every call, as "method" (tests), and with its bridge class and arguments.
  struct Call {
    std::string bridgeClass, method;
    std::vector<engine::JavaValue> args;
  };
  std::vector<std::string> calls;
  std::vector<Call> received;
  // `bound`: some network is bound; `boundClasses`: the bridge classes bound, in call order.
  bool bound = false, debugMode = false, permissionAsked = false;
  std::vector<std::string> boundClasses;
  // The application names of the binds, and the user texts of the rewarded loads, in call order.
  std::vector<std::string> boundAppNames, rewardUsers;

  // Whether an ad covers the screen, and its seconds left.
  bool Showing() const;
  double SecondsLeft() const;
  // The panel's close button: ends the ad, without completion when it has not played to its end.
  void CloseShowing();
  // Runs from the driver each frame with the real time.
  void Tick(double now);

  // A call on one of the bridge classes.
  engine::JavaResult Invoke(size_t family, std::string_view method, engine::JavaArgs args);
  // Whether the bridge class of that name is bound.
  bool Bound(std::string_view bridgeClass) const;

  enum class State { Empty, Loading, Ready, Showing };
  struct Format;
  struct Family;
  struct Slot {
    State state = State::Empty;
    double readyAt = 0.0, endsAt = 0.0, skipAt = 0.0;
    bool loadFails = false, playWhenReady = false;
    std::string loadError;
  };

 private:
  struct Place {
    size_t family;
    const Format* format;
  };
  std::vector<Place> places_;
  std::vector<Slot> slots_;
  std::vector<bool> bound_;
  void Build();
  engine::JavaResult Load(size_t slot, engine::JavaArgs args);
  engine::JavaResult Show(size_t slot, engine::JavaArgs args);
  void Play(size_t slot);
  void Send(size_t slot, std::string_view callback) const;
  void Send(size_t slot, std::string_view callback, std::string argument) const;
  void Refused(size_t slot, std::string message);
  void End(size_t slot, bool completed);
};

// The object that drives the installed network each frame and draws its panel.
class StandInAdPanel : public engine::Component {
 public:
  void Update() override;
  void OnDestroy() override;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> countdown;

 private:
  void Build();
};
