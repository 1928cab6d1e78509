#pragma once
// The draws of the shop rolls and the database: uniform floats in [0, 1] and integers in [min, max).
// The game uses the engine's seeded source; tests substitute a scripted one.
#include <cstdint>

namespace engine {
class Random;
}

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // [0, 1], both included.
  virtual float Value() = 0;
  // [min, max), max excluded; min when max <= min.
  virtual int32_t Range(int32_t min, int32_t max) = 0;

  // The engine's process-wide source.
  static RandomSource& Global();
};

// A RandomSource over one engine source.
class EngineRandomSource final : public RandomSource {
 public:
  explicit EngineRandomSource(engine::Random& random) : random_(&random) {}
  float Value() override;
  int32_t Range(int32_t min, int32_t max) override;

 private:
  engine::Random* random_;
};
