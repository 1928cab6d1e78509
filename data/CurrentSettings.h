#pragma once
// The facade through which the meta-game changes gold, diamonds and stamina and chooses the
// language and the display settings. Every change is written to the profile, saved at once and
// announced on the EventCenter.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/SingletonBehavior.h"

class CurrentSettings : public SingletonBehavior<CurrentSettings> {
 public:
  static constexpr int32_t kStrengthCap = 30;
  static constexpr int32_t kStrengthSpendFloor = 4;  // spending is refused at this or less

  bool ShowPing = false;
  bool ShowFrameRate = false;

  // Before the first frame: UpdateSave, then InitLanguage.
  void Start() override;

  void UpdateGolds(int32_t delta);
  void UpdateCurrency(int32_t delta);
  // A spend (delta < 0) is refused, with the low-stamina toast and the purchase offer, at 4 points
  // or less or when it would take the points below 0. A gain stops at the cap unless
  // `allowOverCap`; it never lowers points already above the cap, and a spend keeps them above it.
  // Starts the regeneration countdown below the cap when none runs.
  bool UpdateStrength(int32_t delta, bool allowOverCap);
  // Whether UpdateStrength would allow spending `cost` points now; when not, the same toast and
  // purchase offer as a refused spend. Nothing is spent.
  bool CheckStrength(int32_t cost);

  void UpdateLanguage(std::string_view code);
  void InitLanguage();
  void UpdateShowPing(bool show);
  void UpdateShowFrameRate(bool show);
  void UpdateSave();
  std::string GetCurLanguage() const;

  // Installed by the settings menu: whether its language table offers the code. Without it, any
  // language the localisation has loaded.
  static inline std::function<bool(std::string_view)> isLanguageOffered;
  // The device's language ("Chinese", "ChineseSimplified", "ChineseTraditional", "English", ...);
  // tests replace it. Without it, read from the environment's locale.
  static inline std::function<std::string()> systemLanguage;
};
