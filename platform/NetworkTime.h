#pragma once
// The game's time from the Date header of an https answer instead of the device clock. Made once
// per process in the configuration scene, it asks the time source once; once the answer is in and
// the lobby has opened it
//   - hands the time to the meta clock (MetaClock::SetNetworkTime);
//   - runs the one daily reset again on the meta clock (a first lobby entry judged the day on the
//     local clock; a second run on the same day changes nothing);
//   - credits the stamina earned while the game was closed: one point per 20 minutes since the
//     exit time, up to the cap, in the profile's transaction together with the exit time moved on
//     by the minutes credited (the remainder counts towards the next point).
// Without an answer (no network, an HTTP error) the reset still runs, and the day's free sweeps,
// free gold and gems and stamina purchases are closed, their values kept; a later start of the
// same day that gets the network time gives them back. An empty time source turns the check off:
// no request, the local clock, nothing closed. The exit time is written when the game quits.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/HttpTransport.h"
#include "framework/SingletonBehavior.h"

class NetworkTime : public SingletonBehavior<NetworkTime> {
 public:
  static constexpr const char* kObjectName = "NetworkTime";
  // The four offers a failed check closed, with the day they were closed on: "yyyymmdd:a,b,c,d".
  static constexpr const char* kHeldOffersKey = "HeldOffers";
  static constexpr int64_t kSecondsPerPoint = 1200;
  static constexpr std::chrono::milliseconds kTimeout{10000};

  enum class Outcome { None, Network, Failed, NoDate, Off };

  // The last network time (Unix seconds); 0 until one arrived.
  static inline int64_t networkTimestampSeconds = 0;

  // The time source (ServiceSettings::TimeSource); empty: no check.
  std::string timeSource;
  // False: no check whatever the setting (the piloted runs, which play on the local clock).
  static inline bool askTimeSource = true;

  NetworkTime();
  void Start() override;
  // Applies the settled check once the lobby has opened.
  void Update() override;
  // At quit (the object lives until shutdown): the exit time.
  void OnDestroy() override;

  // An answer's date: Unix seconds, or none with the errors logged.
  static std::optional<int64_t> ParseDate(std::string_view text);

  // The steps, public for tests.
  static Outcome Read(const engine::HttpResponse& response);
  static void Apply(Outcome outcome);
  static void CreditOfflineStamina();
  static void CloseOffers();
  static void ReopenOffers();
  static void WriteExitTime();

  // The process's time keeper lives (never makes one, unlike Instance).
  static bool Exists() { return static_cast<bool>(instance_); }
  static Outcome settled() { return settled_; }
  static bool applied() { return applied_; }
  // A fresh process, for tests.
  static void ResetForTests();

 private:
  static inline bool asked_ = false;
  static inline Outcome settled_ = Outcome::None;
  static inline bool applied_ = false;
};
