/*
 * Adapts the engine's random generator to the RandomSource interface; Global wraps the
 * process-wide generator once, on first use.
 */
#include "data/RandomSource.h"

#include "engine/core/Random.h"

RandomSource& RandomSource::Global() {
  static EngineRandomSource global(engine::Random::Global());
  return global;
}

float EngineRandomSource::Value() { return random_->Value(); }

int32_t EngineRandomSource::Range(int32_t min, int32_t max) { return random_->Range(min, max); }
