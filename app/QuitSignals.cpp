/*
 * Splits quitting in two: the handler stores only a number, as little else is allowed inside a
 * signal handler, and a frame hook does the logging and the quit.
 */
#include "app/QuitSignals.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

namespace {

void OnQuitSignal(int signal) { QuitSignals::Note(signal); }

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

void QuitSignals::Note(int signal) { received_ = signal; }

int QuitSignals::Received() { return received_; }

void QuitSignals::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // The default action returns as the handler is entered, so repeating the same signal ends a
  // process whose shutdown hangs.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGINT, SIGTERM}) {
    if (sigaction(signal, &action, nullptr) != 0)
      engine::log::Warn("the handler of signal {} could not be installed: {}", signal, std::strerror(errno));
  }
  engine::MainLoop::AddHook(engine::LoopPhase::FrameBegin, [] {
    // The noted signal is not cleared, so without this flag later frames would log and quit again.
    static bool quitting = false;
    const int signal = received_;
    if (signal == 0 || quitting) return;
    quitting = true;
    engine::log::Info("{} received: the game ends as its close button ends it", SignalName(signal));
    engine::MainLoop::Quit();
  });
}
