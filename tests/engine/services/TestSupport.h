#pragma once
// Helpers shared by the services tests: a scratch folder and a main-thread pump.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <cstdlib>
#include <unistd.h>

#include "engine/core/MainThreadQueue.h"

namespace engine::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "services-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Drains the main-thread queue, as frames would, until `done` holds or `limit` passes.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    MainThreadQueue::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MainThreadQueue::Drain();
  return done();
}

}  // namespace engine::test
