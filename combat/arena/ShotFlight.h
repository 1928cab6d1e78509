#pragma once
// What a shot's flight changes from frame to frame, and the handle by which others refer to a shot
// in flight. While a shot is in the pool's active list, its flight lives in the pool's flat arrays
// (one small record per shot, beside its transform's address), so that the frame's move of
// thousands of straight shots reads no part of their objects but the transforms it writes; a shot
// outside every list keeps the same record itself.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

struct ShotFlight {
  static constexpr float kOffScreenTime = 2.5f;
  // state bits
  static constexpr uint8_t kDestroyOnLeaving = 1;  // the template's setting: the clock may start
  static constexpr uint8_t kLeaving = 2;           // off screen once: the clock runs
  static constexpr uint8_t kOwnFrameStep = 4;      // the kind replaces the straight move

  engine::Vec2 velocity;  // world units per second
  float offScreenLeft = kOffScreenTime;
  uint8_t state = kDestroyOnLeaving;

  bool DestroysOnLeaving() const { return (state & kDestroyOnLeaving) != 0; }
  bool Leaving() const { return (state & kLeaving) != 0; }
  void SetBit(uint8_t bit, bool on) { state = static_cast<uint8_t>(on ? state | bit : state & ~bit); }

  // One straight step: the transform moves by velocity × dt, then the off-screen clock counts
  // down, or starts when the shot first leaves the screen (only when `mayStartClock`). True when
  // the time off screen ran out: the caller retires the shot.
  bool Step(engine::Transform& transform, float dt, bool mayStartClock) {
    const engine::Vec2 position = transform.position() + engine::Vec2{velocity.x * dt, velocity.y * dt};
    // A pooled shot is a root, whose world position is its local one: set without a call.
    if (transform.parent()) transform.SetPosition(position);
    else transform.SetLocalPosition(position);
    if (!(state & (kLeaving | kDestroyOnLeaving))) return false;
    return TickClock(position, dt, mayStartClock);
  }

 private:
  bool TickClock(engine::Vec2 position, float dt, bool mayStartClock);
};

// A shot in flight, by its slot in the pool and the slot's generation: it names nothing once the
// shot is retired (or destroyed), even when the same object or slot is handed out again.
struct ShotHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  friend bool operator==(const ShotHandle&, const ShotHandle&) = default;
};
