#pragma once
// The no-ads gate of the placement ads: `NOAD` (the rewarded ads watched today reached the
// configuration's pause number) and the persistent switch "ForverNOAD" (1: no placement ads).
#include <functional>
#include <string_view>

class Advertisement {
 public:
  static constexpr std::string_view kForeverNoAdKey = "ForverNOAD";
  // While set, the gated ad routine ends without running its callback.
  static inline bool NOAD = false;
  // Whether the stored switch is 1; read anew on every call, never written.
  static bool ForeverNOAD();
  // The gate is tested now; when it is open the callback runs at the end of this frame.
  static void PlayAD(std::function<void()> callback);
};
