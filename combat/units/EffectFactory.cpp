/*
 * Builds live effects from definitions and keeps them for the process. Effect::Of is the usual way
 * in: it looks a definition up by address, checks that the contents still match, and otherwise
 * calls Effect::Create. Create prefers a maker registered through SetMaker and falls back to the
 * built-in switch in Build. The makers, the cache and the retired effects share one registry.
 */
#include "combat/units/EffectFactory.h"

#include <unordered_map>
#include <vector>

#include "combat/units/BurningEffects.h"
#include "combat/units/SpecialEffects.h"
#include "combat/units/StatEffects.h"
#include "engine/core/Log.h"

namespace {

// The definition is a full copy, not a pointer, so that Of can notice when the contents at the
// same address have changed.
struct Cached {
  EffectDef definition;  // what the effect was built from
  std::unique_ptr<Effect> effect;
};

// Effects replaced in the cache move to retired instead of being destroyed, because the lists in
// run data may still refer to them by raw pointer.
struct Registry {
  std::unordered_map<EffectKind, EffectFactory::Maker> makers;
  std::unordered_map<const EffectDef*, Cached> byDefinition;
  std::vector<std::unique_ptr<Effect>> retired;
};

Registry& registry() {
  static Registry r;
  return r;
}

// A turret is a structure to this layer; the weapon code may register its own kind.
class TurretStructureEffect : public StructureEffect {
 public:
  // Passes its own kind to the base, so kind() reports TurretEffect although the behaviour is that
  // of a structure.
  explicit TurretStructureEffect(const EffectDef& def) : StructureEffect(EffectKind::TurretEffect, def) {}
};

// The switch has no default case; a kind without a case drops to the error and the plain effect
// below, so the result is not null.
std::unique_ptr<Effect> Build(const EffectDef& def) {
  using K = EffectKind;
  switch (def.Kind) {
    case K::Effect: return std::make_unique<Effect>(def);
    case K::StatEffect: return std::make_unique<StatEffect>(def);
    case K::StatWithMaxEffect: return std::make_unique<StatWithMaxEffect>(def);
    case K::StartingItemEffect: return std::make_unique<StartingItemEffect>(def);
    case K::StatGainsModificationEffect: return std::make_unique<StatGainsModificationEffect>(def);
    case K::GainStatForEveryStatEffect: return std::make_unique<GainStatForEveryStatEffect>(def);
    case K::NullEffect: return std::make_unique<NullEffect>(def);
    case K::ExplodingEffect: return std::make_unique<ExplodingEffect>(def);
    case K::ItemExplodingEffect: return std::make_unique<ItemExplodingEffect>(def);
    case K::GainStatEveryKilledEnemiesEffect: return std::make_unique<GainStatEveryKilledEnemiesEffect>(def);
    case K::ProjectilesOnHitEffect: return std::make_unique<ProjectilesOnHitEffect>(def);
    case K::SlowInZoneEffect: return std::make_unique<SlowInZoneEffect>(def);
    case K::WeaponStackEffect: return std::make_unique<WeaponStackEffect>(def);
    case K::BurningEffect: return std::make_unique<BurningEffect>(def);
    case K::ProjectileEffect: return std::make_unique<ProjectileEffect>(def);
    case K::AlienEyesEffect: return std::make_unique<AlienEyesEffect>(def);
    case K::WeaponEffect: return std::make_unique<WeaponEffect>(def);
    case K::WeaponBonusEffect: return std::make_unique<WeaponBonusEffect>(def);
    case K::ClassBonusEffect: return std::make_unique<ClassBonusEffect>(def);
    case K::ConvertStatEffect: return std::make_unique<ConvertStatEffect>(def);
    case K::ChanceStatDamageEffect: return std::make_unique<ChanceStatDamageEffect>(def);
    case K::HealingEffect: return std::make_unique<HealingEffect>(def);
    case K::HpCapEffect: return std::make_unique<HpCapEffect>(def);
    case K::PacifistEffect: return std::make_unique<PacifistEffect>(def);
    case K::RemoveSpeedEffect: return std::make_unique<RemoveSpeedEffect>(def);
    case K::ReplaceEffect: return std::make_unique<ReplaceEffect>(def);
    case K::TierEffect: return std::make_unique<TierEffect>(def);
    case K::MixEffect: return std::make_unique<MixEffect>(def);
    case K::LevelUpEffect: return std::make_unique<LevelUpEffect>(def);
    case K::TwoParamLevelUpEffect: return std::make_unique<TwoParamLevelUpEffect>(def);
    case K::AttackSameTargetEffect: return std::make_unique<AttackSameTargetEffect>(def);
    case K::BurningLevelUpEffect: return std::make_unique<BurningLevelUpEffect>(def);
    case K::StructureEffect: return std::make_unique<StructureEffect>(def);
    case K::TurretEffect: return std::make_unique<TurretStructureEffect>(def);
    case K::BurnChanceEffect: return std::make_unique<BurnChanceEffect>(def);
  }
  engine::log::Error("effect '{}': kind {} cannot be built; it acts as a plain effect", def.Key.valid() ? def.Key.str() : "",
                     static_cast<int>(def.Kind));
  return std::make_unique<Effect>(def);
}

bool SameArgs(const std::vector<EffectCustomArg>& a, const std::vector<EffectCustomArg>& b) {
  // Compared position by position: the same arguments in another order count as different.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Index != b[i].Index || a[i].Sign != b[i].Sign || a[i].Value != b[i].Value || a[i].Format != b[i].Format) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Decides whether a cached effect may be reused, so a field that influences an effect has to be
// compared here; if one were left out, a change to it would keep returning the old effect. Nested
// definitions are compared in order by recursion, which ends where Effects is empty.
bool EffectFactory::SameDefinition(const EffectDef& a, const EffectDef& b) {
  if (a.Kind != b.Kind || a.OwnerNumber != b.OwnerNumber || a.OwnerType != b.OwnerType || a.Key != b.Key ||
      a.TextKey != b.TextKey || a.value != b.value || a.CustomKey != b.CustomKey || a.Storage != b.Storage ||
      a.Sign != b.Sign || a.Remarks != b.Remarks || a.NeedingOperator != b.NeedingOperator ||
      a.NeedingPercent != b.NeedingPercent || !SameArgs(a.CustomArgs, b.CustomArgs) || a.Fields != b.Fields ||
      a.Item != b.Item || a.Effects.size() != b.Effects.size()) {
    return false;
  }
  for (size_t i = 0; i < a.Effects.size(); ++i) {
    if (!SameDefinition(a.Effects[i], b.Effects[i])) return false;
  }
  return true;
}

// An empty maker removes the registration and brings back the built-in kind. Effects already
// cached are not rebuilt, so a maker should be set before the first Of for a definition of that
// kind.
void EffectFactory::SetMaker(EffectKind kind, Maker maker) {
  if (maker) registry().makers[kind] = std::move(maker);
  else registry().makers.erase(kind);
}

// Counts the current entries and leaves out the retired effects.
size_t EffectFactory::CachedCount() { return registry().byDefinition.size(); }

std::unique_ptr<Effect> Effect::Create(const EffectDef& def) {
  const auto& makers = registry().makers;
  const auto it = makers.find(def.Kind);
  if (it != makers.end()) {
    // A maker that returns null is logged and the built-in kind takes over, so callers still
    // receive an effect.
    if (std::unique_ptr<Effect> made = it->second(def)) return made;
    engine::log::Error("effect '{}': the registered maker built nothing; the default kind is used",
                       def.Key.valid() ? def.Key.str() : "");
  }
  return Build(def);
}

// The caller owns the result, which does not enter the cache. Fields not set here keep their
// defaults, among them the SUM storage that makes Apply add value to Key.
std::unique_ptr<Effect> Effect::MakeRuntime(StatKey key, int value) {
  auto effect = std::make_unique<Effect>();
  effect->Key = key;
  effect->value = value;
  return effect;
}

// The cache key is the address, so two equal definitions stored in different places get an effect
// each. An address can also come to hold other contents, which is why a hit is compared before it
// is used.
const Effect* Effect::Of(const EffectDef& def) {
  Registry& r = registry();
  const auto it = r.byDefinition.find(&def);
  if (it != r.byDefinition.end()) {
    if (EffectFactory::SameDefinition(it->second.definition, def)) return it->second.effect.get();
    // The effect must be moved out before the erase, which would otherwise destroy it along with
    // its entry.
    r.retired.push_back(std::move(it->second.effect));
    r.byDefinition.erase(it);
  }
  // Nested definitions are built first (a structure's effects), so the entry is made after.
  std::unique_ptr<Effect> effect = Create(def);
  // Taken before the move below empties the unique_ptr; the effect itself stays where it is, so
  // the pointer remains valid.
  const Effect* out = effect.get();
  r.byDefinition.insert_or_assign(&def, Cached{def, std::move(effect)});
  return out;
}
