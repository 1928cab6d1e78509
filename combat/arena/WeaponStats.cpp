/*
 * Turns a JSON stat block into a plain, ranged or melee record, and gives access to its numbers by
 * name and to its sounds, sprite and projectile template. FromJson reads the common fields first
 * and then those of the kind; the single-value readers fall back to the field's present value, so
 * a missing or wrongly typed entry keeps the default. Loaded assets sit in a cache that copies
 * share through one pointer. WeaponStatsAssetOf keeps one finished record per block address and
 * kind, and builds it again when the content differs.
 */
#include "combat/arena/WeaponStats.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <utility>

#include "combat/arena/ArenaRandom.h"
#include "combat/arena/ProjectileTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace {

using json = nlohmann::json;

// A fractional number loses its fraction, so 2.9 reads as 2; text, booleans and null give the
// fallback.
int IntOf(const json& b, const char* name, int fallback) {
  const auto it = b.find(name);
  if (it == b.end()) return fallback;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_number()) return engine::math::TruncToInt(it->get<double>());
  return fallback;
}
float FloatOf(const json& b, const char* name, float fallback) {
  const auto it = b.find(name);
  return it != b.end() && it->is_number() ? it->get<float>() : fallback;
}
// Only a JSON true or false counts: 0 and 1 are numbers and leave the fallback.
bool BoolOf(const json& b, const char* name, bool fallback) {
  const auto it = b.find(name);
  return it != b.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string TextOf(const json& b, const char* name, const std::string& fallback) {
  const auto it = b.find(name);
  return it != b.end() && it->is_string() ? it->get<std::string>() : fallback;
}
// A text format: an empty one would hide the value, so it keeps the default.
std::string FormatOf(const json& b, const char* name, const std::string& fallback) {
  std::string text = TextOf(b, name, fallback);
  return text.empty() ? fallback : text;
}

// Names are matched exactly, case included: "Damage" is found, the block's own key "damage" is
// not. A new enum value needs an entry here and a case in GetProperty and AddToProperty, and one
// in IsFloatProperty if its field is a float.
constexpr std::array<std::pair<std::string_view, WeaponStatProperty>, 12> kProperties = {{
    {"CoolDown", WeaponStatProperty::CoolDown},
    {"Damage", WeaponStatProperty::Damage},
    {"Accuracy", WeaponStatProperty::Accuracy},
    {"CritChance", WeaponStatProperty::CritChance},
    {"CritDamage", WeaponStatProperty::CritDamage},
    {"MinRange", WeaponStatProperty::MinRange},
    {"MaxRange", WeaponStatProperty::MaxRange},
    {"Knockback", WeaponStatProperty::Knockback},
    {"EffectScale", WeaponStatProperty::EffectScale},
    {"LifeSteal", WeaponStatProperty::LifeSteal},
    {"AttackSpeedMod", WeaponStatProperty::AttackSpeedMod},
    {"DamageStack", WeaponStatProperty::DamageStack},
}};

}  // namespace

// Makes a new cache for this record. The defaulted copy operations copy the pointer and not the
// cache, so a clone shares whatever its source loads, before or after the copy.
WeaponStats::WeaponStats(Kind kind) : assets_(std::make_shared<AssetCache>()), kind_(kind) {}

std::unique_ptr<WeaponStats> WeaponStats::FromJson(const json& block, Kind kind) {
  std::unique_ptr<WeaponStats> out;
  if (kind == Kind::Ranged) {
    // Built through the concrete type because ReadOwn belongs to the subclass and is not virtual.
    auto ranged = std::make_unique<RangedWeaponStats>();
    ranged->ReadCommon(block);
    ranged->ReadOwn(block);
    out = std::move(ranged);
  } else if (kind == Kind::Melee) {
    auto melee = std::make_unique<MeleeWeaponStats>();
    melee->ReadCommon(block);
    melee->ReadOwn(block);
    out = std::move(melee);
  } else {
    out = std::make_unique<WeaponStats>();
    out->ReadCommon(block);
  }
  return out;
}

