/*
 * Turns JSON files into the templates that arena units, NPCs, structures and shots are built from.
 * RegisterAll walks the template folders and passes each file to Read, which picks a spec struct
 * by the folder's family, fills it through a DataReader and wraps it in a prefab. For units, NPCs
 * and shots the prefab keeps the spec and runs its BuildInto for each object made; structures are
 * handed to StructureTemplates. The specs reject bad values and combinations while reading, and
 * the build steps rely on that: several casts and calls there are valid because of a check made
 * earlier.
 */
#include "combat/arena/ArenaTemplates.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "combat/arena/AssetFolderReader.h"
#include "combat/arena/Boss.h"
#include "combat/arena/ChargingAttackBehavior.h"
#include "combat/arena/EnemyProjectile.h"
#include "combat/arena/MapDescription.h"
#include "combat/arena/MonsterKinds.h"
#include "combat/arena/MovementBehaviors.h"
#include "combat/arena/NPCBase.h"
#include "combat/arena/Neutral.h"
#include "combat/arena/OnTriggerEvent.h"
#include "combat/arena/Pivot.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/ShootingAttackBehavior.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/UnitTemplates.h"
#include "combat/units/HitBox.h"
#include "combat/units/HurtBox.h"
#include "data/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/FigureFactory.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Assets.h"
#include "engine/services/JsonReader.h"

