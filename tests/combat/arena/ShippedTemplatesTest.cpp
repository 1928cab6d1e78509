// The templates, maps and monsters shipped with the game, set up as the run scene does it
// (ArenaTemplates::RegisterAll over the real assets): every file reads cleanly, every template
// path the database names is registered, one of every monster, boss, tree, NPC and structure is
// spawned in a headless arena and lives, dies and goes back to its pool, and the lists that run
// saves store positions of keep their order.
#include <functional>
#include <typeinfo>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/arena/ArenaTemplates.h"
#include "combat/arena/Boss.h"
#include "combat/arena/MapDescription.h"
#include "combat/arena/MonsterKinds.h"
#include "combat/arena/NPCBase.h"
#include "combat/arena/Neutral.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/RunLayers.h"
#include "combat/arena/SpawningAttackBehavior.h"
#include "combat/arena/Structure.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/TurretEffect.h"
#include "data/CharacterCard.h"
#include "data/EquipCard.h"
#include "data/GameData.h"
#include "data/ItemService.h"
#include "data/LevelUpCard.h"
#include "data/MonsterSettings.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/services/Assets.h"
#include "tests/combat/arena/MonsterFixture.h"
#include "tests/combat/arena/StructureTestSupport.h"

namespace monsters {
namespace {

// The arena class of a unit, by the name the template files give it.
std::string ClassName(const Unit& unit) {
  // Rows are matched on the exact dynamic type, so their order does not matter and an object of a
  // derived class is not taken for its base.
  const std::pair<const std::type_info&, const char*> kClasses[] = {
      {typeid(MonsterController), "MonsterController"}, {typeid(Pursuer), "Pursuer"},
      {typeid(ENEMY::Buffer), "Buffer"},                {typeid(HealerEnemy), "HealerEnemy"},
      {typeid(SpawnerEnemy), "SpawnerEnemy"},           {typeid(Fly), "Fly"},
      {typeid(LampreyEnemy), "LampreyEnemy"},           {typeid(SlasherEgg), "SlasherEgg"},
      {typeid(CorruptedTree), "CorruptedTree"},         {typeid(TentacleEnemy), "TentacleEnemy"},
      {typeid(Predator), "Predator"},                   {typeid(InvokeBoss), "InvokeBoss"},
      {typeid(MonkBoss), "MonkBoss"},                   {typeid(RhinoBoss), "RhinoBoss"},
      {typeid(Neutral), "Neutral"},
  };
  for (const auto& [type, name] : kClasses)
    if (typeid(unit) == type) return name;
  // A class without a row gets the implementation's own type name, which keeps it apart from the
  // listed ones.
  return typeid(unit).name();
}

// Each test gets its own load of the real data on top of the headless arena of MonsterTest. The
// report of the template registration is kept rather than checked during set-up, so that one test
// can show its errors while the others still run.
class ShippedTemplatesTest : public MonsterTest {
 protected:
  // The asset root has to be set before RegisterAll and LoadFromPath, which both read through it.
  // A fatal failure here makes the test framework skip the test body, so the tests use `shipped`
  // without a null check.
  void SetUp() override {
    MonsterTest::SetUp();
    engine::Assets::SetRoot(GAME_ASSETS_DIR);
    report = ArenaTemplates::RegisterAll();
    auto loaded = GameData::LoadFromPath("Singletons/GameData");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    shipped = std::make_unique<GameData>(std::move(loaded).value());
  }
  // Undoes what SetUp registered outside the fixture, so that the next test does not find these
  // projectiles and maps. `shipped` is a member and is destroyed only after this returns, so the
  // monsters' settings still exist while the base tears the arena down.
  void TearDown() override {
    ProjectileTemplates::Clear();
    MapDescriptions::Clear();
    engine::Assets::SetRoot("");
    MonsterTest::TearDown();
  }

