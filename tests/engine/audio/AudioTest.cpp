#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/services/Assets.h"

using namespace engine;

namespace {

// Silent output, the project's sounds, a fresh engine at 60 frames a second.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::ResetForTests();
    AudioSystem::ResetForTests();
    Assets::SetRoot(GAME_ASSETS_DIR);
    AudioClip::ClearCache();
  }
  void TearDown() override {
    MainLoop::ResetForTests();
    AudioSystem::ResetForTests();
    Assets::SetRoot("");
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) MainLoop::RunFrame(1.0 / 60.0);
  }
  // Frames until `done` holds, at most `limit`; the count run, or -1.
  template <typename F>
  static int FramesUntil(F done, int limit = 1000) {
    for (int i = 0; i <= limit; ++i) {
      if (done()) return i;
      MainLoop::RunFrame(1.0 / 60.0);
    }
    return -1;
  }
  static AudioSource& NewSource(const char* name = "source") {
    return GameObject::Create(name).AddComponent<AudioSource>();
  }
  static std::shared_ptr<AudioClip> Second() { return AudioClip::Load("Sounds/Test/tone_1s"); }
  static std::shared_ptr<AudioClip> Quarter() { return AudioClip::Load("Sounds/Test/tone_quarter.wav"); }
};

TEST_F(AudioTest, ClipsLoadByPathWithOrWithoutExtensionAndAreShared) {
  auto a = Second();
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(a->length(), 1.0);
  EXPECT_EQ(a->frequency(), 8000);
  EXPECT_EQ(a->name(), "tone_1s");
  EXPECT_EQ(AudioClip::Load("Sounds/Test/tone_1s"), a);
  auto q = Quarter();
  ASSERT_TRUE(q);
  EXPECT_DOUBLE_EQ(q->length(), 0.25);
}

TEST_F(AudioTest, MissingClipWarnsAndNothingPlays) {
  const auto before = log::counters().warn.load();
  EXPECT_EQ(AudioClip::Load("Sounds/NoSuch/clip"), nullptr);
  EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
  EXPECT_GT(log::counters().warn.load(), before);

  AudioSource& s = NewSource();
  s.Play();  // no clip
  s.PlayOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_EQ(AudioSystem::tickingCount(), 0u);
  Frames(2);
}

TEST_F(AudioTest, ClipPlaysForItsLengthThenEnds) {
  AudioSource& s = NewSource();
  s.SetClip(Second());
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  Frames(30);
  EXPECT_NEAR(s.time(), 0.5, 1e-4);
  const int more = FramesUntil([&] { return !s.isPlaying(); });
  EXPECT_EQ(30 + more, 60);  // one second at 60 frames a second
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_EQ(AudioSystem::tickingCount(), 0u);
}

TEST_F(AudioTest, StopPauseAndRestart) {
  AudioSource& s = NewSource();
  s.SetClip(Second());
  s.Play();
  Frames(12);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  Frames(120);
  EXPECT_NEAR(s.time(), 0.2, 1e-4);  // held where it paused
  s.UnPause();
  Frames(6);
  EXPECT_NEAR(s.time(), 0.3, 1e-4);
  s.Play();  // from the start again
  EXPECT_EQ(s.time(), 0.0);
  Frames(6);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isPaused());
  EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource& s = NewSource();
  s.SetClip(Quarter());
  s.SetLoop(true);
  s.Play();
  Frames(40);  // 0.6667 s: two whole loops and a sixth of a second into the third
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 40.0 / 60.0 - 0.5, 1e-4);
  Frames(600);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource& s = NewSource();
  s.SetClip(Second());
  s.Play();
  s.PlayOneShot(Quarter());
  Frames(6);
  s.PlayOneShot(Quarter(), 0.5f);
  EXPECT_EQ(s.oneShotCount(), 2);
  EXPECT_TRUE(s.isPlaying());
  // The first ends at 0.25 s (frame 15), the second at 0.35 s (frame 21); the clip plays on.
  Frames(9);
  EXPECT_EQ(s.oneShotCount(), 1);
  Frames(6);
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();

  // Past the limit a new one-shot takes the place of the one nearest its end.
  for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) s.PlayOneShot(Quarter());
  EXPECT_EQ(s.oneShotCount(), AudioSource::kMaxOneShots);
}

