// The game's executable. For now: runs an empty scene headless for a few hundred frames.
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
  uint64_t frames = 300;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::strtoull(argv[++i], nullptr, 10);
  engine::SceneManager::Register("Empty", 0, [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Empty");
  engine::HeadlessDriver driver(60);
  const uint64_t ran = driver.Run(frames);
  engine::log::Info("ran {} frames headless", ran);
  return 0;
}
