#pragma once
// The short-video platform's mini-game hooks. This target has no such platform: each hook keeps
// the game's call and gives the fixed answer, so the game plays the same with or without one.
// There is no sidebar (CheckSidebar answers false at once, NavigateToSidebar never answers), no
// launch from it, and screen recording and sharing do nothing.
#include <functional>
#include <string>

class DYPlatform {
 public:
  using BoolCallback = std::function<void(bool)>;

  // Set by the lobby page while it exists; nothing on this target raises it.
  static inline BoolCallback SidebarLaunchListener;
  // The operating system's name as the platform reads it (tests set it).
  static inline std::string operatingSystem = "Desktop";

  // Logs on iOS only; records nothing.
  static void StartRecord();
  static void StopRecord() {}
  static void ShareRecord(bool) {}
  static void CheckSidebar(const BoolCallback& answer) {
    if (answer) answer(false);
  }
  static void NavigateToSidebar(const BoolCallback&) {}
  static bool IsLaunchedFromSidebar() { return false; }
};
