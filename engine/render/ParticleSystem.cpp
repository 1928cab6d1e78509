/*
 * Runs an emitter whose live particles fill the first alive_ slots of a pool, so spawning takes
 * the next slot and dying frees the last one. Play or Emit sets playing_ and wakes the frame
 * update; Simulate then ages particles, emits new ones and ends in FinishIfDone, which puts the
 * system back to idle. emitting_ covers just the emission phase, so a system can be playing with
 * nothing left to emit. Draw reads the pool and changes nothing in it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameIdle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  // Finds the first key at or after t and blends from the key before it. With keys at 0.2 and 0.6,
  // t = 0.3 gives f = 0.25.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      // Two keys at the same time would divide by zero, so the later key's colour is taken.
      const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.f;
      return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
              a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
  }
  return keys.back().color;
}

// The copy starts stopped, with an empty pool and no callbacks. It takes over the current random
// state, so both systems draw the same numbers from here on.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Drawable(other), settings_(other.settings_), rng_(other.rng_) {}

float ParticleSystem::Random01() {
  // xorshift32: the system's own stream.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::EnsurePool() {
  const auto cap = static_cast<size_t>(std::max(0, settings_.maxParticles));
  if (pool_.size() != cap) {
    pool_.resize(cap);
    // When the pool shrinks, the particles beyond the new end are lost and the live count must
    // follow.
    alive_ = std::min(alive_, cap);
  }
}

// Stopped, a system's frame update has nothing to do: the scene's pass skips it until it plays.
void ParticleSystem::Awake() {
  if (settings_.playOnAwake) Play();
  if (!playing_) SetFrameCallsIdle(*this, true);
}

void ParticleSystem::Play() {
  EnsurePool();
  if (!playing_) SetFrameCallsIdle(*this, false);
  playing_ = emitting_ = true;
  elapsed_ = 0.f;
  rateCarry_ = 0.f;
  nextBurst_ = 0;
  origin_ = transform().position();
  // Called before the first bursts, so emission settings changed by the callback already apply to
  // them.
  if (onPlayed_) onPlayed_(*this);
  // Bursts due at once appear in the frame of Play.
  Simulate(0.f);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) alive_ = 0;
  FinishIfDone();
}

void ParticleSystem::Clear() {
  alive_ = 0;
  FinishIfDone();
}

void ParticleSystem::OnDisable() {
  // Put away: nothing lingers for the next use, and no stop notice (the owner did this).
  alive_ = 0;
  if (playing_) SetFrameCallsIdle(*this, true);
  playing_ = emitting_ = false;
}

void ParticleSystem::SpawnOne() {
  // A full pool drops the new particle; living ones are not replaced.
  if (alive_ >= pool_.size()) return;
  const ParticleSettings& s = settings_;
  Particle& p = pool_[alive_++];
  const float base = transform().rotation();
  const float angle = (base + (Random01() - 0.5f) * s.spreadAngle) * math::kDeg2Rad;
  const float speed = s.speedMin + (s.speedMax - s.speedMin) * Random01();
  Vec2 start;
  if (s.shapeRadius > 0.f) {
    // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    const float a = Random01() * 2.f * math::kPi, r = s.shapeRadius * std::sqrt(Random01());
    start = {std::cos(a) * r, std::sin(a) * r};
  }
  p.position = s.worldSpace ? origin_ + start : start;
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.age = 0.f;
  // The lower limit keeps age / lifetime in Draw from dividing by zero.
  p.lifetime = std::max(1e-3f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random01());
  p.size = s.sizeMin + (s.sizeMax - s.sizeMin) * Random01();
}

void ParticleSystem::Emit(int count) {
  EnsurePool();
  origin_ = transform().position();
  for (int i = 0; i < count; ++i) SpawnOne();
  // emitting_ stays false here, so Simulate just ages these particles and adds no bursts or rate
  // emission.
  if (count > 0 && !playing_) {  // stops by itself once they die
    SetFrameCallsIdle(*this, false);
    playing_ = true;
    if (onPlayed_) onPlayed_(*this);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;
  const ParticleSettings& s = settings_;
  origin_ = transform().position();

  // Living particles age and move; the dead leave by swapping with the last.
  const float keep = std::max(0.f, 1.f - s.drag * dt);
  for (size_t i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle moves into slot i and has not been stepped yet, so i must not
      // advance.
      p = pool_[--alive_];
      continue;
    }
    p.velocity.y -= s.gravity * dt;
    // keep is clamped at 0, so strong drag over a long step halts a particle instead of reversing
    // it. Drag 2 with dt 0.02 keeps 0.96 of the velocity.
    p.velocity *= keep;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    elapsed_ += dt;
    // The loop stops at the first burst that is not due, so bursts must be sorted by time.
    while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= elapsed_) {
      for (int k = 0; k < s.bursts[nextBurst_].count; ++k) SpawnOne();
      ++nextBurst_;
    }
    if (s.rateOverTime > 0.f) {
      // At 30 per second and dt 0.02 each step adds 0.6: the first spawns nothing, the second
      // reaches 1.2, spawns one and carries 0.2.
      rateCarry_ += s.rateOverTime * dt;
      while (rateCarry_ >= 1.f) {
        SpawnOne();
        rateCarry_ -= 1.f;
      }
    }
    if (elapsed_ >= s.duration) {
      if (s.looping && s.duration > 0.f) {
        // The overshoot is kept so cycles do not drift: 1.05 s into a 1 s cycle becomes 0.05. The
        // rewound bursts are checked on the next step.
        elapsed_ = std::fmod(elapsed_, s.duration);
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
  if (!playing_ || emitting_ || alive_ > 0) return;
  SetFrameCallsIdle(*this, true);
  // State is settled before the callback, which may therefore call Play again.
  playing_ = false;
  if (onStopped_) onStopped_(*this);
}

void ParticleSystem::Update() {
  if (!playing_) return;  // as Simulate would, without reading the settings
  Simulate(settings_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Draw(const DrawContext& ctx) {
  const ParticleSettings& s = settings_;
  const Vec2 offset = s.worldSpace ? Vec2{} : transform().position();
  for (size_t i = 0; i < alive_; ++i) {
    const Particle& p = pool_[i];
    const float t = p.age / p.lifetime;
    // The size runs linearly from full to endSize: with endSize 0, a particle at t = 0.25 is drawn
    // at 75%.
    const float size = p.size * (1.f + (s.endSize - 1.f) * t) * ctx.unitsToScreen;
    if (size <= 0.f) continue;
    const Color g = s.colorOverLifetime.Evaluate(t);
    const Color c{s.startColor.r * g.r, s.startColor.g * g.g, s.startColor.b * g.b, s.startColor.a * g.a};
    const Vec2 at = ctx.ToScreen(p.position + offset);
    if (s.shape == ParticleShape::Circle) ctx.renderer.FillCircle(at, size * 0.5f, c);
    else ctx.renderer.FillRect({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, c);
  }
}

}  // namespace engine