namespace {

using Build = std::function<void(engine::GameObject&)>;

// Sizes and counts beyond these are faults of the file, not templates.
constexpr float kMaxExtent = 100000.f;
constexpr int kMaxOrbitShots = 64;
constexpr size_t kMaxPhases = 16;
// UnitSpec::BuildInto reads entries 0 and 1 and no others, so raising this limit alone would
// accept entries that are not built.
constexpr size_t kMaxChargeShots = 2;

// A value read only when its key is there (and marked as known either way).
template <typename T>
void Optional(DataReader& r, const char* key, std::optional<T>& out) {
  // An absent key leaves `out` empty, which the appliers take as "keep the component's own value".
  // Marking it tells the reader that the key is a known one.
  if (!r.Has(key)) return r.Mark(key);
  T value{};
  r.Field(key, value);
  // A value of the wrong type leaves `out` empty rather than holding a default T that would look
  // as if it came from the file.
  if (!r.failed()) out = std::move(value);
}

// Reports a size outside the limits under its key. It does nothing once the reader has failed, as
// the value may then not be the file's. The finite test is needed because NaN makes each of the
// comparisons false and would pass them. With zeroAllowed false, 0 is refused while 100000 is
// still accepted.
void CheckExtent(DataReader& r, const char* key, float value, bool zeroAllowed) {
  if (r.failed()) return;
  if (!std::isfinite(value) || value < 0.f || value > kMaxExtent || (!zeroAllowed && value == 0.f))
    r.FailAt(key, zeroAllowed ? "expected a size from 0 to 100000" : "expected a size above 0, up to 100000");
}

// A layer by its run name (RunLayers); the default layer when the key is left out.
struct LayerField {
  // Index 0 is the default layer, kept when the name is missing or empty.
  int index = 0;
  void ReadFrom(DataReader& r, const char* key) {
    std::string name;
    r.Field(key, name);
    if (r.failed() || name.empty()) return;
    // An unknown name leaves a negative index here, but the reader has then failed, so no template
    // is made from it.
    index = RunLayers::IndexOf(name);
    if (index < 0) r.FailAt(key, "names no run layer (see RunLayers.h)");
  }
};

// A round area on a child object: {"Radius": r, "Layer": name}.
struct AreaSpec {
  // An owner that wants another default sets it before reading: OrbitSpec uses 16 and ShotSpec
  // uses 8.
  float Radius = 30.f;
  LayerField Layer;
  void Read(DataReader& r) {
    r.Field("Radius", Radius);
    CheckExtent(r, "Radius", Radius, false);
    Layer.ReadFrom(r, "Layer");
  }
  // Makes the child with its layer and circle and returns it, so that the caller can add the
  // component that gives the area its role: a HitBox, a HurtBox or an OnTriggerEvent.
  engine::GameObject& Make(engine::GameObject& parent, const char* name) const {
    engine::GameObject& child = engine::GameObject::Create(name, &parent.transform());
    child.SetLayer(Layer.index);
    child.AddComponent<engine::TriggerArea2D>().SetCircle(Radius);
    return child;
  }
};

// A picture: "Sprite" (a sprite path) drawn at "Size" ([w, h]) until the art exists.
struct Look {
  std::string Sprite;
  std::array<float, 2> Size{64.f, 64.f};
  // Not read from the file: the owning spec sets it in code, as shots and orbiting shots do with
  // the projectile drawing order.
  int Order = 0;  // the picture's drawing order
  // Reads its keys from the owner's own JSON object, not from a nested one, so "Sprite" and "Size"
  // stand beside "Controller". Owners set Size before this call to change the default of 64 by 64.
  void ReadFrom(DataReader& r) {
    r.Field("Sprite", Sprite);
    r.Field("Size", Size);
    CheckExtent(r, "Size", Size[0], false);
    CheckExtent(r, "Size", Size[1], false);
  }
  void AddTo(engine::GameObject& o) const {
    // Without a sprite path no renderer is added, so the object has no picture from here and
    // "Size" has no effect.
    if (Sprite.empty()) return;
    auto& picture = o.AddComponent<engine::SpriteRenderer>(engine::SpriteLibrary::Get(Sprite));
    picture.SetPlaceholderSize({Size[0], Size[1]});
    picture.SetSortingOrder(Order);
  }
};

// --- behaviours: read into a prototype that each built object gets a copy of ---

void Fields(DataReader& r, StayInRangeFromPlayerMovementBehavior& b) {
  // One overload per behaviour type, picked by Prototype through the type of its second argument.
  // It writes into a freshly made behaviour, so a key left out keeps the value that the
  // behaviour's class gives it.
  r.Field("TargetRange", b.TargetRange);
  r.Field("TargetRangeRandomization", b.TargetRangeRandomization);
}
void Fields(DataReader& r, TargetRandPosAroundPlayerMovementBehavior& b) {
  r.Field("RangeAroundPlayer", b.RangeAroundPlayer);
  r.Field("RangeRandomization", b.RangeRandomization);
  r.Field("AroundRadius", b.AroundRadius);
}
void Fields(DataReader& r, FollowRandPosAroundPlayerMovementBehavior& b) {
  r.Field("RangeAroundPlayer", b.RangeAroundPlayer);
  r.Field("AllowWithin", b.AllowWithin);
  r.Field("AroundRadius", b.AroundRadius);
}
void Fields(DataReader& r, PatrolEdgesOfMapMovementBehavior& b) {
  r.Field("EdgeDistance", b.EdgeDistance);
  r.Field("EdgeRandomization", b.EdgeRandomization);
  r.Field("DetectionRange", b.DetectionRange);
  r.Field("MaxTargetDistance", b.MaxTargetDistance);
  r.Field("PatrolFlag", b.PatrolFlag);
}
// Prototype calls Fields for whatever type it is given, so behaviours without settings need these
// empty overloads to compile.
void Fields(DataReader&, FollowPlayerMovementBehavior&) {}
void Fields(DataReader&, TargetRandPosMovementBehavior&) {}

void Fields(DataReader& r, ChargingAttackBehavior& b) {
  r.Field("CoolDown", b.CoolDown);
  r.Field("MaxCdRandomization", b.MaxCdRandomization);
  r.Field("MinRange", b.MinRange);
  r.Field("MaxRange", b.MaxRange);
  r.Field("AttackAnimSpeed", b.AttackAnimSpeed);
  r.Field("ChargeDuration", b.ChargeDuration);
  r.Field("ChargeSpeed", b.ChargeSpeed);
  // The enum is read as text. A missing or empty name means PLAYER, and so does a failed read,
  // which leaves the text empty and therefore adds no second report about the name.
  std::string target;
  r.Field("TargetType", target);
  if (target == "PLAYER" || target.empty()) b.TargetType = ChargeTargetType::PLAYER;
  else if (target == "RAND_POINT_AROUND_PLAYER") b.TargetType = ChargeTargetType::RAND_POINT_AROUND_PLAYER;
  else r.FailAt("TargetType", "expected one of PLAYER RAND_POINT_AROUND_PLAYER");
  if (!r.failed() && b.CoolDown < 0.f) r.FailAt("CoolDown", "expected 0 or more");
}
void Fields(DataReader& r, ShootingAttackBehavior& b) {
  r.Field("ProjectileSpeed", b.ProjectileSpeed);
  r.Field("CoolDown", b.CoolDown);
  r.Field("Damage", b.Damage);
  r.Field("DamageInCreaseEachWave", b.DamageInCreaseEachWave);
  r.Field("MaxCDRandomization", b.MaxCDRandomization);
  r.Field("MinRange", b.MinRange);
  r.Field("MaxRange", b.MaxRange);
  r.Field("AttackAnimSpeed", b.AttackAnimSpeed);
  r.Field("RandomDirection", b.RandomDirection);
  r.Field("NumberProjectiles", b.NumberProjectiles);
  r.Field("ProjectileSpread", b.ProjectileSpread);
  r.Field("SpawnProjectilesOnTarget", b.SpawnProjectilesOnTarget);
  r.Field("ProjectileSpawnSpread", b.ProjectileSpawnSpread);
  r.Field("ProjectileSpawnOnlyOnBorders", b.ProjectileSpawnOnlyOnBorders);
  r.Field("ConstantSpread", b.ConstantSpread);
  r.Field("AtleastOneProjectileOnTarget", b.AtleastOneProjectileOnTarget);
  r.Field("InitialCoolDown", b.InitialCoolDown);
  r.Field("ShootInUnitDirection", b.ShootInUnitDirection);
  r.Field("RotateProjectile", b.RotateProjectile);
  r.Field("DeleteProjectileOnDeath", b.DeleteProjectileOnDeath);
  // The ranges below are tested only when the reads succeeded. The two tests are chained, so one
  // fault is reported at a time: a count of 101 with a negative cooldown reports the count.
  if (r.failed()) return;
  // One volley is built at once: a count beyond a screenful is a fault, not a monster.
  if (b.NumberProjectiles < 1 || b.NumberProjectiles > 100) r.FailAt("NumberProjectiles", "expected 1 to 100");
  else if (b.CoolDown < 0.f) r.FailAt("CoolDown", "expected 0 or more");
}
void Fields(DataReader& r, SpawningAttackBehavior& b) {
  r.Field("EnemyToSpawnName", b.EnemyToSpawnName);
  r.Field("coolDown", b.coolDown);
  r.Field("maxCDRandomization", b.maxCDRandomization);
  r.Field("attackAnimSpeed", b.attackAnimSpeed);
  r.Field("nbToSpawn", b.nbToSpawn);
  r.Field("spawnAtRandomPos", b.spawnAtRandomPos);
  r.Field("spawnInRadiusAroundUnit", b.spawnInRadiusAroundUnit);
  if (r.failed()) return;
  // Only the presence of the name is checked; it is not looked up while reading.
  if (b.EnemyToSpawnName.empty()) r.FailAt("EnemyToSpawnName", "missing (the monster's Name)");
  else if (b.nbToSpawn < 1 || b.nbToSpawn > 50) r.FailAt("nbToSpawn", "expected 1 to 50");
  else if (b.coolDown < 0.f) r.FailAt("coolDown", "expected 0 or more");
}

// A behaviour described by {"Kind": ..., fields}: how to add it to an object.
using AddBehavior = std::function<Behavior&(engine::GameObject&)>;

// Reads the fields once, at load time, and returns a function that adds a copy of the result to an
// object. The prototype itself is not attached to any object.
template <typename B>
AddBehavior Prototype(DataReader& r) {
  // Shared ownership keeps the prototype alive as long as any copy of the returned function, and
  // copies of a spec share it instead of duplicating it.
  auto proto = std::make_shared<B>();
  Fields(r, *proto);
  // The component is constructed from *proto, so each object has its own settings and a change to
  // one monster's behaviour does not reach the others.
  return [proto](engine::GameObject& o) -> Behavior& { return o.AddComponent<B>(*proto); };
}

// `add` stays empty until a known kind has been read, and the owners test it to tell whether the
// file describes a movement.
struct MovementSpec {
  AddBehavior add;
  void Read(DataReader& r) {
    std::string kind;
    r.Field("Kind", kind);
    if (r.failed()) return;
    // A new kind needs a branch here, a Fields overload for its type and its name in the error
    // text below.
    if (kind == "FollowPlayer") add = Prototype<FollowPlayerMovementBehavior>(r);
    else if (kind == "StayInRangeFromPlayer") add = Prototype<StayInRangeFromPlayerMovementBehavior>(r);
    else if (kind == "TargetRandPosAroundPlayer") add = Prototype<TargetRandPosAroundPlayerMovementBehavior>(r);
    else if (kind == "TargetRandPos") add = Prototype<TargetRandPosMovementBehavior>(r);
    else if (kind == "FollowRandPosAroundPlayer") add = Prototype<FollowRandPosAroundPlayerMovementBehavior>(r);
    else if (kind == "PatrolEdgesOfMap") add = Prototype<PatrolEdgesOfMapMovementBehavior>(r);
    else
      r.FailAt("Kind",
               "expected one of FollowPlayer StayInRangeFromPlayer TargetRandPosAroundPlayer TargetRandPos "
               "FollowRandPosAroundPlayer PatrolEdgesOfMap");
  }
};

// Like MovementSpec, with an empty `add` meaning no attack; a Shooting attack also carries the
// name of its projectile.
struct AttackSpec {
  AddBehavior add;
  // Lets UnitSpec refuse charge shots of another kind, which its static_cast to
  // ShootingAttackBehavior depends on.
  bool shooting = false;
  void Read(DataReader& r) {
    std::string kind;
    r.Field("Kind", kind);
    if (r.failed()) return;
    if (kind == "Charging") {
      add = Prototype<ChargingAttackBehavior>(r);
    } else if (kind == "Shooting") {
      shooting = true;
      std::string projectile;
      r.Field("Projectile", projectile);
      auto inner = Prototype<ShootingAttackBehavior>(r);
      // The shot's template is looked up when the monster is built, so the order in which the
      // folders register does not matter.
      add = [inner, projectile](engine::GameObject& o) -> Behavior& {
        // `inner` was made by Prototype<ShootingAttackBehavior>, so the Behavior it returns has
        // exactly this type and the cast needs no test.
        auto& b = static_cast<ShootingAttackBehavior&>(inner(o));
        b.ProjectileScene = ProjectileTemplates::Find(projectile);
        return b;
      };
    } else if (kind == "Spawning") {
      add = Prototype<SpawningAttackBehavior>(r);
    } else {
      r.FailAt("Kind", "expected one of Charging Shooting Spawning");
    }
  }
};

// One stage of a boss, built by UnitSpec on a child object of its own, so that the behaviours of
// different phases do not share an object.
struct PhaseSpec {
  float HpStart = 0.5f;
  float TimerStart = 45.f;
  MovementSpec Movement;
  AttackSpec Attack;
  void Read(DataReader& r) {
    r.Field("HpStart", HpStart);
    r.Field("TimerStart", TimerStart);
    r.Field("Movement", Movement);
    r.Field("Attack", Attack);
    if (r.failed()) return;
    // Both parts are required because the build calls both functions without testing them, and
    // calling an empty std::function throws.
    if (!Movement.add) r.FailAt("Movement", "missing (every phase moves)");
    else if (!Attack.add) r.FailAt("Attack", "missing (every phase attacks)");
  }
};

// Shots that turn around the monster: {"Count", "Distance", "RotationSpeed", "Radius", "Layer",
// "Sprite", "Damage", "DamageIncreaseEachWave", "Speed", "DetroyOnHit"}.
struct OrbitSpec {
  int Count = 4;
  int Distance = 150;
  float RotationSpeed = 2.f;
  AreaSpec Hit;
  Look Picture;
  // The prototype of the shots: it takes the file's values once, and each shot on the ring is a
  // copy of it.
  EnemyProjectileRotating Shot;
  void Read(DataReader& r) {
    r.Field("Count", Count);
    r.Field("Distance", Distance);
    r.Field("RotationSpeed", RotationSpeed);
    // The defaults for orbiting shots, a radius of 16 and a picture of 32 by 32, have to be set
    // before the reads that may replace them.
    Hit.Radius = 16.f;
    r.Field("Radius", Hit.Radius);
    CheckExtent(r, "Radius", Hit.Radius, false);
    Hit.Layer.ReadFrom(r, "Layer");
    Picture.Size = {32.f, 32.f};
    Picture.Order = ProjectileTemplates::kDrawOrder;
    Picture.ReadFrom(r);
    r.Field("Damage", Shot.Damage);
    r.Field("DamageIncreaseEachWave", Shot.DamageIncreaseEachWave);
    r.Field("Speed", Shot.Speed);
    r.Field("DetroyOnHit", Shot.DetroyOnHit);
    if (r.failed()) return;
    // A count of at least 1 also keeps the division by Count in Make valid.
    if (Count < 1 || Count > kMaxOrbitShots) r.FailAt("Count", "expected 1 to 64");
    else if (Distance < 0 || Distance > static_cast<int>(kMaxExtent)) r.FailAt("Distance", "expected 0 to 100000");
    // Distance 150 gives the pair 150 and 151. An integer draw that excludes its upper bound, as
    // ArenaRandom::Range does, could give only 150 from that pair.
    Shot.MinTargetDistance = Distance;
    Shot.MaxTargetDistance = Distance + 1;
  }
  // The pivot child and its shots, spread evenly around it.
  Pivot& Make(engine::GameObject& o) const {
    // The chain is monster, Pivot, one Arm per shot, then Shot. An arm holds the fixed angle of
    // its shot, which leaves the rotation of the Pivot object free for turning the whole ring.
    engine::GameObject& holder = engine::GameObject::Create("Pivot", &o.transform());
    Pivot& pivot = holder.AddComponent<Pivot>();
    pivot.RotationSpeed = RotationSpeed;
    for (int i = 0; i < Count; ++i) {
      engine::GameObject& arm = engine::GameObject::Create("Arm", &holder.transform());
      // The angle is a full turn in radians times i / Count: with 4 shots the arms stand at 0,
      // about 1.57, 3.14 and 4.71. The last arm stops one step short of the full turn, so it does
      // not cover the first.
      arm.transform().SetLocalRotation(6.2831853f * static_cast<float>(i) / static_cast<float>(Count));
      engine::GameObject& shot = Hit.Make(arm, "Shot");
      shot.AddComponent<HitBox>();
      Picture.AddTo(shot);
      // The pivot keeps plain pointers to components on its own descendants, in the order of their
      // angles.
      pivot.Projectiles.push_back(&shot.AddComponent<EnemyProjectileRotating>(Shot));
    }
    return pivot;
  }
};

// --- controllers ---

struct ControllerFields {
  // An empty optional means that the file did not name the field and the controller keeps its own
  // value. This also lets MisplacedField tell a field that was written from one that was not, even
  // if it was written as 0 or false.
  std::optional<bool> CanBeBoosted, CanSwitchToOutLineShader;
  std::optional<int> MaxSpeedBoosts, SpeedOnBoost, NumberOfHitsBeforeDying;
  std::optional<float> HpBoost, DamageBoost, SpeedBoost, Heal, HealIncreaseEachWave, ProjChance;
  std::optional<std::string> EnemyToSpawnName;
  void Read(DataReader& r);
};

// The part of the file that a controller cannot do without, enforced in UnitSpec::Read. Parts that
// are merely permitted are tested there by name: Predator may have an Orbit and RhinoBoss may have
// ChargeShots, though both need Phases.
enum class Needs { Nothing, Aura, Orbit, ChargeShot, Phases };

struct ControllerKind {
  std::string_view name;
  // Adds the controller to an object and returns it as a Unit, so the builder can go on without
  // knowing the concrete type.
  std::function<Unit&(engine::GameObject&)> add;
  Needs needs = Needs::Nothing;
  bool boss = false;
  bool monster = true;  // a MonsterController (moves and attacks)
};

// Makes a table entry for controller type T. The boss and monster flags come from T's base classes
// at compile time, so they cannot disagree with the class hierarchy.
template <typename T>
ControllerKind Kind(std::string_view name, Needs needs = Needs::Nothing) {
  ControllerKind k;
  k.name = name;
  k.add = [](engine::GameObject& o) -> Unit& { return o.AddComponent<T>(); };
  k.needs = needs;
  k.boss = std::is_base_of_v<Boss, T>;
  k.monster = std::is_base_of_v<MonsterController, T>;
  return k;
}

// The table of controllers that a unit file may name. UnitSpec keeps pointers to its entries
// inside prefabs, so the vector has to stay unchanged once built; being a const static, it is
// built at the first call and not altered afterwards. The names are also compared as text in
// MisplacedField and UnitSpec::Read, so renaming an entry means changing those tests too.
const std::vector<ControllerKind>& UnitKinds() {
  static const std::vector<ControllerKind> kinds = {
      Kind<MonsterController>("MonsterController"),
      Kind<Pursuer>("Pursuer"),
      Kind<ENEMY::Buffer>("Buffer", Needs::Aura),
      Kind<HealerEnemy>("HealerEnemy", Needs::Aura),
      Kind<SpawnerEnemy>("SpawnerEnemy"),
      Kind<Fly>("Fly"),
      Kind<LampreyEnemy>("LampreyEnemy", Needs::ChargeShot),
      Kind<SlasherEgg>("SlasherEgg"),
      Kind<CorruptedTree>("CorruptedTree", Needs::Orbit),
      Kind<TentacleEnemy>("TentacleEnemy"),
      Kind<Boss>("Boss", Needs::Phases),
      Kind<Predator>("Predator", Needs::Phases),
      Kind<InvokeBoss>("InvokeBoss", Needs::Phases),
      Kind<MonkBoss>("MonkBoss", Needs::Phases),
      Kind<RhinoBoss>("RhinoBoss", Needs::Phases),
      Kind<Neutral>("Neutral"),
  };
  return kinds;
}

void ControllerFields::Read(DataReader& r) {
  ControllerFields& f = *this;
  Optional(r, "CanBeBoosted", f.CanBeBoosted);
  Optional(r, "CanSwitchToOutLineShader", f.CanSwitchToOutLineShader);
  Optional(r, "MaxSpeedBoosts", f.MaxSpeedBoosts);
  Optional(r, "SpeedOnBoost", f.SpeedOnBoost);
  Optional(r, "NumberOfHitsBeforeDying", f.NumberOfHitsBeforeDying);
  Optional(r, "HpBoost", f.HpBoost);
  Optional(r, "DamageBoost", f.DamageBoost);
  Optional(r, "SpeedBoost", f.SpeedBoost);
  Optional(r, "Heal", f.Heal);
  Optional(r, "HealIncreaseEachWave", f.HealIncreaseEachWave);
  Optional(r, "ProjChance", f.ProjChance);
  Optional(r, "EnemyToSpawnName", f.EnemyToSpawnName);
}

// The fields that the built controller has; a field its kind does not have is a fault.
void ApplyControllerFields(const ControllerFields& f, Unit& unit) {
  // The blocks are separate tests and not an else chain, so a controller that derives from several
  // of these types takes the fields of each. Fields left empty are skipped.
  if (auto* m = dynamic_cast<MonsterController*>(&unit)) {
    if (f.CanBeBoosted) m->CanBeBoosted = *f.CanBeBoosted;
    if (f.CanSwitchToOutLineShader) m->CanSwitchToOutLineShader = *f.CanSwitchToOutLineShader;
  }
  if (auto* p = dynamic_cast<Pursuer*>(&unit)) {
    if (f.MaxSpeedBoosts) p->MaxSpeedBoosts = *f.MaxSpeedBoosts;
    if (f.SpeedOnBoost) p->SpeedOnBoost = *f.SpeedOnBoost;
  }
  if (auto* b = dynamic_cast<ENEMY::Buffer*>(&unit)) {
    if (f.HpBoost) b->HpBoost = *f.HpBoost;
    if (f.DamageBoost) b->DamageBoost = *f.DamageBoost;
    if (f.SpeedBoost) b->SpeedBoost = *f.SpeedBoost;
  }
  if (auto* h = dynamic_cast<HealerEnemy*>(&unit)) {
    if (f.Heal) h->Heal = *f.Heal;
    if (f.HealIncreaseEachWave) h->HealIncreaseEachWave = *f.HealIncreaseEachWave;
  }
  if (auto* s = dynamic_cast<SpawnerEnemy*>(&unit)) {
    if (f.EnemyToSpawnName) s->EnemyToSpawnName = *f.EnemyToSpawnName;
  }
  if (auto* fly = dynamic_cast<Fly*>(&unit)) {
    if (f.ProjChance) fly->ProjChance = *f.ProjChance;
  }
  if (auto* n = dynamic_cast<Neutral*>(&unit)) {
    if (f.NumberOfHitsBeforeDying) n->NumberOfHitsBeforeDying = *f.NumberOfHitsBeforeDying;
  }
}

// Which of the fields a kind may carry (so a misplaced field is reported, not ignored).
const char* MisplacedField(std::string_view kind, const ControllerFields& f) {
  // Returns the name to put in the error, or null when all fields fit. The test goes by the
  // controller's name and not by its class, so each field belongs to exactly the kinds named here:
  // ProjChance on a Pursuer yields "ProjChance is not a field of Pursuer".
  const bool monster = kind != "Neutral";
  if (!monster && (f.CanBeBoosted || f.CanSwitchToOutLineShader)) return "CanBeBoosted";
  if (kind != "Pursuer" && (f.MaxSpeedBoosts || f.SpeedOnBoost)) return f.MaxSpeedBoosts ? "MaxSpeedBoosts" : "SpeedOnBoost";
  if (kind != "Buffer" && (f.HpBoost || f.DamageBoost || f.SpeedBoost)) return "HpBoost";
  if (kind != "HealerEnemy" && (f.Heal || f.HealIncreaseEachWave)) return "Heal";
  if (kind != "SpawnerEnemy" && f.EnemyToSpawnName) return "EnemyToSpawnName";
  if (kind != "Fly" && f.ProjChance) return "ProjChance";
  if (kind != "Neutral" && f.NumberOfHitsBeforeDying) return "NumberOfHitsBeforeDying";
  return nullptr;
}

// The description of a monster, boss or tree. Read accepts only combinations that BuildInto can
// build, so a new rule in one usually needs its counterpart in the other.
struct UnitSpec {
  // Points into the static table of UnitKinds and is not owned. It is set in any spec that passed
  // Read, which is why BuildInto uses it without a test.
  const ControllerKind* kind = nullptr;
  std::string Figure;
  Look Picture;
  ControllerFields fields;
  AreaSpec Body, Hurt, Aura;
  // An AreaSpec has usable defaults, so its values cannot show whether the file had the key; these
  // flags record that.
  bool hasBody = false, hasHurt = false, hasAura = false;
  MovementSpec Movement;
  AttackSpec Attack;
  std::vector<AttackSpec> ChargeShots;
  OrbitSpec Orbit;
  bool hasOrbit = false;
  std::vector<PhaseSpec> Phases;

