#pragma once
// Short particle effects (hits, heals, pick-ups, smoke, flames), drawn as small shapes. Particles
// live in a fixed pool of `maxParticles` made when the system is set up, so playing and bursting
// allocate nothing. Emission follows the system's transform: particles leave along its right axis
// within `spreadAngle`, and (in world space) stay where they were emitted when the object moves.
// When a played system has finished emitting and its last particle has died it stops and calls
// its stop callback once.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

enum class ParticleShape : uint8_t { Circle, Square };

struct ParticleBurst {
  float time = 0.f;  // seconds after Play
  int count = 10;
};

// Colour over a particle's life: keys at times 0..1, evaluated linearly between them.
struct ColorGradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;  // sorted by time; empty = white
  Color Evaluate(float t) const;
};

struct ParticleSettings {
  float duration = 1.f;      // seconds of emission per cycle
  bool looping = false;
  bool playOnAwake = false;
  int maxParticles = 64;
  float rateOverTime = 0.f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts{{0.f, 10}};
  float lifetimeMin = 0.4f, lifetimeMax = 0.8f;  // seconds
  float speedMin = 100.f, speedMax = 200.f;      // world units per second
  float sizeMin = 8.f, sizeMax = 12.f;           // world units
  float endSize = 0.f;                           // size factor at the end of life
  Color startColor = Color::White();
  ColorGradient colorOverLifetime;               // multiplies startColor
  float spreadAngle = 360.f;                     // degrees, centred on the transform's right axis
  float shapeRadius = 0.f;                       // particles start within this distance of the origin
  float gravity = 0.f;                           // world units per second squared, downwards
  float drag = 0.f;                              // fraction of speed lost per second
  ParticleShape shape = ParticleShape::Circle;
  bool worldSpace = true;
  bool useUnscaledTime = false;
};

class ParticleSystem : public Drawable {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}
  ParticleSystem(const ParticleSystem& other);

  // Settings may be changed while stopped or playing; a new `maxParticles` takes effect at the next Play.
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  void Play();
  // Makes the particle pool for the current `maxParticles` now, so that the first Play allocates
  // nothing (an owner that plays it in the fight calls this when it is set up).
  void MakePool() { EnsurePool(); }
  // Stops emitting; living particles finish unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Emits `count` particles now (as many as the pool holds).
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(alive_); }
  // Called once each time the system stops by itself or through Stop (after its particles died).
  void SetStoppedCallback(std::function<void(ParticleSystem&)> fn) { onStopped_ = std::move(fn); }
  // Called each time the system starts playing: at every Play, and when Emit wakes a stopped one.
  // Neither callback is copied with the system.
  void SetPlayedCallback(std::function<void(ParticleSystem&)> fn) { onPlayed_ = std::move(fn); }

  // Seeds this system's own random source (particles never draw from the game's random numbers).
  void Seed(uint32_t seed) { rng_ = seed ? seed : 1u; }

  // Advances by `dt` seconds (Update does it with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Draw(const DrawContext& context) override;

  struct Particle {
    Vec2 position, velocity;
    float age = 0.f, lifetime = 1.f, size = 1.f;
  };
  const Particle* particles() const { return pool_.data(); }

 private:
  float Random01();
  void EnsurePool();
  void SpawnOne();
  void FinishIfDone();

  // First: the update pass reads it for every system, most of them idle.
  bool playing_ = false, emitting_ = false;
  ParticleSettings settings_;
  std::vector<Particle> pool_;
  size_t alive_ = 0;
  float elapsed_ = 0.f;         // in the current cycle
  float rateCarry_ = 0.f;       // fractional particles owed by the rate
  size_t nextBurst_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
  Vec2 origin_;                 // world position at the last step (local-space systems draw relative to it)
  std::function<void(ParticleSystem&)> onStopped_;
  std::function<void(ParticleSystem&)> onPlayed_;
};

}  // namespace engine
