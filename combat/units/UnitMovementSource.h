#pragma once
// What a unit asks every frame for the direction it wants to walk in (a movement behaviour of the
// monster code implements it). Only the direction counts; zero means "stand".
#include "engine/core/Math.h"

class UnitMovementSource {
 public:
  virtual ~UnitMovementSource() = default;
  virtual engine::Vec2 GetMovement() = 0;
};