  void Read(DataReader& r) {
    std::string controller;
    r.Field("Controller", controller);
    if (r.failed()) return;
    // The controller is resolved first because the checks further down depend on its kind.
    for (const ControllerKind& k : UnitKinds())
      if (k.name == controller) kind = &k;
    if (!kind) {
      // The list is made from the table, so a new kind appears in the message without further
      // change.
      std::string expected = "expected one of";
      for (const ControllerKind& k : UnitKinds()) (expected += ' ') += k.name;
      return r.FailAt("Controller", controller.empty() ? "missing" : expected);
    }
    r.Field("Figure", Figure);
    Picture.ReadFrom(r);
    r.Field("Fields", fields);
    hasBody = r.Has("Body");
    hasHurt = r.Has("Hurt");
    hasAura = r.Has("Aura");
    hasOrbit = r.Has("Orbit");
    r.Field("Body", Body);
    r.Field("Hurt", Hurt);
    r.Field("Aura", Aura);
    r.Field("Movement", Movement);
    r.Field("Attack", Attack);
    r.Field("ChargeShots", ChargeShots);
    r.Field("Orbit", Orbit);
    r.Field("Phases", Phases);
    // The rules below compare parts with each other, so they run only when every part has been
    // read without fault.
    if (r.failed()) return;
    if (const char* wrong = MisplacedField(kind->name, fields)) {
      return r.FailAt("Fields", std::string(wrong) + " is not a field of " + std::string(kind->name));
    }
    if (!hasHurt) return r.FailAt("Hurt", "missing (a unit that cannot be hit never dies)");
    // Only Neutral is not a monster. The conditional in the report names the first offending key
    // in the order Movement, Attack, Body.
    if (!kind->monster && (Movement.add || Attack.add || hasBody)) {
      return r.FailAt(Movement.add ? "Movement" : Attack.add ? "Attack" : "Body", "a tree neither moves nor attacks");
    }
    if (kind->needs == Needs::Aura && !hasAura) return r.FailAt("Aura", "missing (this controller works through its aura)");
    if (kind->needs != Needs::Aura && hasAura) return r.FailAt("Aura", "only Buffer and HealerEnemy have an aura");
    // Predator is tested by name because its required part is Phases; for it the orbit is
    // optional, while CorruptedTree must have one.
    const bool orbitAllowed = kind->needs == Needs::Orbit || kind->name == "Predator";
    if (hasOrbit && !orbitAllowed) return r.FailAt("Orbit", "only CorruptedTree and Predator turn shots around them");
    if (kind->needs == Needs::Orbit && !hasOrbit) return r.FailAt("Orbit", "missing");
    const bool chargeShots = kind->needs == Needs::ChargeShot || kind->name == "RhinoBoss";
    if (!ChargeShots.empty() && !chargeShots) return r.FailAt("ChargeShots", "only LampreyEnemy and RhinoBoss shoot while charging");
    if (ChargeShots.size() > kMaxChargeShots) return r.FailAt("ChargeShots", "expected at most 2");
    // BuildInto casts these entries to ShootingAttackBehavior without a test, so an entry of
    // another kind must not get past this loop.
    for (const AttackSpec& shot : ChargeShots)
      if (!shot.shooting) return r.FailAt("ChargeShots", "every entry is a Shooting attack");
    if (kind->needs == Needs::ChargeShot && ChargeShots.empty()) return r.FailAt("ChargeShots", "missing");
    if (!Phases.empty() && !kind->boss) return r.FailAt("Phases", "only bosses have phases");
    if (Phases.size() > kMaxPhases) return r.FailAt("Phases", "expected at most 16");
    if (kind->needs == Needs::Phases && Phases.empty()) return r.FailAt("Phases", "missing (a boss has one or more)");
  }