TEST_F(AudioTest, GameTimeAndRealTimeSourcesUnderTimeScales) {
  AudioSource& real = NewSource("real");
  AudioSource& game = NewSource("game");
  real.SetClip(Second());
  game.SetClip(Second());
  game.SetUseRealTime(false);

  // Game speed 4: the game-time sound is done in a quarter of a second, the real-time one in one.
  Time::SetTimeScale(4.f);
  real.Play();
  game.Play();
  EXPECT_EQ(FramesUntil([&] { return !game.isPlaying(); }), 15);
  EXPECT_TRUE(real.isPlaying());
  EXPECT_EQ(15 + FramesUntil([&] { return !real.isPlaying(); }), 60);

  // Time scale 0 holds a game-time sound; a real-time one goes on.
  Time::SetTimeScale(0.f);
  real.Play();
  game.Play();
  Frames(30);
  EXPECT_EQ(game.time(), 0.0);
  EXPECT_TRUE(game.isPlaying());
  EXPECT_NEAR(real.time(), 0.5, 1e-4);
  Time::SetTimeScale(1.f);
  Frames(30);
  EXPECT_NEAR(game.time(), 0.5, 1e-4);
  EXPECT_FALSE(real.isPlaying());
}

TEST_F(AudioTest, PitchChangesHowLongASoundLasts) {
  AudioSource& s = NewSource();
  s.SetClip(Second());
  s.SetPitch(2.f);
  s.Play();
  EXPECT_EQ(FramesUntil([&] { return !s.isPlaying(); }), 30);
}

TEST_F(AudioTest, DestroyedOrDisabledSourceFallsSilent) {
  AudioSource& a = NewSource("a");
  AudioSource& b = NewSource("b");
  a.SetClip(Second());
  b.SetClip(Second());
  a.Play();
  b.Play();
  EXPECT_EQ(AudioSystem::tickingCount(), 2u);
  Destroy(&a.gameObject());
  Frames(1);
  EXPECT_EQ(AudioSystem::tickingCount(), 1u);
  b.gameObject().SetActive(false);
  EXPECT_FALSE(b.isPlaying());
  EXPECT_EQ(AudioSystem::tickingCount(), 0u);
  Frames(2);
}

TEST_F(AudioTest, PositionalGainAndPanFromTheListener) {
  GameObject& cam = GameObject::Create("camera");
  cam.AddComponent<AudioListener>();
  cam.transform().SetPosition({100, 0});
  struct Case {
    Vec2 at;
    float blend, gain, pan;
  };
  // minDistance 200, maxDistance 1000.
  const Case cases[] = {
      {{100, 0}, 1.f, 1.f, 0.f},      // on the listener
      {{300, 0}, 1.f, 1.f, 0.2f},     // at the near distance, to the right
      {{-500, 0}, 1.f, 0.5f, -0.6f},  // half way to silence, to the left
      {{1100, 0}, 1.f, 1.f - 1.f, 1.f},  // at the far distance: silent, right
      {{1100, 0}, 0.5f, 0.5f, 0.5f},  // half positional
      {{1100, 0}, 0.f, 1.f, 0.f},     // plain 2D
  };
  for (const Case& c : cases) {
    float gain = -1, pan = -9;
    AudioSystem::Spatialize(c.at, c.blend, 200.f, 1000.f, gain, pan);
    EXPECT_NEAR(gain, c.gain, 1e-5) << c.at.x << " blend " << c.blend;
    EXPECT_NEAR(pan, c.pan, 1e-5) << c.at.x << " blend " << c.blend;
  }
  // Without a listener every sound is heard as 2D.
  cam.GetComponent<AudioListener>()->SetEnabled(false);
  float gain = 0, pan = 1;
  AudioSystem::Spatialize({5000, 0}, 1.f, 200.f, 1000.f, gain, pan);
  EXPECT_EQ(gain, 1.f);
  EXPECT_EQ(pan, 0.f);
}

