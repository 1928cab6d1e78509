// The command line as a player meets it: the executable itself, run with options, its exit code
// and what it prints; and the choice between a window and a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/WindowDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int exitCode = -1;
  std::string out, err;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A display number that no X server holds.
std::string DeadDisplay() {
  for (int n = 7391;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("arena_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The game with `args` and `env` ("NAME=value" each), on a profile of its own and without a
  // remote configuration.
  Ran Run(const std::string& args, const std::string& env = "") const {
    const std::string command = "env -u ARENA_CONFIG_URL -u WAYLAND_DISPLAY XDG_DATA_HOME=" + (dir / "data").string() +
                                " " + env + " " ARENA_EXECUTABLE " " + args + " >" + (dir / "out").string() +
                                " 2>" + (dir / "err").string() + " </dev/null";
    const int status = std::system(command.c_str());
    Ran ran;
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = Read(dir / "out");
    ran.err = Read(dir / "err");
    return ran;
  }

  static size_t Count(const std::string& text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path dir;
};

TEST_F(CommandLineTest, HelpListsEveryOptionAndAnUnknownOneIsRefusedWithIt) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const Ran ran = Run(help);
    EXPECT_EQ(ran.exitCode, 0);
    EXPECT_TRUE(ran.err.empty()) << ran.err;
    for (const char* option :
         {"-h, --help", "--headless", "--window", "--frames", "--screenshot", "--fast", "--tap", "--mode"})
      EXPECT_EQ(Count(ran.out, std::string("\n  ") + option), 1u) << option << " in\n" << ran.out;
    EXPECT_NE(ran.out.find("origin top-left"), std::string::npos);
    EXPECT_NE(ran.out.find("467,977"), std::string::npos) << "the Agree button";
  }
  const Ran unknown = Run("--headles --frames 2");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--headles"), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("usage: arena"), std::string::npos) << unknown.err;
  EXPECT_TRUE(unknown.out.empty());

  const Ran offScreen = Run("--headless --tap 3:467,1200");
  EXPECT_EQ(offScreen.exitCode, 2);
  EXPECT_NE(offScreen.err.find("off the screen"), std::string::npos) << offScreen.err;
}

// A screenshot that cannot be written fails the run; one that can is there.
TEST_F(CommandLineTest, AScreenshotThatCannotBeWrittenIsAnError) {
  const fs::path missing = dir / "no such folder" / "shot.png";
  const Ran failed = Run("--headless --fast --frames 3 --screenshot '" + missing.string() + "'");
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_NE(failed.err.find("could not be written"), std::string::npos) << failed.err;
  EXPECT_EQ(failed.out.find("saved to"), std::string::npos) << failed.out;
  EXPECT_FALSE(fs::exists(missing));

  const fs::path shot = dir / "shot.png";
  const Ran saved = Run("--headless --fast --frames 3 --screenshot '" + shot.string() + "'");
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_NE(saved.out.find("saved to"), std::string::npos) << saved.out;
  EXPECT_TRUE(fs::exists(shot));
}

// --play on a new profile: the run is started from the lobby's hook, which is gone by then; the
// game plays on to its last frame.
TEST_F(CommandLineTest, PlayOnANewProfileRunsToItsLastFrame) {
  const Ran ran = Run("--headless --fast --frames 1500 --tap 3:467,977 --play");
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_NE((ran.out + ran.err).find("ran 1500 frames headless"), std::string::npos) << ran.out << ran.err;
}

// A display that names no X server: an error with --window, else a headless run that says so once.
TEST_F(CommandLineTest, AWindowThatCannotBeOpenedIsAnErrorOrAHeadlessRun) {
  const std::string display = "DISPLAY=" + DeadDisplay();
  const Ran required = Run("--window --frames 3", display);
  EXPECT_EQ(required.exitCode, 1);
  EXPECT_NE(required.err.find("no window could be opened"), std::string::npos) << required.err;
  EXPECT_EQ(required.out.find("ran "), std::string::npos) << required.out;

  const Ran fallback = Run("--fast --frames 3", display);
  EXPECT_EQ(fallback.exitCode, 0) << fallback.err;
  EXPECT_EQ(Count(fallback.out + fallback.err, "running headless"), 1u) << fallback.out << fallback.err;
  EXPECT_EQ(Count(fallback.out + fallback.err, "window"), 1u) << "no window is claimed\n" << fallback.out;
  EXPECT_NE(fallback.out.find("ran 3 frames headless"), std::string::npos) << fallback.out;
}

class WindowChoiceTest : public AppTest {};

TEST_F(WindowChoiceTest, OnAVirtualDisplayTapsAndAnEndlessScreenshotAreRefused) {
  rendertest::PinXLibraries();
  if (!rendertest::FindXvfb()) GTEST_SKIP() << "no Xvfb";
  rendertest::VirtualDisplay xvfb;
  if (!xvfb.Start()) GTEST_SKIP() << "Xvfb did not start";
  rendertest::EnvOverride display("DISPLAY", xvfb.display().c_str()), wayland("WAYLAND_DISPLAY", nullptr);

  struct Case {
    std::vector<std::string_view> args;
    const char* refusal;  // none: a window opens
  };
  for (const Case& c : std::vector<Case>{
           {{"--frames", "5"}, nullptr},
           {{"--window"}, nullptr},
           {{"--tap", "3:467,977"}, "--tap works headless only"},
           {{"--screenshot", "shot.png"}, "needs --frames"},
           {{"--headless"}, nullptr},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const GameStartup::Options options = Options(c.args);
    std::string error;
    std::unique_ptr<engine::WindowDriver> window = GameStartup::OpenWindow(options, error);
    if (c.refusal) {
      EXPECT_EQ(window, nullptr);
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    } else {
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_EQ(window != nullptr, !options.headless);
    }
  }
}

TEST_F(WindowChoiceTest, ADisplayWithoutAServerIsNoWindow) {
  const std::string dead = DeadDisplay();
  rendertest::EnvOverride display("DISPLAY", dead.c_str()), wayland("WAYLAND_DISPLAY", nullptr),
      driver("SDL_VIDEODRIVER", nullptr);
  std::string failure;
  EXPECT_EQ(engine::WindowDriver::Create({}, failure), nullptr);
  EXPECT_NE(failure.find(dead), std::string::npos) << failure;

  std::string error;
  EXPECT_EQ(GameStartup::OpenWindow(Options({"--window"}), error), nullptr);
  EXPECT_NE(error.find("no window could be opened"), std::string::npos) << error;
  LogCapture log;
  error.clear();
  EXPECT_EQ(GameStartup::OpenWindow(Options({}), error), nullptr);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_TRUE(log.Contains("running headless"));
  EXPECT_EQ(log.Lines(), 1u);
}

}  // namespace

namespace {

// The text without its wall-time lines, the only ones a seed does not fix.
std::string WithoutWallTime(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("wall time ", 0) != 0) kept += line + "\n";
  return kept;
}

TEST_F(CommandLineTest, ASeededPilotedRunPrintsTheSameTwiceAndLeavesTheProfileAlone) {
  // 0: played; 3 would be a watchdog ending a wave that could not end.
  const auto played = [](const Ran& ran) { return ran.exitCode == 0; };
  const Ran first = Run("--runs 1 --seed 5 --waves 2");
  ASSERT_TRUE(played(first)) << first.exitCode << "\n" << first.out << first.err;
  EXPECT_EQ(Count(first.out, "\nwave "), 2u) << first.out;
  EXPECT_NE(first.out.find("run 1: reached wave 2, kills "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(" s, materials spent "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\nwall time "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\nbatch: runs 1, won 0, lost 0, mean wave reached 2.00\n"), std::string::npos)
      << "a run stopped by --waves is neither won nor lost\n" << first.out;
  const Ran second = Run("--runs 1 --seed 5 --waves 2");
  ASSERT_TRUE(played(second)) << second.err;
  EXPECT_EQ(WithoutWallTime(first.out), WithoutWallTime(second.out));
  // The runs played on a store in memory: the player's data folder has no profile.
  EXPECT_FALSE(fs::exists(dir / "data" / "arena")) << "a piloted run wrote into the player's data folder";

  const Ran other = Run("--runs 1 --seed 6 --waves 2");
  ASSERT_TRUE(played(other)) << other.err;
  EXPECT_NE(WithoutWallTime(first.out), WithoutWallTime(other.out)) << "the seed changed nothing";
}

// A Cooperation run starts as a player starts it, from the main menu's button through the
// matching and the match lobby into the run on the last difficulty, twice in a row from the lobby
// the first returned to, and the same seed plays it the same.
TEST_F(CommandLineTest, ACooperationRunStartsFromTheMainMenuAndReplaysTheSame) {
  const Ran first = Run("--runs 2 --seed 4 --mode coop --waves 1");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_EQ(Count(first.out, ", Cooperation, character 1001 "), 2u) << first.out;
  EXPECT_EQ(Count(first.out, ", difficulty 12, normal\n"), 2u) << "the match lobby picks the last difficulty\n" << first.out;
  EXPECT_EQ(Count(first.out, ", teammates alive "), 2u) << first.out;
  const Ran second = Run("--runs 2 --seed 4 --mode coop --waves 1");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(WithoutWallTime(first.out), WithoutWallTime(second.out));
}

// The whole road of a run with the game's own wiring: waves that clear, weapons that kill, a run
// that ends in a win or a loss with no watchdog, and its reward page, whose claim leads back to the
// lobby the second run starts from.
TEST_F(CommandLineTest, APilotedRunIsPlayedToItsEnd) {
  const Ran ran = Run("--runs 2 --seed 5");
  ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
  EXPECT_EQ(ran.out.find("watchdog"), std::string::npos) << ran.out;
  EXPECT_TRUE(ran.out.find(", lost, game time") != std::string::npos || ran.out.find(", won, game time") != std::string::npos)
      << ran.out;
  EXPECT_GE(Count(ran.out, "\nwave "), 3u) << ran.out;
  EXPECT_EQ(ran.out.find("kills 0,"), std::string::npos) << "a wave with no kill\n" << ran.out;
  EXPECT_EQ(ran.out.find("reward page did not open"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("run 2: reached wave "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("run 1: rewarded adverts watched "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find(", items bought "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\nbatch: runs 2, won "), std::string::npos) << ran.out;
}

// A run plays on the difficulty asked for, locked or not, and on that difficulty's map: the lobby
// page shown again under the loading page leaves the launch's level alone.
TEST_F(CommandLineTest, ARunPlaysTheDifficultyAskedFor) {
  const Ran ran = Run("--runs 1 --seed 5 --waves 1 --difficulty 3");
  ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("\nmap Map_02, difficulty card 2003\n"), std::string::npos) << ran.out;
}

// A configuration address is not asked by piloted runs, which says so: a server that refuses (or
// answers late) neither stops them before the lobby nor changes what a seed plays.
TEST_F(CommandLineTest, PilotedRunsIgnoreAConfigurationAddressAndSaySo) {
  const Ran plain = Run("--runs 1 --seed 5 --waves 1");
  ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
  EXPECT_EQ(plain.err.find("is ignored"), std::string::npos) << plain.err;
  for (int start = 0; start < 3; ++start) {
    const Ran refused = Run("--runs 1 --seed 5 --waves 1", "ARENA_CONFIG_URL=https://127.0.0.1:9/c.json");
    ASSERT_EQ(refused.exitCode, 0) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("ARENA_CONFIG_URL is ignored"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("configuration request"), std::string::npos) << "nothing is fetched\n" << refused.err;
    EXPECT_EQ(WithoutWallTime(refused.out), WithoutWallTime(plain.out));
  }
}

// The next run starts from the lobby the first one returned to, on the templates the first loaded.
TEST_F(CommandLineTest, RunsInARowEachStartFromTheLobby) {
  const Ran ran = Run("--runs 3 --seed 5 --waves 1");
  ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
  for (const char* line : {"run 1: reached wave 1, kills ", "run 2: reached wave 1, kills ", "run 3: reached wave 1, kills "})
    EXPECT_NE(ran.out.find(line), std::string::npos) << line << " in\n" << ran.out;
  EXPECT_EQ(ran.out.find("kills 0,"), std::string::npos) << ran.out;
}

TEST_F(CommandLineTest, PilotedRunsRefuseThePlayersDataFolderAndOptionsThatDoNotFit) {
  const Ran own = Run("--runs 1 --store " + (dir / "data" / "arena").string());
  EXPECT_EQ(own.exitCode, 2) << own.err;
  EXPECT_NE(own.err.find("the player's own data folder"), std::string::npos) << own.err;
  for (const char* args : {"--runs 0", "--runs 1 --frames 3", "--runs 1 --play", "--waves 2", "--runs 1 --seed -1",
                           "--runs 1 --difficulty -2", "--mode live", "--runs 1 --mode duel",
                           "--runs 1 --mode live --difficulty 2", "--runs 1 --mode coop --endless"}) {
    const Ran refused = Run(args);
    EXPECT_EQ(refused.exitCode, 2) << args << ": " << refused.err;
  }
  const Ran unknownCharacter = Run("--runs 1 --character 4242");
  EXPECT_NE(unknownCharacter.exitCode, 0);
  EXPECT_NE(unknownCharacter.err.find("4242"), std::string::npos) << unknownCharacter.err;
}

}  // namespace