  // A monster whose contact and hurt areas are the same circle on the two roles' layers gets one
  // area (the physics then keeps and moves one entry per monster instead of two).
  bool SharesBodyArea() const {
    // The radii have to be equal exactly. A Body of 30 on Enemy_Hit with a Hurt of 30 on Enemy
    // shares one area; with a Hurt of 31, or with either area on another layer, two areas are
    // built.
    return kind->monster && hasBody && Body.Radius == Hurt.Radius && Body.Layer.index == RunLayers::IndexOf("Enemy_Hit") &&
           Hurt.Layer.index == RunLayers::IndexOf("Enemy");
  }

  // Runs once for each object made from the template and leaves the spec unchanged. The controller
  // is added early because the later steps hand it pointers to the children and behaviours they
  // create.
  void BuildInto(engine::GameObject& o) const {
    if (kind->monster) o.AddComponent<engine::Body2D>().SetType(engine::BodyType::Kinematic);
    // This child is created even when the unit has no figure, because the controller is given a
    // pointer to it. Whether the figure's data exists is asked for each object, so data loaded
    // after the template was read still counts.
    engine::GameObject& bones = engine::GameObject::Create("Bones", &o.transform());
    // The picture stands in for a figure that has not been drawn yet.
    if (Figure.empty() || !engine::FigureFactory::GetData(Figure)) Picture.AddTo(bones);
    Unit& unit = kind->add(o);
    // The figure's name is passed on even when its data is absent and the picture is used.
    unit.DataName = Figure;
    unit.BoneContainer = &bones;
    ApplyControllerFields(fields, unit);
    if (SharesBodyArea()) {
      // One area for both roles: the hurt area is the body hit area, on the layer of both.
      AreaSpec shared = Body;
      // The layer is changed on a copy, since the spec is const and serves later objects too. Both
      // boxes then sit on one child and use its single circle.
      shared.Layer.index = RunLayers::IndexOf("Enemy_Body");
      engine::GameObject& area = shared.Make(o, "Body");
      area.AddComponent<HitBox>();
      area.AddComponent<HurtBox>();
    } else {
      // The contact area is optional, while the hurt area is built without a test because Read
      // refuses a file that lacks it.
      if (hasBody) Body.Make(o, "Body").AddComponent<HitBox>();
      Hurt.Make(o, "Hurt").AddComponent<HurtBox>();
    }
    if (hasAura) Aura.Make(o, "Aura").AddComponent<OnTriggerEvent>();
    // These behaviours go on the monster's root object, unlike those of charge shots and phases,
    // which go on children.
    if (Movement.add) Movement.add(o);
    if (Attack.add) Attack.add(o);
    if (!ChargeShots.empty()) {
      engine::GameObject& holder = engine::GameObject::Create("ChargeShots", &o.transform());
      // The cast relies on Read having accepted only Shooting entries, and the index on the list
      // not being empty.
      auto* first = static_cast<ShootingAttackBehavior*>(&ChargeShots[0].add(holder));
      if (auto* lamprey = dynamic_cast<LampreyEnemy*>(&unit)) lamprey->CharginShootProjectilesBehavior = first;
      if (auto* rhino = dynamic_cast<RhinoBoss*>(&unit)) {
        rhino->CharginShootProjectilesBehavior = first;
        // With one entry both fields point to the same behaviour; with two, the second field gets
        // its own, added to the same holder.
        rhino->CharginShootProjectilesBehavior_2 = ChargeShots.size() > 1 ? static_cast<AttackBehavior*>(&ChargeShots[1].add(holder)) : first;
      }
    }
    for (const PhaseSpec& p : Phases) {
      engine::GameObject& child = engine::GameObject::Create("Phase", &o.transform());
      BossState& state = child.AddComponent<BossState>();
      state.HpStart = p.HpStart;
      state.TimerStart = p.TimerStart;
      // The casts hold because MovementSpec makes only movement behaviours and AttackSpec only
      // attack behaviours. Both functions are set, as PhaseSpec::Read refuses a phase that lacks
      // either.
      state.MovementBehavior = static_cast<MovementBehavior*>(&p.Movement.add(child));
      state.AttackBehavior = static_cast<AttackBehavior*>(&p.Attack.add(child));
    }
    if (hasOrbit) {
      // The ring is built for any unit with an orbit, and Read limits those to the two types
      // tested below, so the controller receives its pivot.
      Pivot& pivot = Orbit.Make(o);
      if (auto* predator = dynamic_cast<Predator*>(&unit)) predator->Pivot = &pivot;
      if (auto* tree = dynamic_cast<CorruptedTree*>(&unit)) tree->Pivot = &pivot;
    }
  }
};


struct NpcSpec {
  ::NPCType type = ::NPCType::None;
  float Radius = 120.f;
  LayerField Layer;
  int SkinID = 0;
  void Read(DataReader& r) {
    std::string controller;
    r.Field("Controller", controller);
    // An unknown name stops the reading here. If the name itself could not be read, that fault is
    // already recorded and no second one is added.
    if (controller == "ShopNPC") type = ::NPCType::ShopNPC;
    else if (controller == "LevelNPC") type = ::NPCType::LevelNPC;
    else if (!r.failed()) return r.FailAt("Controller", "expected one of ShopNPC LevelNPC");
    r.Field("Radius", Radius);
    CheckExtent(r, "Radius", Radius, false);
    Layer.ReadFrom(r, "Layer");
    r.Field("SkinID", SkinID);
  }
  void BuildInto(engine::GameObject& o) const {
    NPCBase::BuildDefault(o, type, Radius);
    // Set after BuildDefault, so the file's layer is the one the root object ends with, or layer 0
    // when the file names none.
    o.SetLayer(Layer.index);
    if (auto* npc = o.GetComponent<NPCBase>()) npc->SkinID = SkinID;
  }
};

// Only describes the structure and has no build step of its own: ArenaTemplates::Read passes its
// parts to StructureTemplates::Make.
struct StructureSpec {
  StructureTemplates::Kind kind = StructureTemplates::Kind::Turret;
  Look Picture;
  LayerField Layer;
  void Read(DataReader& r) {
    std::string controller;
    r.Field("Controller", controller);
    if (r.failed()) return;
    const auto found = StructureTemplates::KindNamed(controller);
    if (!found) return r.FailAt("Controller", "expected one of Turret FlameTurret Garden WanderingBot LandMine");
    kind = *found;
    // Structures default to 48 by 48; this has to come before ReadFrom, which would otherwise have
    // its value overwritten.
    Picture.Size = {48.f, 48.f};
    Picture.ReadFrom(r);
    Layer.ReadFrom(r, "Layer");
  }
};

// The description of a projectile. The optional settings stay empty when the file leaves them out,
// so that the projectile class keeps its own values.
struct ShotSpec {
  enum class Kind { Player, Delayed, Taser, DelayedTaser, Enemy } kind = Kind::Player;
  Look Picture;
  AreaSpec Hit, Slow;
  bool hasSlow = false;
  std::optional<bool> DestroyOnLeavingScreen, EnablePhysicsProcess;
  std::optional<int> RotationSpeed;
  std::optional<float> HitDelay;

