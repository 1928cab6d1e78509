#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using rendertest::Near;
using rendertest::RenderTest;

namespace {
ParticleSettings Burst(int count, float lifetime = 0.5f) {
  ParticleSettings s;
  s.bursts = {{0.f, count}};
  s.lifetimeMin = s.lifetimeMax = lifetime;
  s.speedMin = s.speedMax = 100.f;
  s.sizeMin = s.sizeMax = 10.f;
  s.endSize = 1.f;
  s.duration = 0.1f;
  return s;
}
}  // namespace

TEST_F(RenderTest, BurstPlaysOnceStopsAndNotifiesOnce) {
  auto& go = GameObject::Create("fx");
  auto& ps = go.AddComponent<ParticleSystem>(Burst(12));
  int stops = 0;
  ps.SetStoppedCallback([&](ParticleSystem& s) {
    ++stops;
    EXPECT_FALSE(s.isPlaying());
  });
  EXPECT_FALSE(ps.isPlaying());  // not played on awake by default
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 12);
  for (int i = 0; i < 20; ++i) ps.Simulate(0.02f);  // 0.4 s: all alive still
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_EQ(stops, 0);
  for (int i = 0; i < 10; ++i) ps.Simulate(0.02f);  // past 0.5 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(stops, 1);
  ps.Simulate(0.02f);
  EXPECT_EQ(stops, 1);
  // Reused from a pool: plays again with a changed burst.
  ps.settings().bursts[0].count = 3;
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 3);
  ps.Stop(true);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderTest, PlayedNoticeComesAtEveryPlayAndWhenEmitWakesAStoppedSystem) {
  auto& go = GameObject::Create("fx");
  auto& ps = go.AddComponent<ParticleSystem>(Burst(4, 0.1f));
  std::vector<bool> playingWhenTold;
  ps.SetPlayedCallback([&](ParticleSystem& s) { playingWhenTold.push_back(s.isPlaying()); });
  ps.Play();
  ps.Play();  // a restart is a start too
  EXPECT_EQ(playingWhenTold.size(), 2u);
  ps.Emit(2);  // already playing: no notice
  EXPECT_EQ(playingWhenTold.size(), 2u);
  ps.Stop(true);
  ps.Emit(0);  // nothing emitted: it stays stopped
  EXPECT_EQ(playingWhenTold.size(), 2u);
  ps.Emit(3);
  ASSERT_EQ(playingWhenTold.size(), 3u);
  EXPECT_EQ(playingWhenTold, (std::vector<bool>{true, true, true}));

  // A copy (a template instance) plays without the original's listener.
  auto& copy = Instantiate(go);
  copy.GetComponent<ParticleSystem>()->Play();
  EXPECT_EQ(playingWhenTold.size(), 3u);
}

TEST_F(RenderTest, PoolCapsParticlesAndMotionFollowsSettings) {
  auto& go = GameObject::Create("fx");
  go.transform().SetPosition({50, 0});
  ParticleSettings s = Burst(500, 1.f);
  s.maxParticles = 20;
  s.spreadAngle = 0.f;  // straight along the right axis
  auto& ps = go.AddComponent<ParticleSystem>(s);
  go.transform().SetRotation(90.f);  // right axis now points up
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Simulate(0.5f);
  for (int i = 0; i < ps.particleCount(); ++i) {
    EXPECT_NEAR(ps.particles()[i].position.x, 50.f, 1e-3f);
    EXPECT_NEAR(ps.particles()[i].position.y, 50.f, 1e-3f);
  }
  // World space: moving the emitter leaves emitted particles where they are.
  go.transform().SetPosition({500, 500});
  ps.Simulate(0.1f);
  EXPECT_NEAR(ps.particles()[0].position.x, 50.f, 1e-3f);
}

