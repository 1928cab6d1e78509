// The game's executable. For now: runs an empty scene, in a window when a display exists, else (or
// with --headless) headless for a few hundred frames.
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowDriver.h"

int main(int argc, char** argv) {
  uint64_t frames = 300;
  bool framesGiven = false, headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtoull(argv[++i], nullptr, 10);
      framesGiven = true;
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    }
  }
  engine::SceneManager::Register("Empty", 0, [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Empty");
  std::unique_ptr<engine::WindowDriver> window;
  if (!headless) window = engine::WindowDriver::TryCreate();
  if (window) {
    const uint64_t ran = window->Run(framesGiven ? frames : 0);  // until the window is closed
    engine::log::Info("ran {} frames in a window", ran);
    return 0;
  }
  engine::HeadlessDriver driver(60);
  const uint64_t ran = driver.Run(frames);
  engine::log::Info("ran {} frames headless", ran);
  return 0;
}