  void Read(DataReader& r) {
    std::string controller;
    r.Field("Controller", controller);
    if (r.failed()) return;
    if (controller == "PlayerProjectile") kind = Kind::Player;
    else if (controller == "DelayedPlayerProjectile") kind = Kind::Delayed;
    else if (controller == "TaserProjectile") kind = Kind::Taser;
    else if (controller == "DelayedTaserProjectile") kind = Kind::DelayedTaser;
    else if (controller == "EnemyProjectile") kind = Kind::Enemy;
    else
      return r.FailAt("Controller",
                      "expected one of PlayerProjectile DelayedPlayerProjectile TaserProjectile "
                      "DelayedTaserProjectile EnemyProjectile");
    Picture.Size = {16.f, 16.f};
    Picture.Order = ProjectileTemplates::kDrawOrder;
    Picture.ReadFrom(r);
    // Set before the read, so a file without a hit radius gets 8 instead of the 30 of AreaSpec.
    // The slowing area keeps the 30.
    Hit.Radius = 8.f;
    r.Field("Hit", Hit);
    hasSlow = r.Has("Slow");
    r.Field("Slow", Slow);
    Optional(r, "DestroyOnLeavingScreen", DestroyOnLeavingScreen);
    Optional(r, "EnablePhysicsProcess", EnablePhysicsProcess);
    Optional(r, "RotationSpeed", RotationSpeed);
    Optional(r, "HitDelay", HitDelay);
    if (r.failed()) return;
    const bool taser = kind == Kind::Taser || kind == Kind::DelayedTaser;
    const bool delayed = kind == Kind::Delayed || kind == Kind::DelayedTaser;
    // One comparison catches both faults: a taser without a slowing area, and a slowing area on a
    // shot that is no taser. BuildInto can then give every taser a SlowHitBox that is not null.
    if (hasSlow != taser) return r.FailAt("Slow", taser ? "missing (a taser's slowing area)" : "only tasers slow");
    if (HitDelay && !delayed) return r.FailAt("HitDelay", "only delayed shots wait");
    // BuildInto applies these two settings through its PlayerProjectile pointer, which stays null
    // for an enemy shot, so they would be dropped silently if they were accepted here.
    if (kind == Kind::Enemy && (EnablePhysicsProcess || RotationSpeed))
      return r.FailAt(EnablePhysicsProcess ? "EnablePhysicsProcess" : "RotationSpeed", "not a field of EnemyProjectile");
  }

