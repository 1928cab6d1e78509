#pragma once
// One spawn waiting for or shown by a marker: what to spawn, where, and its definition (a unit's
// stats for units, a structure effect for structures). Records are reused through the spawner's
// free list.
#include <variant>

#include "data/CardEnums.h"
#include "engine/core/Math.h"

struct UnitStats;
class StructureEffect;

struct SpawnRequest {
  using DataRef = std::variant<std::monostate, const UnitStats*, const StructureEffect*>;

  ::UnitType Kind = ::UnitType::ENEMY;
  engine::Vec2 Position;
  DataRef Data;

  void Set(::UnitType kind, engine::Vec2 position, DataRef data) {
    Kind = kind;
    Position = position;
    Data = data;
  }
  // The definition as a T, or null when there is none or it is of another kind.
  template <typename T>
  const T* GetData() const {
    const T* const* p = std::get_if<const T*>(&Data);
    return p ? *p : nullptr;
  }
};
