#pragma once
// One activity of the activities page, built when the list is shown. The attempts left today are
// read from the key "Activity_" followed by the id (default DailyTimes).
#include <string>
#include <vector>

#include "data/PrefKey.h"

struct ActivityConfig {
  int Id = 0;
  std::string Name;  // text key
  int DailyTimes = 0;
  std::vector<int> Params;
  std::vector<int> Rewards;  // pairs: kind, amount

  // The daily challenge, the only activity.
  static ActivityConfig DailyChallenge() { return {0, "Txt_Activity_DailyChallenge", 3, {1, 2, 3}, {}}; }
  std::string TimesKey() const { return "Activity_" + std::to_string(Id); }
  int TimesLeft() const { return prefs::GetInt(TimesKey(), DailyTimes); }
};