  void BuildInto(engine::GameObject& o) const {
    // The root's own area is the hit area (the pool moves the root); a taser's slowing area is a
    // second hit area on a child.
    o.SetLayer(Hit.Layer.index);
    o.AddComponent<engine::TriggerArea2D>().SetCircle(Hit.Radius);
    o.AddComponent<HitBox>();
    Picture.AddTo(o);
    HitBox* slow = nullptr;
    if (hasSlow) slow = &Slow.Make(o, "Slow").AddComponent<HitBox>();
    // Two views of one component: `projectile` is set by every case and takes the common setting,
    // while `player` stays null for an EnemyProjectile and guards the settings that belong to
    // PlayerProjectile.
    Projectile* projectile = nullptr;
    PlayerProjectile* player = nullptr;
    switch (kind) {
      case Kind::Player: projectile = player = &o.AddComponent<PlayerProjectile>(); break;
      case Kind::Delayed: {
        auto& d = o.AddComponent<DelayedPlayerProjectile>();
        if (HitDelay) d.HitDelay = *HitDelay;
        projectile = player = &d;
        break;
      }
      case Kind::Taser: {
        auto& t = o.AddComponent<TaserProjectile>();
        t.SlowHitBox = slow;
        projectile = player = &t;
        break;
      }
      case Kind::DelayedTaser: {
        auto& t = o.AddComponent<DelayedTaserProjectile>();
        t.SlowHitBox = slow;
        if (HitDelay) t.HitDelay = *HitDelay;
        projectile = player = &t;
        break;
      }
      case Kind::Enemy: projectile = &o.AddComponent<EnemyProjectile>(); break;
    }
    // The pointer needs no test because the switch covers every value of Kind.
    if (DestroyOnLeavingScreen) projectile->SetDestroyOnLeavingScreen(*DestroyOnLeavingScreen);
    if (player && EnablePhysicsProcess) player->EnablePhysicsProcess = *EnablePhysicsProcess;
    if (player && RotationSpeed) player->RotationSpeed = *RotationSpeed;
  }
};

// Reads the whole file as one spec; `make` turns it into the template.
template <typename Spec, typename Make>
engine::Result<std::shared_ptr<const engine::Prefab>> ReadAs(const std::string& file, const nlohmann::json& doc,
                                                             std::vector<std::string>* warnings, Make make) {
  using R = engine::Result<std::shared_ptr<const engine::Prefab>>;
  DataReader r(file, doc);
  Spec spec;
  spec.Read(r);
  // Unknown keys are checked only after a clean read. A spec that stops at a fault has not yet
  // asked for its later keys, so valid ones could be reported as unknown.
  if (!r.failed()) r.CheckUnknownKeys();
  // Warnings are passed on even when the file is refused; a null list means that the caller does
  // not want them.
  if (warnings) warnings->insert(warnings->end(), r.warnings().begin(), r.warnings().end());
  if (r.failed()) return R::Fail(r.error());
  // `make` runs only for a spec that passed its checks, and it takes the spec over by move.
  return R::Ok(make(std::move(spec)));
}

}  // namespace

