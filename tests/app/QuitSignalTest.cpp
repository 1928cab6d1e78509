// Ctrl-C (SIGINT) and SIGTERM end the game as its window's close button does: the executable is
// started on a data folder of its own, signalled while a run is in its shop, and ends with exit
// code 0, the profile and the run save stored whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/PlayerStore.h"
#include "data/SaveManager.h"
#include "engine/services/SqliteStore.h"
#include "framework/PrivacyScene.h"
#include "meta/CutsceneManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class QuitSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("arena_quit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "arena");
    storePath = (dir / "data" / "arena" / PlayerStore::kFileName).string();
  }
  void TearDown() override {
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  // The game on the test's data folder, its output in `log`; the environment is made before the
  // fork, so the child only redirects and executes.
  void Start(const std::vector<std::string>& args) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string()};
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      if (entry.starts_with("XDG_DATA_HOME=") || entry.starts_with("ARENA_CONFIG_URL=") ||
          entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY="))
        continue;
      env.emplace_back(entry);
    }
    std::vector<std::string> argv = {ARENA_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> out;
      for (std::string& s : strings) out.push_back(s.data());
      out.push_back(nullptr);
      return out;
    };
    std::vector<char*> envp = pointers(env), argp = pointers(argv);
    const std::string logPath = (dir / "log").string();
    child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      if (out < 0 || in < 0) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(argp[0], argp.data(), envp.data());
      ::_exit(127);
    }
  }

  // Waits for the game to end; its exit code, or -1 when it was ended by a signal or did not end
  // within `limit` (it is killed then).
  int Wait(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      const pid_t done = ::waitpid(child, &status, WNOHANG);
      if (done == child) {
        child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  bool Running() const { return child > 0 && ::waitpid(child, nullptr, WNOHANG) == 0; }

  std::unique_ptr<engine::SqliteStore> OpenStore() const { return engine::SqliteStore::Open(storePath); }

  fs::path dir;
  std::string storePath;
  pid_t child = -1;
};

TEST_F(QuitSignalTest, ASignalEndsTheGameAsItsCloseButtonDoesWithTheRunSaved) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    SCOPED_TRACE(name);
    fs::remove_all(dir / "data" / "arena");
    fs::create_directories(dir / "data" / "arena");
    {
      // A player who agreed to the terms and has seen the first-launch cutscene.
      std::unique_ptr<engine::SqliteStore> store = OpenStore();
      ASSERT_NE(store, nullptr);
      store->SetInt(PrivacyScene::kAgreedKey, 1);
      store->SetInt(CutsceneManager::FirstEnterCutscene.key, 1);
      store->SetInt(CutsceneManager::FirstFightOver.key, 1);
    }
    Start({"--headless", "--play", "--fast", "--frames", "100000000"});
    // The run reaches its first shop, which saves it; the shop then waits for the player.
    std::unique_ptr<engine::SqliteStore> watch = OpenStore();
    ASSERT_NE(watch, nullptr);
    const auto until = std::chrono::steady_clock::now() + 240s;
    while (!watch->HasKey(SaveManager::kRunKey) && Running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(watch->HasKey(SaveManager::kRunKey)) << "no run save\n" << Read(dir / "log");
    ASSERT_TRUE(Running()) << Read(dir / "log");
    const std::string runBefore = watch->GetString(SaveManager::kRunKey);

    ASSERT_EQ(::kill(child, signal), 0);
    EXPECT_EQ(Wait(60s), 0) << Read(dir / "log");
    const std::string log = Read(dir / "log");
    EXPECT_NE(log.find(name + " received"), std::string::npos) << log;
    EXPECT_NE(log.find("frames headless"), std::string::npos) << "the frames stopped and the game shut down\n" << log;

    std::string profile;
    ASSERT_EQ(watch->TryGetString(SaveManager::kProfileKey, profile), engine::ReadStatus::Ok);
    EXPECT_TRUE(SaveManager::Deserialize(profile).ok()) << "the profile reads back";
    const std::string runAfter = watch->GetString(SaveManager::kRunKey);
    EXPECT_TRUE(SaveManager::DeserializeGameSave(runAfter).ok()) << "the run save reads back";
    EXPECT_EQ(runAfter, runBefore) << "the run in its shop is kept as it was saved";
  }
}

}  // namespace