void WeaponStats::ReadCommon(const json& b) {
  // A block that is not an object, such as null, leaves the record at its defaults.
  if (!b.is_object()) return;
  coolDown = IntOf(b, "coolDown", coolDown);
  damage = IntOf(b, "damage", damage);
  accuracy = FloatOf(b, "accuracy", accuracy);
  critChance = FloatOf(b, "critChance", critChance);
  critDamage = FloatOf(b, "critDamage", critDamage);
  minRange = IntOf(b, "minRange", minRange);
  maxRange = IntOf(b, "maxRange", maxRange);
  knockback = IntOf(b, "knockback", knockback);
  effectScale = FloatOf(b, "effectScale", effectScale);
  lifeSteal = FloatOf(b, "lifeSteal", lifeSteal);
  Remarks = TextOf(b, "Remarks", Remarks);
  if (const auto it = b.find("ScalingStats"); it != b.end() && it->is_array()) {
    // Entries are appended to the list, so it has to start empty, as it does in the new record
    // FromJson makes.
    for (const json& s : *it) {
      if (!s.is_object()) continue;
      const std::string name = TextOf(s, "StatName", "");
      if (name.empty()) {
        engine::log::Warn("weapon stats: a scaling stat without a stat name is left out");
        continue;
      }
      // A missing StatScale becomes 0, so the entry stays in the list but adds no damage.
      ScalingStats.push_back({StatKey(name), FloatOf(s, "StatScale", 0.f)});
    }
  }
  if (const auto it = b.find("ShootingSoundPaths"); it != b.end() && it->is_array()) {
    for (const json& p : *it)
      if (p.is_string()) ShootingSoundPaths.push_back(p.get<std::string>());
  }
  IsHealing = BoolOf(b, "IsHealing", IsHealing);
  CustomOnCooldownSpritePath = TextOf(b, "CustomOnCooldownSpritePath", CustomOnCooldownSpritePath);
  Recoil = IntOf(b, "Recoil", Recoil);
  RecoilDuration = FloatOf(b, "RecoilDuration", RecoilDuration);
  AdditionalCooldownEveryXShots = IntOf(b, "AdditionalCooldownEveryXShots", AdditionalCooldownEveryXShots);
  AdditionalCooldownMultiplier = FloatOf(b, "AdditionalCooldownMultiplier", AdditionalCooldownMultiplier);
  // Handed over whatever its JSON type, unlike the fields above. The leading :: is needed because
  // the member hides the type of the same name.
  if (const auto it = b.find("BurningData"); it != b.end()) BurningData = ::BurningData::FromJson(*it);
  DamageStack = IntOf(b, "DamageStack", DamageStack);
  AttackSpeedMod = FloatOf(b, "AttackSpeedMod", AttackSpeedMod);
  col = FormatOf(b, "col", col);
  col_neutral = FormatOf(b, "col_neutral", col_neutral);
  col_pos = FormatOf(b, "col_pos", col_pos);
  col_neg = FormatOf(b, "col_neg", col_neg);
  init = FormatOf(b, "init", init);
  before = FormatOf(b, "before", before);
  after = FormatOf(b, "after", after);
}

void RangedWeaponStats::ReadOwn(const json& b) {
  if (!b.is_object()) return;
  NbProjectiles = IntOf(b, "NbProjectiles", NbProjectiles);
  ProjectileSpread = FloatOf(b, "ProjectileSpread", ProjectileSpread);
  Piercing = IntOf(b, "Piercing", Piercing);
  PiercingDmgReduction = FloatOf(b, "PiercingDmgReduction", PiercingDmgReduction);
  Bounce = IntOf(b, "Bounce", Bounce);
  BounceDmgReduction = FloatOf(b, "BounceDmgReduction", BounceDmgReduction);
  ProjectileSpeed = IntOf(b, "ProjectileSpeed", ProjectileSpeed);
  InCreaseProjectileSpeedWithRange = BoolOf(b, "InCreaseProjectileSpeedWithRange", InCreaseProjectileSpeedWithRange);
  ProjectilePrefabPath = TextOf(b, "ProjectilePrefabPath", ProjectilePrefabPath);
}

void MeleeWeaponStats::ReadOwn(const json& b) {
  if (!b.is_object()) return;
  DealDmgOnReturen = BoolOf(b, "DealDmgOnReturen", DealDmgOnReturen);
  AlternateAttackType = BoolOf(b, "AlternateAttackType", AlternateAttackType);
}

// --- named properties ---

std::optional<WeaponStatProperty> WeaponStats::FindProperty(std::string_view name) {
  for (const auto& [text, property] : kProperties)
    if (text == name) return property;
  return std::nullopt;
}

bool WeaponStats::IsFloatProperty(WeaponStatProperty p) {
  switch (p) {
    case WeaponStatProperty::Accuracy:
    case WeaponStatProperty::CritChance:
    case WeaponStatProperty::CritDamage:
    case WeaponStatProperty::EffectScale:
    case WeaponStatProperty::LifeSteal:
    case WeaponStatProperty::AttackSpeedMod: return true;
    default: return false;
  }
}

float WeaponStats::GetProperty(WeaponStatProperty p) const {
  switch (p) {
    case WeaponStatProperty::CoolDown: return static_cast<float>(coolDown);
    case WeaponStatProperty::Damage: return static_cast<float>(damage);
    case WeaponStatProperty::Accuracy: return accuracy;
    case WeaponStatProperty::CritChance: return critChance;
    case WeaponStatProperty::CritDamage: return critDamage;
    case WeaponStatProperty::MinRange: return static_cast<float>(minRange);
    case WeaponStatProperty::MaxRange: return static_cast<float>(maxRange);
    case WeaponStatProperty::Knockback: return static_cast<float>(knockback);
    case WeaponStatProperty::EffectScale: return effectScale;
    case WeaponStatProperty::LifeSteal: return lifeSteal;
    case WeaponStatProperty::AttackSpeedMod: return AttackSpeedMod;
    case WeaponStatProperty::DamageStack: return static_cast<float>(DamageStack);
  }
  // Reached only with a value outside the enum, since each named property returns above.
  return 0.f;
}