engine::Result<std::shared_ptr<const engine::Prefab>> ArenaTemplates::Read(const std::string& file,
                                                                           std::string_view text, Family family,
                                                                           std::string name,
                                                                           std::vector<std::string>* warnings) {
  using R = engine::Result<std::shared_ptr<const engine::Prefab>>;
  engine::Result<nlohmann::json> doc = engine::json_detail::Parse(text);
  if (!doc) return R::Fail(file + ": " + doc.error());
  // The specs look keys up by name, so an array or a bare value at the top level is refused before
  // a reader is made.
  if (!doc->is_object()) return R::Fail(file + ": expected a JSON object, found " + std::string(doc->type_name()));
  // An exception thrown while reading a spec or making its template becomes an error of this one
  // file, which lets the caller go on with the next.
  try {
    switch (family) {
      case Family::Unit:
        return ReadAs<UnitSpec>(file, doc.value(), warnings, [&name](UnitSpec spec) {
          // std::function copies what its lambda captures. Sharing the unit spec, the largest of
          // the four, means that copies of the build function refer to one spec. Moving from
          // `name`, captured by reference, is valid because this lambda is called at most once,
          // before Read returns.
          auto shared = std::make_shared<const UnitSpec>(std::move(spec));
          return std::make_shared<const engine::Prefab>(std::move(name),
                                                        [shared](engine::GameObject& o) { shared->BuildInto(o); });
        });
      case Family::Npc:
        return ReadAs<NpcSpec>(file, doc.value(), warnings, [&name](NpcSpec spec) {
          return std::make_shared<const engine::Prefab>(std::move(name), [spec](engine::GameObject& o) { spec.BuildInto(o); });
        });
      case Family::Structure:
        // StructureTemplates builds the prefab, so only the picture's path and size and the layer
        // index leave the spec.
        return ReadAs<StructureSpec>(file, doc.value(), warnings, [&name](StructureSpec spec) {
          return StructureTemplates::Make(spec.kind, std::move(name), spec.Picture.Sprite,
                                          {spec.Picture.Size[0], spec.Picture.Size[1]}, spec.Layer.index);
        });
      case Family::Shot:
        return ReadAs<ShotSpec>(file, doc.value(), warnings, [&name](ShotSpec spec) {
          return std::make_shared<const engine::Prefab>(std::move(name), [spec](engine::GameObject& o) { spec.BuildInto(o); });
        });
    }
  } catch (const std::exception& e) {
    return R::Fail(file + ": " + e.what());
  }
  // Reached only when `family` holds a value outside the four cases.
  return R::Fail(file + ": unknown template family");
}

