/*
 * Places structures through the entity spawner and follows them from the prefill before a wave,
 * through the fight, to death and reuse. A SpawnRequest carries the effect to the spawner, which
 * takes a waiting structure of the effect's template or makes a new one; the tests tell the two
 * apart by object address, pool count and the contents of the wave's scene. One test works without
 * the spawner and checks how a turret's live stats follow the player's. For the prefill the order
 * matters: enter the wave, apply the player's effects, prefill, and only then place.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "StructureTestSupport.h"
#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/LandMine.h"
#include "combat/arena/SpawnRequest.h"
#include "combat/arena/Turret.h"
#include "combat/units/BurningEffects.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/TriggerArea2D.h"

namespace arena_test {
namespace {

// Shared by the structures of most tests here; the maxRange of 400 is read back later as the
// radius of a turret's range area.
const nlohmann::json kTurretStats = {{"coolDown", 60}, {"damage", 5}, {"maxRange", 400}};

class StructureLifeTest : public StructureTest {
 protected:
  void SetUp() override {
    StructureTest::SetUp();
    spawner = &engine::GameObject::Create("Spawner").AddComponent<EntitySpawnerManager>();
  }

  // Goes straight to SpawnEntity, which does not apply the cap on standing structures, so a test
  // can place more than 50. Gives null when the spawner returns nothing or something other than a
  // structure.
  Structure* Spawn(const TurretEffect& effect) {
    SpawnRequest request;
    request.Set(UnitType::STRUCTURE, {0, 0}, static_cast<const StructureEffect*>(&effect));
    return dynamic_cast<Structure*>(spawner->SpawnEntity(request));
  }
  // Skips empty entries and dead structures, so the result can be lower than the size of the list.
  int Living() const {
    int n = 0;
    for (const auto& s : spawner->StructuresList())
      if (s && !s->IsDead) ++n;
    return n;
  }

  EntitySpawnerManager* spawner = nullptr;
};

TEST_F(StructureLifeTest, ADeadStructureLeavesTheListAndWaitsInItsTemplatesQueue) {
  const TurretEffect& effect = Effect(StructureDef(StructureTemplates::kTurret, kTurretStats));
  Structure* first = Spawn(effect);
  Structure* second = Spawn(effect);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(spawner->StructuresList().size(), 2u);
  EXPECT_EQ(first->Owner, UnitTemplates::Find(StructureTemplates::kTurret));

  first->Die(nullptr, {}, false);
  // If this death pooled the structure again, the count below would be 2 and two later placements
  // could receive the same object.
  first->Die(nullptr, {}, false);  // a second death changes nothing
  ASSERT_EQ(spawner->StructuresList().size(), 1u);
  EXPECT_EQ(spawner->StructuresList()[0].get(), second);
  EXPECT_EQ(spawner->PooledCount(UnitType::STRUCTURE, first->Owner), 1);

  // The next placement of that template takes it back, alive.
  EXPECT_EQ(Spawn(effect), first);
  // Coming back from the pool has to undo the death: the flag is cleared and the animator starts
  // again from idle.
  EXPECT_FALSE(first->IsDead);
  EXPECT_EQ(first->Animator()->CurrentState(), "idle");
  EXPECT_EQ(spawner->StructuresList().size(), 2u);
}

// The cap is applied by StartBirth, not by SpawnEntity. 55 mines are placed and 5 explode, which
// leaves exactly 50 standing, the highest number at which a birth removes nothing.
TEST_F(StructureLifeTest, TheCapOfFiftyCountsStandingStructuresOnly) {
  const TurretEffect& mines = Effect(StructureDef(StructureTemplates::kLandMine, kTurretStats));
  std::vector<Structure*> placed;
  for (int i = 0; i < 55; ++i) placed.push_back(Spawn(mines));
  for (int i = 0; i < 5; ++i) static_cast<LandMine*>(placed[static_cast<size_t>(i)])->Explode(nullptr);
  EXPECT_EQ(Living(), 50);

  SpawnRequest request;
  request.Set(UnitType::STRUCTURE, {0, 0}, static_cast<const StructureEffect*>(&mines));
  // The birth has only begun, so the new mine is not among the living yet and the count stays at
  // 50.
  spawner->StartBirth(&request);
  EXPECT_EQ(Living(), 50) << "a placement at 50 standing kills none of them";

  // Three more make 53, so this time the birth has to remove three to come back to 50. Which ones
  // go is not checked.
  for (int i = 0; i < 3; ++i) Spawn(mines);
  spawner->StartBirth(&request);
  EXPECT_EQ(Living(), 50);
}

TEST_F(StructureTest, LiveStatsAreRebuiltFromTheRunAndCarryTheStructuresBurning) {
  EffectDef def = StructureDef(StructureTemplates::kFlameTurret,
                               {{"coolDown", 60}, {"damage", 5}, {"maxRange", 400},
                                {"ScalingStats", {{{"StatName", "stat_engineering"}, {"StatScale", 0.5}}}}});
  EffectDef burning;
  burning.Kind = EffectKind::BurningEffect;
  burning.Key = engine::Name("burning");
  burning.Fields = {{"BurningData", {{"Chance", 1.0}, {"Damage", 2.0}, {"Duration", 5}, {"Spread", 1}}}};
  // The burning has to be in the definition before Effect builds the turret's effect from it.
  def.Effects.push_back(burning);
  const TurretEffect& effect = Effect(def);
  // Set before the turret is placed, so that its first live stats already use it.
  mine->SetStat("stat_engineering", 6);

  Turret& flame = Place<Turret>(effect);
  // The definition says 5, but the live damage of this turret is 1; the 5 stays in the base stats,
  // as the last check shows.
  EXPECT_EQ(flame.WeaponsStats()->damage, 1) << "a flame turret hits for 1";
  ASSERT_EQ(flame.Effects().size(), 1u);
  EXPECT_FLOAT_EQ(flame.WeaponsStats()->BurningData.Damage, 5.f) << "2 + 0.5 × 6";
  EXPECT_EQ(flame.WeaponsStats()->BurningData.Duration, 5);

  mine->SetStat("stat_engineering", 10);
  // Kept only to compare addresses. ReloadData puts a new copy in place, so stats should be
  // fetched again after it and not read through an old pointer.
  const auto* before = flame.WeaponsStats();
  flame.ReloadData();
  EXPECT_NE(flame.WeaponsStats(), before) << "a new live copy";
  // The rebuild starts from the definition's 2 and not from the earlier 5: 2 + 0.5 × 10 = 7.
  EXPECT_FLOAT_EQ(flame.WeaponsStats()->BurningData.Damage, 7.f);
  EXPECT_EQ(flame.BaseStats()->damage, 5);
}

// The structures a wave can bring in, made by the spawner's prefill before the fight.
class StructuresAheadTest : public StructureTest {
 protected:
  // The host learns of the spawner before the wave is entered, and entering it provides the scene
  // that structures are made in.
  void SetUp() override {
    StructureTest::SetUp();
    spawner = &engine::GameObject::Create("Spawner").AddComponent<EntitySpawnerManager>();
    host.EntitySpawnerManager = spawner;
    spawner->EnterWave(WaveData{});
  }
  // A new wave: the last one's structures, pools and scenes are gone, and the player owns none.
  void NextWave() {
    // Lists and pools are emptied before the scenes are unloaded, so that they do not keep hold of
    // objects that go with a scene. The new wave is entered last, once nothing of the old one is
    // left.
    spawner->CleanUpRoom();
    spawner->ClearCache();
    for (auto& [name, scene] : host.cacheScenes) engine::SceneManager::UnloadScene(scene);
    host.cacheScenes.clear();
    // An effect is taken back with the same key it was applied with, so this has to come before
    // the pairs are cleared.
    for (auto& [effect, key] : owned) effect->Unapply(*mine, key);
    owned.clear();
    spawner->EnterWave(WaveData{});
  }
  // `value` is how many structures one tick brings, and `cooldown` the seconds between ticks; -1
  // brings them at the first tick only.
  static EffectDef Def(std::string_view path, int value, int cooldown) {
    EffectDef d = StructureDef(path, kTurretStats, {{"SpawnCooldown", cooldown}});
    d.value = value;
    return d;
  }
  // The player owns the structures of `def`.
  const TurretEffect& Own(EffectDef def) {
    const TurretEffect& effect = Effect(std::move(def));
    // Every owned effect gets a fresh owner in its key, so that taking one back does not touch
    // another. The address of the effect is stored, so it has to stay valid until NextWave.
    owned.emplace_back(&effect, EffectInstanceKey{mine->NewEffectOwner(), 0});
    effect.Apply(*mine, owned.back().second);
    return effect;
  }
  // The objects of the wave's structure scene, in the order they came into it.
  std::vector<engine::GameObject*> InWaveScene() const {
    std::vector<engine::GameObject*> roots;
    spawner->EntitiesSceneHandle->GetRootGameObjects(roots);
    return roots;
  }
  // A birth of the effect's structure at `at` ends: the spawner takes or makes it and places it.
  Structure* Place(const TurretEffect& effect, engine::Vec2 at = {}) {
    // Skips the birth and its cap. A waiting structure of the template is used first; a new one is
    // made only when none waits.
    SpawnRequest request;
    request.Set(UnitType::STRUCTURE, at, static_cast<const StructureEffect*>(&effect));
    return dynamic_cast<Structure*>(spawner->SpawnEntity(request));
  }
  // Counts the areas of the whole physics world, so the tests compare differences and not totals.
  static size_t Areas() { return engine::PhysicsSystem2D::world().AreaCount(); }

  EntitySpawnerManager* spawner = nullptr;
  std::vector<std::pair<const TurretEffect*, EffectInstanceKey>> owned;
};

TEST_F(StructuresAheadTest, TheWavesStructuresAreMadeSwitchedOffInTheOrderTheTimerAsksForThem) {
  using T = StructureTemplates;
  struct Case {
    std::string what;
    float seconds;
    std::vector<EffectDef> own;
    std::vector<EffectDef> items;  // of items the fight can give
    std::vector<std::string> made;  // templates' names, in order
  };
  const auto times = [](size_t n, const std::string& name) { return std::vector<std::string>(n, name); };
  // Two mines every 10 s of 25 s: the first tick and two more, 3 × 2 = 6. In 20 s a garden also
  // gets three ticks, so one falling on the last second counts. Two items offering 2 and 1 gardens
  // add 2, not 3. Three mines each second for 60 s would ask for far more than can stand, so the
  // number stops at the cap, one more and a tick's three: 50 + 1 + 3 = 54.
  std::vector<Case> cases = {
      {"nothing to bring", 20.f, {}, {}, {}},
      {"one turret at the first tick", 20.f, {Def(T::kTurret, 1, -1)}, {}, {"Turret"}},
      {"two mines at the first tick and every 10 s of 25", 25.f, {Def(T::kLandMine, 2, 10)}, {}, times(6, "LandMine")},
      {"a turret and a garden every 10 s, as the ticks ask", 20.f,
       {Def(T::kTurret, 1, -1), Def(T::kGarden, 1, 10)}, {}, {"Turret", "Garden", "Garden", "Garden"}},
      {"an item's two gardens after the player's own turret", 20.f, {Def(T::kTurret, 1, -1)},
       {Def(T::kGarden, 2, -1), Def(T::kGarden, 1, -1)}, {"Turret", "Garden", "Garden"}},
      {"no more than the cap stands and one tick brings", 60.f, {Def(T::kLandMine, 3, 1)}, {},
       times(EntitySpawnerManager::MaxStructures + 1 + 3, "LandMine")},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextWave();
    // The definitions are moved out of the case, which is why the loop takes it by non-const
    // reference; only `made` and `seconds` are read afterwards.
    for (EffectDef& def : c.own) Own(std::move(def));
    // Remembered so that the items added for this case can be cut off again at its end; otherwise
    // the next case would count their structures too.
    const size_t props = db->AllProp.size();
    for (EffectDef& def : c.items) Prop(900000 + static_cast<int>(db->AllProp.size()), {std::move(def)});
    // Both counts are taken after the effects are applied, so any difference below comes from the
    // prefill alone.
    const size_t areas = Areas();
    const int draws = random.valueDraws;

    spawner->PrefillPools({}, c.seconds);

    const std::vector<engine::GameObject*> made = InWaveScene();
    std::vector<std::string> names;
    for (const engine::GameObject* o : made) names.push_back(o->name());
    EXPECT_EQ(names, c.made);
    for (const engine::GameObject* o : made) {
      const Structure* s = o->GetComponent<Structure>();
      ASSERT_NE(s, nullptr);
      EXPECT_FALSE(o->activeSelf());
      // The animator is still null because the object has not been woken. Waking it this early
      // would also bring its areas into the physics world.
      EXPECT_EQ(s->Animator(), nullptr) << "woken before it is taken";
    }
    for (std::string_view path : {T::kTurret, T::kGarden, T::kLandMine}) {
      // Takes the part after the last slash: "Prefabs/Structures/Garden" gives "Garden". Without a
      // slash rfind gives npos, which wraps to 0 when 1 is added, and the whole text is used.
      const std::string name(path.substr(path.rfind('/') + 1));
      EXPECT_EQ(spawner->PooledCount(UnitType::STRUCTURE, UnitTemplates::Find(path)),
                std::count(c.made.begin(), c.made.end(), name))
          << name;
    }
    EXPECT_EQ(Areas(), areas) << "a structure made ahead took a physics area";
    // The prefill must not use up random draws, or every later draw of the fight would shift.
    EXPECT_EQ(random.valueDraws, draws);
    EXPECT_TRUE(spawner->StructuresList().empty());

    // The prefill again in the same wave finds them there and makes none.
    spawner->PrefillPools({}, c.seconds);
    EXPECT_EQ(InWaveScene().size(), made.size());
    db->AllProp.resize(props);
  }

  // Without the wave's structure scene none is made: they would outlive the wave.
  NextWave();
  Own(Def(StructureTemplates::kTurret, 1, -1));
  // Objects made now would land in the active scene, so its root objects are counted before and
  // after the prefill.
  engine::SceneManager::UnloadScene(spawner->EntitiesSceneHandle);
  std::vector<engine::GameObject*> all;
  engine::SceneManager::GetActiveScene()->GetRootGameObjects(all);
  const size_t before = all.size();
  spawner->PrefillPools({}, 20.f);
  all.clear();
  engine::SceneManager::GetActiveScene()->GetRootGameObjects(all);
  EXPECT_EQ(all.size(), before);
  EXPECT_EQ(spawner->PooledCount(UnitType::STRUCTURE, UnitTemplates::Find(StructureTemplates::kTurret)), 0);
}

// For each kind, one structure made ahead and one made on the spot are placed at the same point
// and must end up in the same state and react to the same enemy.
TEST_F(StructuresAheadTest, AStructureTakenInTheFightIsOneMadeAheadAndActsAsOneMadeOnTheSpot) {
  // Each kind far from the others, so that one's enemy is out of the next one's reach.
  engine::Vec2 at{};
  for (std::string_view path : {StructureTemplates::kTurret, StructureTemplates::kFlameTurret, StructureTemplates::kGarden,
                                StructureTemplates::kWanderingBot, StructureTemplates::kLandMine}) {
    SCOPED_TRACE(path);
    // 5000 between kinds is far beyond the range of 400.
    at.x += 5000.f;
    NextWave();
    // One structure at the first tick only, so exactly one waits and the second placement has to
    // make its own.
    const TurretEffect& effect = Own(Def(path, 1, -1));
    spawner->PrefillPools({}, 20.f);
    const std::vector<engine::GameObject*> ahead = InWaveScene();
    ASSERT_EQ(ahead.size(), 1u);
    const size_t areas = Areas();

    Structure* taken = Place(effect, at);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(&taken->gameObject(), ahead[0]);
    // What the taken structure adds is the measure for the fresh one: if it adds 2 areas, the
    // total after both has to be 4. Fewer would mean that waking it late had lost an area.
    const size_t areasOfOne = Areas() - areas;
    EXPECT_GT(areasOfOne, 0u) << "its areas joined the world when it was taken";
    Structure* fresh = Place(effect, at);  // none made ahead is left: made on the spot
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, taken);
    EXPECT_EQ(Areas() - areas, 2 * areasOfOne);
    EXPECT_EQ(InWaveScene().size(), 2u);

    for (Structure* s : {taken, fresh}) {
      EXPECT_TRUE(s->gameObject().activeInHierarchy());
      EXPECT_EQ(s->gameObject().scene(), spawner->EntitiesSceneHandle);
      ASSERT_NE(s->Animator(), nullptr);
      EXPECT_EQ(s->Animator()->CurrentState(), "idle");
      EXPECT_EQ(s->Owner, UnitTemplates::Find(path));
      EXPECT_EQ(s->Effect, &effect);
    }
    EXPECT_EQ(spawner->StructuresList().size(), 2u);

    // The cast gives null for the land mine, which sends it to the other branch. That branch casts
    // to LandMine unchecked, so any new kind in the list has to be a Turret or get a branch of its
    // own.
    const std::array<Turret*, 2> turrets{dynamic_cast<Turret*>(taken), dynamic_cast<Turret*>(fresh)};
    if (turrets[0]) {
      // Both find the enemy that walks into their range and start shooting at it.
      for (int i = 0; i < 2; ++i) {
        ASSERT_NE(turrets[i]->RangeArea, nullptr);
        EXPECT_FLOAT_EQ(turrets[i]->RangeArea->radius(), 400.f);
      }
      // Room for 32 targets is already reserved, so the list need not grow while that many enemies
      // are in range.
      EXPECT_GE(turrets[0]->TargetsInRange.capacity(), 32u);
      // 100 away, well inside the range of 400 of both turrets.
      Unit& enemy = MakeEnemy(at + engine::Vec2{100, 0});
      Frames(2);
      for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(turrets[i]->TargetsInRange.size(), 1u);
        EXPECT_EQ(turrets[i]->TargetsInRange[0].get(), &enemy);
        // Called by hand, since shooting is started in this step.
        turrets[i]->OnFixUpdate();
        EXPECT_TRUE(turrets[i]->IsShooting);
        EXPECT_EQ(turrets[i]->Animator()->CurrentState(), "Shoot");
      }
    } else {
      // Both mines are pressed by the enemy that steps on them.
      for (Structure* s : {taken, fresh}) EXPECT_FALSE(static_cast<LandMine*>(s)->IsPressed());
      MakeEnemy(at + engine::Vec2{10, 0});
      Frames(2);
      EXPECT_TRUE(static_cast<LandMine*>(taken)->IsPressed());
      EXPECT_TRUE(static_cast<LandMine*>(fresh)->IsPressed());
    }
  }
}

}  // namespace
}  // namespace arena_test