TEST_F(AudioTest, MusicFadesInOutAndCrossFades) {
  MusicSource& m = GameObject::Create("music").AddComponent<MusicSource>();
  auto a = AudioClip::Load("Sounds/Music/track_01");
  auto b = AudioClip::Load("Sounds/Music/track_02");
  ASSERT_TRUE(a && b);
  m.Play(a, 1.f);
  EXPECT_EQ(m.fadeLevel(), 0.f);
  Frames(30);
  EXPECT_NEAR(m.fadeLevel(), 0.5f, 1e-4);
  Frames(30);
  EXPECT_EQ(m.fadeLevel(), 1.f);

  m.CrossFade(b, 0.5f);
  EXPECT_EQ(m.clip(), b);
  Frames(15);
  EXPECT_NEAR(m.fadeLevel(), 0.5f, 1e-4);
  EXPECT_EQ(AudioSystem::tickingCount(), 1u);
  Frames(15);
  EXPECT_EQ(m.fadeLevel(), 1.f);
  EXPECT_TRUE(m.isPlaying());

  // A faded pause keeps the track's place; the resume fades back in from there.
  m.Pause(0.25f);
  Frames(15);
  EXPECT_TRUE(m.isPaused());
  const double at = m.time();
  Frames(60);
  EXPECT_EQ(m.time(), at);
  m.Resume(0.5f);
  EXPECT_TRUE(m.isPlaying());
  Frames(30);
  EXPECT_EQ(m.fadeLevel(), 1.f);

  m.Stop(0.5f);
  EXPECT_FALSE(m.isPlaying());
  Frames(31);
  EXPECT_EQ(AudioSystem::tickingCount(), 0u);
  EXPECT_EQ(m.clip(), nullptr);
}

TEST_F(AudioTest, MusicFadesOnGameTimeStopAtTimeScaleZero) {
  MusicSource& m = GameObject::Create("music").AddComponent<MusicSource>();
  m.SetUseRealTime(false);
  m.Play(AudioClip::Load("Sounds/Music/track_01"), 1.f);
  Time::SetTimeScale(0.f);
  Frames(60);
  EXPECT_EQ(m.fadeLevel(), 0.f);
  EXPECT_EQ(m.time(), 0.0);
  Time::SetTimeScale(2.f);
  Frames(15);
  EXPECT_NEAR(m.fadeLevel(), 0.5f, 1e-4);
}

}  // namespace

namespace {

// The device path, on SDL's dummy driver: real mixer channels, no sound card.
TEST_F(AudioTest, DeviceOutputPlaysOnMixerChannelsWithTheSameTiming) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!AudioSystem::Init(AudioOutput::Device)) {
    unsetenv("SDL_AUDIODRIVER");
    GTEST_SKIP() << "no dummy audio driver";
  }
  EXPECT_TRUE(AudioSystem::hasDevice());
  auto clip = Second();
  ASSERT_TRUE(clip);
  EXPECT_NE(clip->deviceChunk(), nullptr);
  EXPECT_NEAR(clip->length(), 1.0, 1e-3);  // resampled to the device's rate

  GameObject& cam = GameObject::Create("camera");
  cam.AddComponent<AudioListener>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 70; ++i) {  // more sources than channels: the rest are timed, unheard
    AudioSource& s = NewSource();
    s.SetClip(clip);
    s.SetSpatialBlend(1.f);
    s.transform().SetPosition({static_cast<float>(i * 50 - 1500), 0});
    s.Play();
    sources.push_back(&s);
  }
  sources[0]->PlayOneShot(Quarter(), 0.5f);
  sources[1]->Pause();
  Time::SetTimeScale(0.f);
  sources[2]->SetUseRealTime(false);
  Frames(3);
  Time::SetTimeScale(1.f);
  EXPECT_EQ(FramesUntil([&] { return !sources[69]->isPlaying(); }), 57);
  EXPECT_TRUE(sources[1]->isPaused());
  EXPECT_TRUE(sources[2]->isPlaying());
  for (AudioSource* s : sources) s->Stop();

  MusicSource& m = GameObject::Create("music").AddComponent<MusicSource>();
  m.Play(AudioClip::Load("Sounds/Music/track_01"), 0.5f);
  m.CrossFade(AudioClip::Load("Sounds/Music/track_02"), 0.5f);
  Frames(40);
  EXPECT_TRUE(m.isPlaying());

  MainLoop::ResetForTests();
  AudioSystem::Init(AudioOutput::Silent);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(AudioSystem::hasDevice());
}

}  // namespace