ArenaTemplates::Report ArenaTemplates::RegisterAll(std::string_view root) {
  Report report;
  RunLayers::Install();
  // Runs before the folder loop, so templates from files are registered after the built-in
  // structures.
  StructureTemplates::RegisterDefaults();
  for (const Folder& f : kFolders) {
    ReadAssetFolder(
        std::string(root) + "/" + std::string(f.folder), report.errors, report.warnings,
        [&f](const std::string& file, const std::string& text, const std::string& stem, std::vector<std::string>* warnings) {
          // The file's stem becomes the prefab's name, and below it also ends the path under which
          // the template is registered.
          return Read(file, text, f.family, stem, warnings);
        },
        [&f, &report](const std::string& stem, auto prefab) {
          const std::string path = std::string(f.prefix) + "/" + stem;
          // Shots go to their own registry, the one in which AttackSpec looks a projectile up; the
          // other three families share UnitTemplates. The prefab is moved away here, while the
          // path is still needed for the report.
          if (f.family == Family::Shot) ProjectileTemplates::Register(path, std::move(prefab));
          else UnitTemplates::Register(path, std::move(prefab));
          report.registered.push_back(path);
        });
  }
  const MapDescriptions::Report maps = MapDescriptions::LoadAll();
  // Added before the log line, so its "left out" number counts the errors of maps as well as those
  // of templates.
  report.errors.insert(report.errors.end(), maps.errors.begin(), maps.errors.end());
  report.warnings.insert(report.warnings.end(), maps.warnings.begin(), maps.warnings.end());
  engine::log::Info("arena templates: {} registered, {} left out; {} maps", report.registered.size(),
                    report.errors.size(), maps.loaded.size());
  return report;
}
