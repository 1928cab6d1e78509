/*
 * Runs the AudioManager frame by frame and checks which requests it admits, when they start, which
 * clip is heard and when a source becomes free again. A Play call just puts a request in the
 * pending queue; a later frame moves one request onto a free source of the pool, and the source is
 * given back once its clip has played out. The tests therefore run at least one frame between a
 * request and a look at its source. Times are compared in unscaled seconds at 60 frames a second,
 * with a tolerance of a frame and a half.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/AudioManager.h"
#include "framework/GameSounds.h"
#include "framework/UpdateManager.h"
#include "tests/framework/StartupFixture.h"

namespace {

class AudioManagerTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    engine::GameObject::Create("UpdateManager").AddComponent<UpdateManager>();
    manager = &engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
    Frames(1);  // the pool is made before the first frame
  }
  // Asks the sources themselves, while freeCount() is the manager's own bookkeeping; the burst
  // test checks that both agree, 15 playing and 0 free.
  int Playing() const {
    int n = 0;
    for (const engine::AudioSource* s : manager->pool()) n += s->isPlaying() ? 1 : 0;
    return n;
  }

  // Owned by its GameObject and replaced whenever SetUp runs, so a pointer or reference into an
  // earlier manager's pool must not be kept across that call.
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, ABurstIsAdmittedUpToThirtyTwoAndStartedOnePerFrame) {
  ASSERT_EQ(manager->pool().size(), 15u);
  EXPECT_EQ(manager->freeCount(), 15u);
  // One second is 60 frames, so no source finishes while the first 15 requests are being started.
  const auto shot = Clip("shot", 1.0);
  // No frame runs inside this loop, so nothing leaves the queue: the first 32 requests are
  // admitted and the last 8 are dropped.
  for (int i = 0; i < 40; ++i) manager->Play(shot, {10.f, 20.f}, 0.f, 0.f, false);
  EXPECT_EQ(manager->pendingCount(), 32u);

  for (int frame = 1; frame <= 15; ++frame) {
    Frames(1);
    EXPECT_EQ(Playing(), frame);
  }
  EXPECT_EQ(manager->freeCount(), 0u);
  // 32 admitted less 15 started leaves 17 waiting for a source.
  EXPECT_EQ(manager->pendingCount(), 17u);
  Frames(40);  // not yet a second: nothing has come back
  EXPECT_EQ(manager->pendingCount(), 17u);
  // From one second on, the sources come back in the order they started, one new sound a frame;
  // the last two wait for the sources of the second round.
  ASSERT_TRUE(RunUntil([&] { return manager->pendingCount() == 16u; }, 60));
  // SetUp used one frame and the first sound starts on the next, hence the 2/60 on top of the
  // clip's one second.
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.0 + 2.0 / 60.0, 1.5 / 60.0);
  // The body sees 15 down to 2, as the decrement comes after the comparison. With the step from 17
  // to 16 above, that makes 15 new starts, one for each source of the pool.
  for (size_t left = 16; left-- > 2;) {
    Frames(1);
    ASSERT_EQ(manager->pendingCount(), left);
  }
  // Forty frames are two thirds of a second, too short for a sound of the second round to end.
  Frames(40);
  EXPECT_EQ(manager->pendingCount(), 2u);
  ASSERT_TRUE(RunUntil([&] { return manager->pendingCount() == 0; }, 60));
  // Two requests are left and one starts per frame, so the queue is empty a frame after the first
  // of them got its source.
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0 + 4.0 / 60.0, 1.5 / 60.0);
  // Play makes a positional sound, with a blend of 1 and the source moved to the given point;
  // Play2D leaves the blend at 0, as a later test checks.
  EXPECT_EQ(manager->pool()[0]->spatialBlend(), 1.f);
  EXPECT_EQ(manager->pool()[0]->transform().position(), (engine::Vec2{10.f, 20.f}));
}

TEST_F(AudioManagerTest, AdmissionRule) {
  const auto clip = Clip("hit", 0.1);
  // This test never runs a frame, so the pending count shows admission alone and no start can
  // lower it.
  for (int i = 0; i < 32; ++i) manager->Play2D(clip, 0.f, 0.f, false);
  manager->Play2D(clip, 0.f, 0.f, false);
  EXPECT_EQ(manager->pendingCount(), 32u) << "a full queue drops what is not forced";
  // Forcing adds to the queue rather than replacing an entry: the count goes from 32 to 33.
  manager->Play2D(clip, 0.f, 0.f, true);
  EXPECT_EQ(manager->pendingCount(), 33u) << "forced past the limit";
  manager->Play2D(nullptr, 0.f, 0.f, true);
  // For CUSTOM the clip comes from the call and not from an array, so a null one here means there
  // is nothing to play, even with force set.
  manager->PlayUnitHitSound(HitFeedbackType::CUSTOM, {}, 0.f, 0.f, true, nullptr, false);
  EXPECT_EQ(manager->pendingCount(), 33u) << "no clip, no sound, forced or not";
}

TEST_F(AudioManagerTest, HitSoundsComeFromTheirKindsArray) {
  const auto crit = Clip("crit", 0.1), hurt = Clip("hurt", 0.1), playerHurt = Clip("playerHurt", 0.1);
  const auto burn = Clip("burn", 0.1), dodge = Clip("dodge", 0.1), custom = Clip("custom", 0.1);
  // One clip per array leaves no choice within it, so the clip heard tells which array was used.
  manager->crit_sounds = {crit};
  manager->hurt_sounds = {hurt};
  manager->player_hurt_sounds = {playerHurt};
  manager->burn_sounds = {burn};
  manager->dodge_sounds = {dodge};
  struct Case {
    HitFeedbackType kind;
    bool isPlayer;
    std::shared_ptr<engine::AudioClip> heard;
  };
  // The player flag changes the array for HURT; the BURN case sets it too and still expects the
  // common burn clip. The custom clip is passed in every call but must be heard for CUSTOM alone.
  for (const Case& c : std::vector<Case>{{HitFeedbackType::CRIT, false, crit},
                                         {HitFeedbackType::HURT, false, hurt},
                                         {HitFeedbackType::HURT, true, playerHurt},
                                         {HitFeedbackType::BURN, true, burn},
                                         {HitFeedbackType::DODGE, false, dodge},
                                         {HitFeedbackType::CUSTOM, true, custom}}) {
    manager->PlayUnitHitSound(c.kind, {1.f, 2.f}, 0.f, 0.f, false, custom, c.isPlayer);
    Frames(1);
    const engine::AudioSource* started = nullptr;
    // A source that is playing at time 0 was started in the frame just run, which singles out the
    // new sound.
    for (const engine::AudioSource* s : manager->pool())
      if (s->isPlaying() && s->time() == 0.0) started = s;
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->clip(), c.heard) << static_cast<int>(c.kind) << " " << c.isPlayer;
    // Ten frames are about 0.17 s, longer than the 0.1 s clips, so the pool is quiet before the
    // next case.
    Frames(10);
  }
}

TEST_F(AudioManagerTest, PitchAndVolumeOfARequest) {
  // The first number is added to full volume, 1 - 0.1 = 0.9, and the second is the pitch spread,
  // here 0.
  manager->Play2D(Clip("a", 0.5), -0.1f, 0.f, false);
  Frames(1);
  const engine::AudioSource& source = *manager->pool()[0];
  EXPECT_EQ(source.pitch(), 1.f) << "no spread, no change";
  EXPECT_FLOAT_EQ(source.volume(), 0.9f);
  EXPECT_EQ(source.spatialBlend(), 0.f);
  // A spread of 0.2 allows pitches from 0.8 to 1.2. The pitch is random, so the range is checked
  // over 15 starts and not a single value.
  for (int i = 0; i < 20; ++i) manager->Play2D(Clip("b", 0.01), 0.f, 0.2f, true);
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    for (const engine::AudioSource* s : manager->pool()) {
      EXPECT_GE(s->pitch(), 0.8f);
      EXPECT_LE(s->pitch(), 1.2f);
    }
  }
}

TEST_F(AudioManagerTest, ASourceIsKeptUntilItsSoundHasPlayedOutAtEveryGameSpeed) {
  // A 2 s sound at pitch p lasts 2 / p seconds (2.22 s at 0.9); at game speed 2 or 4 it still
  // does, in real time, and is heard to its end.
  for (const float speed : {1.f, 2.f, 4.f}) {
    SCOPED_TRACE(speed);
    // Called again for each speed, so that every pass has a new manager whose first source has
    // played nothing.
    SetUp();
    engine::Time::SetTimeScale(speed);
    manager->Play2D(Clip("long", 2.0), 0.f, 0.1f, false);
    Frames(1);
    const engine::AudioSource& source = *manager->pool()[0];
    const double start = engine::Time::unscaledTime();
    // Taken from the pitch the source really got: with a spread of 0.1 it lies between 2 / 1.1 =
    // 1.82 s and 2 / 0.9 = 2.22 s.
    const double lasts = 2.0 / source.pitch();
    ASSERT_EQ(manager->freeCount(), 14u);
    ASSERT_TRUE(RunUntil([&] {
      // The source must sound until two frames before the computed end; the margin allows for the
      // end falling between frames.
      if (engine::Time::unscaledTime() - start < lasts - 2.0 / 60.0) {
        EXPECT_TRUE(source.isPlaying());
      }
      return manager->freeCount() == 15u;
    }, 400));
    EXPECT_NEAR(engine::Time::unscaledTime() - start, lasts, 1.5 / 60.0);
  }
}

TEST_F(AudioManagerTest, TheGamesSoundsAreRealClips) {
  GameSounds::Setup(*manager);
  for (const auto* list : {&manager->crit_sounds, &manager->hurt_sounds, &manager->player_hurt_sounds,
                           &manager->burn_sounds, &manager->dodge_sounds}) {
    ASSERT_FALSE(list->empty());
    for (const auto& clip : *list) EXPECT_GT(clip->length(), 0.0);
  }
  ASSERT_NE(manager->BuySound, nullptr);
  // Every sound the game names is shipped.
  std::vector<std::string_view> named = {GameSounds::Click, GameSounds::Close, GameSounds::Buy,
                                         GameSounds::Coin, GameSounds::LevelUp, GameSounds::Step,
                                         GameSounds::Shot, GameSounds::Explosion, GameSounds::WaveStart,
                                         GameSounds::WaveEnd, GameSounds::RunWon, GameSounds::RunLost};
  // Pointers in one braced list must share a type, so PlayerHurt and Dodge are appended by lines
  // of their own.
  for (const auto* kind : {&GameSounds::Crit, &GameSounds::Hurt, &GameSounds::Burn})
    named.insert(named.end(), kind->begin(), kind->end());
  named.insert(named.end(), GameSounds::PlayerHurt.begin(), GameSounds::PlayerHurt.end());
  named.insert(named.end(), GameSounds::Dodge.begin(), GameSounds::Dodge.end());
  for (std::string_view path : named) {
    const auto clip = engine::AudioClip::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GT(clip->length(), 0.0) << path;
  }
  // The buy sound is a one-shot on the manager's own audioSource and does not pass through the
  // queue, so it counts at once without a frame.
  manager->PlayBuyOnShot(0.5f);
  EXPECT_EQ(manager->audioSource->oneShotCount(), 1);
}

}  // namespace
