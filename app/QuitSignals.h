#pragma once
// Ctrl-C (SIGINT) and SIGTERM end the game as its window's close button does: the handler only
// notes the signal, and the next frame asks the main loop to quit, so the frame drivers stop, the
// scenes are shut down and the store is flushed as after a close, and the exit code is 0. A
// second signal while that is under way ends the process at once (the default action is back).
#include <csignal>

class QuitSignals {
 public:
  // Installs the handlers and the main loop's check. Once per process; later calls do nothing.
  static void Install();
  // The signal that asked the game to quit; 0 when none has.
  static int Received();
  // What the handlers do, for tests: note `signal` as received.
  static void Note(int signal);

 private:
  static inline volatile std::sig_atomic_t received_ = 0;
};
