#pragma once
// Builds live effects from the effect definitions of the cards, and keeps one live effect per
// definition for the life of the process (Effect::Of). A definition whose content changed since
// its effect was built (a database loaded again at the same address) gets a new effect; the old
// one is kept alive, because run lists may still point at it.
#include <functional>
#include <memory>

#include "combat/units/Effect.h"

class EffectFactory {
 public:
  using Maker = std::function<std::unique_ptr<Effect>(const EffectDef&)>;

  // Replaces how one kind is built (the weapon code's turret effect); null puts the default back.
  static void SetMaker(EffectKind kind, Maker maker);
  // True when both definitions describe the same effect, field by field.
  static bool SameDefinition(const EffectDef& a, const EffectDef& b);
  // Live effects built so far (tests).
  static size_t CachedCount();
};
