#pragma once
// Switches of the ad module.
class Advertisement {
 public:
  // While set, the gated ad routine ends without running its callback.
  static inline bool NOAD = false;
};
