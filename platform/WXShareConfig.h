#pragma once
// The social platform's share settings and the best score of its score report. This target has no
// such platform: a share does nothing and the best score is read but never written.
#include <cstdint>
#include <string>

class WXShareConfig {
 public:
  static constexpr const char* kBestScoreKey = "wx_score";
  static inline const std::string ShareTitle = "我在《Quarnel》等待救援，快来救我";
  // The share card's picture (PlatformSettings).
  static const std::string& ShareImageLink();

  static void Share() {}
  static void SaveScore(int32_t) {}
  // The stored best, 0 when none is stored.
  static int32_t GetBestScore();
};