  // Every "PrefabPath" and "ProjectilePrefabPath" text in a card's effects and stat blocks.
  static void CollectPaths(const nlohmann::json& j, std::vector<std::string>& units, std::vector<std::string>& shots) {
    // Walks the whole tree and appends, so several calls can fill the same two lists. A key counts
    // only when its value is text; everything else is descended into, and a plain number or text
    // ends the walk. For example {"PrefabPath": "A", "Sub": [{"ProjectilePrefabPath": "B"}]} adds
    // A to the units and B to the shots.
    if (j.is_object()) {
      for (const auto& [key, value] : j.items()) {
        if (value.is_string() && key == "PrefabPath") units.push_back(value.get<std::string>());
        else if (value.is_string() && key == "ProjectilePrefabPath") shots.push_back(value.get<std::string>());
        else CollectPaths(value, units, shots);
      }
    } else if (j.is_array()) {
      for (const auto& value : j) CollectPaths(value, units, shots);
    }
  }
  // Effects nest: the paths of an effect's own fields come first, then those of its inner effects,
  // until an effect has none.
  static void CollectPaths(const std::vector<EffectDef>& effects, std::vector<std::string>& units, std::vector<std::string>& shots) {
    for (const EffectDef& e : effects) {
      CollectPaths(e.Fields, units, shots);
      CollectPaths(e.Effects, units, shots);
    }
  }
  template <typename Card>
  static void CollectCards(const std::vector<Card*>& cards, std::vector<std::string>& units, std::vector<std::string>& shots) {
    for (const Card* c : cards) {
      CollectPaths(c->Effects, units, shots);
      // Decided at compile time for each card type, so card types without a Stats member can go
      // through the same template.
      if constexpr (requires(const Card* x) { x->Stats; }) CollectPaths(c->Stats, units, shots);
    }
  }

  // The kind a monster is requested as, since its settings are not asked for one here. The neutral
  // folder alone is not enough: an entry there with a name other than "Tree" is spawned as an
  // ENEMY, and so is one whose path has no template.
  static UnitType KindOf(const MonsterSettings& m) {
    const engine::Prefab* prefab = UnitTemplates::Find(m.Settings.PrefabPath);
    if (!prefab) return UnitType::ENEMY;
    if (m.Settings.PrefabPath.starts_with("Prefabs/Bosses/")) return UnitType::BOSS;
    if (m.Settings.PrefabPath.starts_with("Prefabs/Neutral/") && m.Name == "Tree") return UnitType::NEUTRAL;
    return UnitType::ENEMY;
  }

  // The first monster of that name, or null when the database has none; the spawn checks below
  // rely on the null.
  const MonsterSettings* Named(const std::string& name) const {
    for (const MonsterSettings* m : shipped->AllMonsters)
      if (m->Name == name) return m;
    return nullptr;
  }