void WeaponStats::AddToProperty(WeaponStatProperty p, float amount) {
  // Cut before the addition, so every call loses its own fraction: adding 1.5 twice to a damage of
  // 10 gives 12, not 13.
  const int n = engine::math::TruncToInt(amount);
  switch (p) {
    case WeaponStatProperty::CoolDown: coolDown += n; break;
    case WeaponStatProperty::Damage: damage += n; break;
    case WeaponStatProperty::Accuracy: accuracy += amount; break;
    case WeaponStatProperty::CritChance: critChance += amount; break;
    case WeaponStatProperty::CritDamage: critDamage += amount; break;
    case WeaponStatProperty::MinRange: minRange += n; break;
    case WeaponStatProperty::MaxRange: maxRange += n; break;
    case WeaponStatProperty::Knockback: knockback += n; break;
    case WeaponStatProperty::EffectScale: effectScale += amount; break;
    case WeaponStatProperty::LifeSteal: lifeSteal += amount; break;
    case WeaponStatProperty::AttackSpeedMod: AttackSpeedMod += amount; break;
    case WeaponStatProperty::DamageStack: DamageStack += n; break;
  }
}

// --- assets ---

const std::shared_ptr<engine::AudioClip>& WeaponStats::GetShootingSound() const {
  // The result is a reference, so even the null answer needs storage that outlives the call.
  static const std::shared_ptr<engine::AudioClip> kNone;
  if (ShootingSoundPaths.empty()) return kNone;
  AssetCache& cache = *assets_;
  // Sized on the first call. The cache is shared by copies, so a copy whose path list has another
  // length would reset it here and its clips would load again.
  if (cache.clips.size() != ShootingSoundPaths.size()) {
    cache.clips.assign(ShootingSoundPaths.size(), nullptr);
    cache.clipTried.assign(ShootingSoundPaths.size(), false);
  }
  // Drawn whether or not the clip is already loaded, so caching has no effect on the arena's
  // random sequence. With 3 paths the index must stay within 0 to 2, which relies on Range leaving
  // out its upper bound.
  const size_t i = static_cast<size_t>(ArenaRandom::Range(0, static_cast<int32_t>(ShootingSoundPaths.size())));
  if (!cache.clipTried[i]) {
    // Marked before the load, so a clip that fails stays null and is not tried again at later
    // shots.
    cache.clipTried[i] = true;
    cache.clips[i] = engine::AudioClip::Load(ShootingSoundPaths[i]);
  }
  return cache.clips[i];
}

const std::shared_ptr<const engine::Sprite>& WeaponStats::CustomOnCooldownSprite() const {
  static const std::shared_ptr<const engine::Sprite> kNone;
  if (CustomOnCooldownSpritePath.empty()) return kNone;
  AssetCache& cache = *assets_;
  // Null is a valid remembered answer, so a flag of its own tells "not found" from "not looked up
  // yet".
  if (!cache.spriteTried) {
    cache.spriteTried = true;
    cache.cooldownSprite = engine::SpriteLibrary::Get(CustomOnCooldownSpritePath);
  }
  return cache.cooldownSprite;
}

const engine::Prefab* RangedWeaponStats::ProjectileScene() const {
  if (ProjectilePrefabPath.empty()) return nullptr;
  AssetCache& cache = *assets_;
  // A miss is remembered too, so the template has to be registered before the first call for its
  // path. The cache holds a plain pointer and does not own the template.
  if (!cache.templateTried) {
    cache.templateTried = true;
    cache.projectileTemplate = ProjectileTemplates::Find(ProjectilePrefabPath);
  }
  return cache.projectileTemplate;
}

// --- assets of stat blocks ---

std::shared_ptr<const WeaponStats> WeaponStatsAssetOf(const json& block, WeaponStats::Kind kind) {
  struct Entry {
    json content;
    std::shared_ptr<const WeaponStats> asset;
  };
  // Keyed by the block's address, so two equal blocks in different places get separate assets. The
  // stored copy of the content reveals a block that was edited, or another block that now sits at
  // the same address.
  static std::map<std::pair<const json*, WeaponStats::Kind>, Entry> assets;
  Entry& e = assets[{&block, kind}];
  if (!e.asset || e.content != block) {
    e.content = block;
    // Holders of the former asset keep it alive through their shared pointers; only later calls
    // get the new one.
    e.asset = WeaponStats::FromJson(block, kind);
  }
  return e.asset;
}
