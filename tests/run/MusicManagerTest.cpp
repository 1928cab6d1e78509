/*
 * Drives a MusicManager through match state events and whole frames, then reads back its audio
 * source, its queue of tracks and its next-track timer. The fixture gives it three clips of four
 * seconds and a seeded random start, so a test can name the track it expects. Some tests raise
 * states in the order of a run, from waves through pauses and shops to the finish. The last two
 * instead set the run's difficulty before a manager is created, because the tracks are taken from
 * it at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "run/MusicManager.h"
#include "tests/framework/StartupFixture.h"

namespace {

class MusicManagerTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PlayerRunData::Difficulty = nullptr;
    music = &engine::GameObject::Create("MusicManager").AddComponent<MusicManager>();
    music->MusicTracks = {a, b, c};
    // The rotation's random start is 4: with three tracks it begins at B.
    uint32_t seed = 1;
    while (engine::Random(seed).Range(0, 100) != 4) ++seed;
    // The wanted value must be the first draw after this seed. 4 % 3 = 1, the index of B, so
    // another draw before the first wave would shift the start.
    engine::Random::Global().Seed(seed);
    Frames(1);
  }
  void TearDown() override {
    PlayerRunData::Difficulty = nullptr;
    StartupTest::TearDown();
  }
  static void Raise(MatchState state, bool fromPause = false) { RunEvents::RaiseMatchStateChanged(state, fromPause); }
  // Rounds to whole frames at 60 a second: 0.25 s gives 15 frames, 1.1 s gives 66.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  engine::AudioSource& Source() const { return *music->audioSource; }

  std::shared_ptr<engine::AudioClip> a = Clip("A", 4.0), b = Clip("B", 4.0), c = Clip("C", 4.0);
  MusicManager* music = nullptr;
};

TEST_F(MusicManagerTest, EachWaveTakesTheNextTrackOfARotationWithARandomStart) {
  std::vector<std::string> heard;
  for (int wave = 0; wave < 3; ++wave) {
    Raise(MatchState::Playing);
    heard.emplace_back(Source().clip()->path());
    Raise(MatchState::Shoping);
    Seconds(1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"B", "C", "A"}));
  // Three waves used up the three tracks. The fourth wave refills the queue and takes one at once,
  // which leaves two.
  EXPECT_TRUE(music->TrackQueue.empty());
  Raise(MatchState::Playing);
  EXPECT_NE(Source().clip(), nullptr) << "a new rotation begins";
  EXPECT_EQ(music->TrackQueue.size(), 2u);
}

TEST_F(MusicManagerTest, FollowsTheRunsPhases) {
  Raise(MatchState::Wait);
  EXPECT_FALSE(Source().isPlaying());

  Raise(MatchState::Playing);  // a wave starts
  EXPECT_EQ(Source().clip(), b);
  EXPECT_TRUE(Source().isPlaying());
  // A track starts at half of its full volume, 0.35 of 0.7, and has faded in fully by 1.1 s.
  EXPECT_FLOAT_EQ(Source().volume(), 0.35f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Source().volume(), 0.7f);

  engine::Time::SetTimeScale(0.f);  // paused: the fade runs on real time
  Raise(MatchState::Pause);
  Seconds(0.25);
  EXPECT_GT(Source().volume(), 0.f);
  EXPECT_TRUE(Source().isPlaying());
  // 0.25 s + 0.35 s = 0.6 s, by which time the fade has ended. The source is paused at that point,
  // not before, so the first check still hears it.
  Seconds(0.35);
  EXPECT_FLOAT_EQ(Source().volume(), 0.f);
  EXPECT_TRUE(Source().isPaused());
  const double pausedAt = Source().time();
  Seconds(3);
  EXPECT_DOUBLE_EQ(Source().time(), pausedAt);
  EXPECT_TRUE(music->nextTrackTimer().IsPaused());

  engine::Time::SetTimeScale(1.f);
  // The second argument marks a return from a pause. Without it, Playing counts as a new wave and
  // takes the next track, as it does further down.
  Raise(MatchState::Playing, true);  // resumed: the same track goes on
  EXPECT_EQ(Source().clip(), b);
  EXPECT_TRUE(Source().isPlaying());
  EXPECT_FLOAT_EQ(Source().volume(), 0.35f);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Source().volume(), 0.7f);
  EXPECT_GT(Source().time(), pausedAt);

  Raise(MatchState::Shoping);  // the shop: fade out on game time, then stop
  EXPECT_TRUE(music->nextTrackTimer().IsCancelled());
  Seconds(0.6);
  EXPECT_FALSE(Source().isPlaying());
  EXPECT_FALSE(Source().isPaused());

  Raise(MatchState::Playing);  // the next wave: the next track, not the interrupted one
  EXPECT_EQ(Source().clip(), c);
  // No frame runs before the checks, so the finish stops the music at once instead of fading it.
  Raise(MatchState::Finish);
  EXPECT_FALSE(Source().isPlaying());
  EXPECT_TRUE(music->nextTrackTimer().IsCancelled());
}

TEST_F(MusicManagerTest, AFadeOfTheLastPhaseNeverFinishesIntoTheNext) {
  Raise(MatchState::Playing);
  Seconds(1.1);
  Raise(MatchState::Pause);
  // 0.2 s is shorter than the fade, so its end is still outstanding when play resumes. The 1.5 s
  // that follow outlast both it and the new fade in.
  Seconds(0.2);
  Raise(MatchState::Playing, true);  // back before the pause's fade has ended
  Seconds(1.5);
  EXPECT_TRUE(Source().isPlaying()) << "the pause's fade did not pause the resumed track";
  EXPECT_FLOAT_EQ(Source().volume(), 0.7f);

  Raise(MatchState::Shoping);
  Seconds(0.2);
  Raise(MatchState::Playing);
  Seconds(1.5);
  EXPECT_TRUE(Source().isPlaying()) << "the shop's fade did not stop the new track";
  EXPECT_FLOAT_EQ(Source().volume(), 0.7f);
}

TEST_F(MusicManagerTest, TheNextTrackFollowsHalfASecondAfterTheWholeTrackAtEveryGameSpeed) {
  for (const float speed : {1.f, 2.f, 4.f}) {
    SCOPED_TRACE(speed);
    // Builds a new manager and seeds the rotation again, so each speed begins at B.
    SetUp();
    engine::Time::SetTimeScale(speed);
    Raise(MatchState::Playing);
    ASSERT_EQ(Source().clip(), b);
    Seconds(4.0 - 0.1);
    EXPECT_TRUE(Source().isPlaying()) << "the track is heard whole";
    EXPECT_EQ(Source().clip(), b);
    // Frames count real time: 3.9 s is inside the clip, 4.4 s is in the gap and 4.6 s is past its
    // end at 4.5 s. The time scale must not move these points.
    Seconds(0.5);
    EXPECT_FALSE(Source().isPlaying()) << "half a second of silence";
    Seconds(0.2);
    EXPECT_EQ(Source().clip(), c);
    EXPECT_TRUE(Source().isPlaying());
  }
}

TEST_F(MusicManagerTest, ARunWithoutMusicStaysSilent) {
  music->MusicTracks.clear();
  Raise(MatchState::Playing);
  Raise(MatchState::Pause);
  Raise(MatchState::Playing, true);
  Seconds(1);
  EXPECT_EQ(Source().clip(), nullptr);
  EXPECT_FALSE(Source().isPlaying());
  EXPECT_TRUE(music->TrackQueue.empty());
}

TEST_F(MusicManagerTest, TakesTheTracksOfTheRunsDifficulty) {
  DifficultyCard difficulty;
  difficulty.DifficultyMapInfor.BGMPaths = {"Sounds/Music/track_01", "Sounds/Music/missing", "Sounds/Music/track_02"};
  PlayerRunData::Difficulty = &difficulty;
  LogCapture log;
  MusicManager& fromCard = engine::GameObject::Create("Music").AddComponent<MusicManager>();
  ASSERT_EQ(fromCard.MusicTracks.size(), 2u);
  EXPECT_EQ(fromCard.MusicTracks[0]->name(), "track_01");
  EXPECT_EQ(fromCard.MusicTracks[1]->name(), "track_02");
  EXPECT_TRUE(log.Contains("Sounds/Music/missing"));
}

TEST_F(MusicManagerTest, EveryDifficultyOfTheGameHasMusicThatLoads) {
  const GameData* data = GameData::Instance();
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->AllDifficulty.empty());
  for (DifficultyCard* difficulty : data->AllDifficulty) {
    SCOPED_TRACE(difficulty->ItemName);
    const std::vector<std::string>& paths = difficulty->DifficultyMapInfor.BGMPaths;
    EXPECT_FALSE(paths.empty());
    PlayerRunData::Difficulty = difficulty;
    const MusicManager& run = engine::GameObject::Create("Music").AddComponent<MusicManager>();
    // A path that does not load is left out of the tracks, so equal sizes prove that each path was
    // found.
    ASSERT_EQ(run.MusicTracks.size(), paths.size());
    for (const auto& track : run.MusicTracks) EXPECT_GT(track->length(), 0.0);
  }
}

}  // namespace