TEST_F(RenderTest, RateAndLoopingKeepEmittingUntilStopped) {
  auto& go = GameObject::Create("flames");
  ParticleSettings s;
  s.bursts.clear();
  s.rateOverTime = 50.f;
  s.looping = true;
  s.duration = 0.5f;
  s.lifetimeMin = s.lifetimeMax = 0.2f;
  s.maxParticles = 100;
  auto& ps = go.AddComponent<ParticleSystem>(s);
  int stops = 0;
  ps.SetStoppedCallback([&](ParticleSystem&) { ++stops; });
  ps.Play();
  for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);  // 1 s, two cycles
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_NEAR(ps.particleCount(), 10, 1);  // 50/s living 0.2 s
  ps.Stop();
  EXPECT_TRUE(ps.isPlaying());  // living particles finish
  for (int i = 0; i < 30; ++i) ps.Simulate(0.01f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(stops, 1);
}

TEST_F(RenderTest, ParticlesAreDrawnAndUpdatedByTheLoop) {
  StartDrawing();
  auto& go = GameObject::Create("fx");
  ParticleSettings s = Burst(1, 1.f);
  s.speedMin = s.speedMax = 0.f;
  s.sizeMin = s.sizeMax = 20.f;
  s.startColor = Color::Red();
  s.colorOverLifetime.keys = {{0.f, Color::White()}, {1.f, {1, 1, 1, 0}}};
  s.shape = ParticleShape::Square;
  auto& ps = go.AddComponent<ParticleSystem>(s);
  ps.Play();
  Frame();
  EXPECT_PRED3(rendertest::NearTol, PixelAtWorld({0, 0}), rendertest::kRed, 8);  // one frame old
  EXPECT_PRED2(Near, PixelAtWorld({0, 14}), Color32(0, 0, 0, 255));
  for (int i = 0; i < 30; ++i) Frame();  // half its life: faded to half
  EXPECT_PRED3(rendertest::NearTol, PixelAtWorld({0, 0}), Color32(128, 0, 0, 255), 12);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_PRED2(Near, PixelAtWorld({0, 0}), Color32(0, 0, 0, 255));
}

TEST_F(RenderTest, DisablingPutsTheSystemAwayWithoutANotice) {
  auto& go = GameObject::Create("fx");
  auto& ps = go.AddComponent<ParticleSystem>(Burst(5));
  int stops = 0;
  ps.SetStoppedCallback([&](ParticleSystem&) { ++stops; });
  ps.Play();
  go.SetActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(stops, 0);
  go.SetActive(true);
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 5);
}

// A stopped system is passed over by the frame's update until something plays it again: a play,
// an emit into a stopped system and a play after being put away each bring it back to the loop,
// which ages its particles until it stops by itself.
TEST_F(RenderTest, AStoppedSystemIsWokenByPlayOrEmitAndAgesInTheLoopAgain) {
  auto& go = GameObject::Create("fx");
  auto& ps = go.AddComponent<ParticleSystem>(Burst(3, 0.1f));
  int stops = 0;
  ps.SetStoppedCallback([&](ParticleSystem&) { ++stops; });
  auto runUntilStopped = [&] {
    for (int i = 0; i < 30 && ps.isPlaying(); ++i) Frame();
  };
  Frame();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 0) ps.Play();
    if (round == 1) ps.Emit(2);
    if (round == 2) {
      go.SetActive(false);
      go.SetActive(true);
      Frame();
      ps.Play();
    }
    ASSERT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    runUntilStopped();
    EXPECT_FALSE(ps.isPlaying()) << "the loop aged its particles out";
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(stops, round + 1);
  }
  // Copies start out stopped and are woken the same way.
  ParticleSystem& copy = *Instantiate(go).GetComponent<ParticleSystem>();
  Frame();
  copy.Play();
  for (int i = 0; i < 30 && copy.isPlaying(); ++i) Frame();
  EXPECT_FALSE(copy.isPlaying());
}

TEST(ColorGradient, InterpolatesBetweenKeys) {
  ColorGradient g;
  EXPECT_EQ(g.Evaluate(0.5f), Color::White());
  g.keys = {{0.f, {0, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {1.f, {1, 1, 0, 0}}};
  EXPECT_EQ(g.Evaluate(-1.f), Color(0, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(0.25f), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(0.75f), Color(1, 0.5f, 0, 0.5f));
  EXPECT_EQ(g.Evaluate(2.f), Color(1, 1, 0, 0));
}