  ArenaTemplates::Report report;
  std::unique_ptr<GameData> shipped;
};

TEST_F(ShippedTemplatesTest, EveryFileReadsAndEveryNamedPathHasATemplate) {
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(report.errors.empty()) << report.errors.front();
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  EXPECT_TRUE(shipped->loadReport().errors.empty()) << shipped->loadReport().errors.front();

  std::vector<std::string> units, shots;
  // Monsters carry their path in their settings, while the cards hide theirs at any depth of their
  // effects, hence the recursive collection for the five card lists.
  for (const MonsterSettings* m : shipped->AllMonsters) units.push_back(m->Settings.PrefabPath);
  CollectCards(shipped->AllCharacter, units, shots);
  CollectCards(shipped->AllWeapon, units, shots);
  CollectCards(shipped->AllEquips, units, shots);
  CollectCards(shipped->AllProp, units, shots);
  CollectCards(shipped->AllLevelUpCards, units, shots);
  // The structures and player shots other content names by these fixed paths.
  for (const char* name : {"Turret", "FlameTurret", "Garden", "LandMine", "WanderingBot"})
    units.push_back(std::string("Prefabs/Structures/") + name);
  for (const char* name : {"Bullet", "Arrow", "Fireball", "Laser", "Rocket", "Shuriken", "Bolt", "Orb", "Needle",
                           "Icicle", "Spark", "Boomerang", "Pellet", "Acid", "Star"})
    shots.push_back(std::string("Prefabs/Projectiles/") + name);
  // Both NPCs of the run.
  units.push_back("Prefabs/NPC/ShopNPC");
  units.push_back("Prefabs/NPC/LevelNPC");
  ASSERT_FALSE(units.empty());
  // These are expectations, not assertions, so one run names every missing path. A path collected
  // twice is simply looked up twice.
  for (const std::string& path : units) EXPECT_NE(UnitTemplates::Find(path), nullptr) << path;
  for (const std::string& path : shots) EXPECT_NE(ProjectileTemplates::Find(path), nullptr) << path;
}

// Takes the monsters one after another through the same arena: spawn, checks by class, half a
// second of life, death. Each one is finished before the next is spawned, and the classes met on
// the way are compared with the expected list at the end.
TEST_F(ShippedTemplatesTest, OneOfEveryMonsterBossAndTreeSpawnsLivesAndDies) {
  std::set<std::string> classes;
  for (const MonsterSettings* m : shipped->AllMonsters) {
    SCOPED_TRACE(m->Name);
    const UnitType kind = KindOf(*m);
    Unit* unit = Spawn<Unit>(kind, m->Settings, {100.f, 100.f});
    // Fatal, because the lines below read through the pointer; the trace above names the monster
    // that failed.
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->IsDead);
    EXPECT_GT(unit->CurrentStats.health, 0);
    // A set, so many monsters of one class still count as 1 in the check at the end.
    classes.insert(ClassName(*unit));
    // This cast and the one to MonsterController are independent: a unit that is both goes through
    // both blocks. A boss needs at least one phase, and each phase needs something to move it and
    // something to attack with.
    if (auto* boss = dynamic_cast<Boss*>(unit)) {
      EXPECT_TRUE(kind == UnitType::BOSS);
      EXPECT_FALSE(boss->Phases.empty());
      for (const BossState* phase : boss->Phases) {
        EXPECT_NE(phase->MovementBehavior, nullptr);
        EXPECT_NE(phase->AttackBehavior, nullptr);
      }
    }
    if (auto* monster = dynamic_cast<MonsterController*>(unit)) {
      EXPECT_NE(monster->BodyHitBox, nullptr) << "a monster hurts by contact";
      // A spawning attack names a monster of the database.
      std::vector<SpawningAttackBehavior*> spawning;
      monster->gameObject().GetComponentsInChildren(spawning, true);
      for (const SpawningAttackBehavior* s : spawning)
        EXPECT_NE(Named(s->EnemyToSpawnName), nullptr) << s->EnemyToSpawnName;
      // A SpawnerEnemy has a monster name of its own, apart from those of its attack behaviours,
      // so it is looked up separately. The local `spawner` hides the fixture's entity spawner
      // inside this block only; the frame loop below uses the fixture's again.
      if (auto* spawner = dynamic_cast<SpawnerEnemy*>(unit)) {
        EXPECT_NE(Named(spawner->EnemyToSpawnName), nullptr) << spawner->EnemyToSpawnName;
      }
    }
    EXPECT_NE(unit->UnitHurtBox, nullptr) << "a unit that cannot be hit never dies";
    // A few frames of the arena with it, then its death and its return to the pool.
    for (int frame = 0; frame < 30; ++frame) {
      // 30 frames of 1/60 s make half a second. In each one the clock moves first, then the
      // entities update, then physics takes its step.
      Advance(1.f / 60.f);
      spawner->UpdateEntities();
      engine::PhysicsSystem2D::FixedStep(1.f / 60.f);
    }
    // Dying has two stages: IsDead is set as soon as Die returns, and FinishDeaths carries the
    // rest through before the next monster arrives.
    unit->Die(nullptr, {}, false);
    EXPECT_TRUE(unit->IsDead);
    FinishDeaths();
  }
  // Every class of monster the arena has is shipped.
  for (const char* name : {"MonsterController", "Pursuer", "Buffer", "HealerEnemy", "SpawnerEnemy", "Fly", "LampreyEnemy",
                           "SlasherEgg", "CorruptedTree", "TentacleEnemy", "Predator", "InvokeBoss", "MonkBoss", "RhinoBoss",
                           "Neutral"})
    EXPECT_EQ(classes.count(name), 1u) << name;
}

// Structures go through the spawner with a request, like a placement in the run. The NPCs are only
// instantiated from their template and checked for an NPCBase component.
TEST_F(ShippedTemplatesTest, EveryStructureAndNpcIsBuilt) {
  for (const std::string_view path : {StructureTemplates::kTurret, StructureTemplates::kFlameTurret, StructureTemplates::kGarden,
                                      StructureTemplates::kLandMine, StructureTemplates::kWanderingBot}) {
    SCOPED_TRACE(path);
    EffectDef def = arena_test::StructureDef(path, {{"coolDown", 60}, {"damage", 5}, {"maxRange", 400}});
    // The structure keeps a pointer to its effect, and this one is local to the loop pass, so the
    // structure's frames and its death have to happen before the pass ends.
    TurretEffect effect(def);
    SpawnRequest request;
    request.Set(UnitType::STRUCTURE, {0, 0}, static_cast<const StructureEffect*>(&effect));
    auto* structure = dynamic_cast<Structure*>(spawner->SpawnEntity(request));
    ASSERT_NE(structure, nullptr);
    // Owner is compared by address: it must be the very template registered under the path, not an
    // equal one.
    EXPECT_EQ(structure->Owner, UnitTemplates::Find(path)) << "the shipped file replaced the built-in template";
    EXPECT_EQ(structure->gameObject().layer(), RunLayers::IndexOf("Structure"));
    for (int frame = 0; frame < 10; ++frame) spawner->UpdateEntities();
    structure->Die(nullptr, {}, false);
  }
  for (const char* path : {"Prefabs/NPC/ShopNPC", "Prefabs/NPC/LevelNPC"}) {
    const engine::Prefab* prefab = UnitTemplates::Find(path);
    ASSERT_NE(prefab, nullptr) << path;
    EXPECT_NE(engine::Instantiate(*prefab).GetComponent<NPCBase>(), nullptr) << path;
  }
}

TEST_F(ShippedTemplatesTest, ElitesAndListOrder) {
  const auto text = engine::Assets::LoadDataAsset("Singletons/ItemService");
  ASSERT_TRUE(text);
  // The elites come out as pointers to monster settings, resolved with the database handed in
  // here, so that database has to outlive `items`.
  auto items = ItemService::Load(nlohmann::json::parse(*text), "Singletons/ItemService.json", shipped.get());
  ASSERT_TRUE(items.ok()) << items.error();
  // Repeats collapse in the set, so the minimum of three below counts different monsters: a list
  // of A, A, B would give 2 and fail.
  std::set<const MonsterSettings*> elites(items->Elites.begin(), items->Elites.end());
  EXPECT_EQ(items->Elites.size(), items->EliteNumbers.size()) << "every elite names a monster";
  // Three special waves are planned at higher dangers and elites are drawn without repeats.
  EXPECT_GE(elites.size(), 3u);
  for (const MonsterSettings* e : elites) EXPECT_FALSE(e->Settings.PrefabPath.starts_with("Prefabs/Bosses/")) << e->Name;

  // Run saves store positions in these lists: new entries go at the end, nothing moves.
  std::vector<int> monsters;
  for (const MonsterSettings* m : shipped->AllMonsters) monsters.push_back(m->Nubmer);
  // The list is not sorted by number: position 2 holds 201, between 102 and 103. Sorting it would
  // put 103 there, and a save holding position 2 would load another monster. A new monster is
  // appended to the data and to this list, after 402.
  const std::vector<int> kMonsters = {101, 102, 201, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                                      113, 114, 115, 116, 202, 203, 301, 302, 303, 304, 401, 402};
  EXPECT_EQ(monsters, kMonsters);
  std::vector<std::string> waves;
  // Wave numbers are text and are compared as such, from "1" to "20"; "01" would not match.
  for (const WaveData& w : shipped->AllWaveData) waves.push_back(w.WaveNumber);
  std::vector<std::string> kWaves;
  for (int i = 1; i <= 20; ++i) kWaves.push_back(std::to_string(i));
  EXPECT_EQ(waves, kWaves);
  // The endless lists only have to hold something; their order is not checked here.
  EXPECT_FALSE(shipped->EndlessEnemy.empty());
  EXPECT_FALSE(shipped->EndlessGroups.empty());
  EXPECT_FALSE(shipped->EndlessUnitGroups.empty());
}

// Only the corners are measured against the circle. That is enough because a disc is convex: when
// all corners lie in it, so do the edges between them and the area they enclose.
TEST_F(ShippedTemplatesTest, TheSixMapsAreDescribed) {
  std::vector<std::string> names;
  for (const char* name : {"Map_Base", "Map_01", "Map_02", "Map_03", "Map_04", "Map_05"}) {
    const MapDescription* map = MapDescriptions::Find(name);
    ASSERT_NE(map, nullptr) << name;
    // Fewer than three corners enclose no area to spawn in.
    EXPECT_GE(map->SpawnArea.size(), 3u);
    // Outside a Live game the circle stays at its own size and a player outside it is hurt every
    // second: it covers the whole arena, and the wandering monsters' markers lie inside the arena.
    for (const engine::Vec2& corner : map->SpawnArea)
      EXPECT_LE(engine::Vec2::Distance(corner, map->LiveCircleCenter), map->LiveCircleRadius)
          << name << ": a corner of the arena lies outside the circle";
    // Grows a box around the corners, starting from the first one rather than from zero, which
    // would wrongly stretch the box of an arena lying away from the origin. The markers are
    // compared strictly, so one exactly on the border fails.
    engine::Vec2 low = map->SpawnArea[0], high = map->SpawnArea[0];
    for (const engine::Vec2& p : map->SpawnArea) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    for (const engine::Vec2& m : map->LiveCircleMarkers)
      EXPECT_TRUE(m.x > low.x && m.x < high.x && m.y > low.y && m.y < high.y) << name << ": a marker outside the arena";
  }
  // Every difficulty plays on a described map.
  for (const DifficultyCard* d : shipped->AllDifficulty) {
    // A difficulty that names no map passes; any name given has to be found.
    const std::string& map = d->DifficultyMapInfor.MapAssetName;
    EXPECT_TRUE(map.empty() || MapDescriptions::Find(map)) << map;
  }
}

}  // namespace
}  // namespace monsters
