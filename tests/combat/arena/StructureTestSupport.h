#pragma once
// Structure effects and structures made in the tests: an effect definition with its stats block,
// the live effect, and a structure instantiated from the built-in templates and placed.
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArenaObjectFixture.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/Structure.h"
#include "combat/arena/StructureAnimator.h"
#include "combat/arena/StructureTemplates.h"
#include "combat/arena/TurretEffect.h"
#include "combat/arena/UnitTemplates.h"
#include "data/EffectDef.h"

namespace arena_test {

inline EffectDef StructureDef(std::string_view path, nlohmann::json stats, nlohmann::json extra = nlohmann::json::object()) {
  EffectDef d;
  d.Kind = EffectKind::TurretEffect;
  d.Key = engine::Name("structures");
  d.Fields = nlohmann::json{{"PrefabPath", std::string(path)}, {"Stats", std::move(stats)}, {"SpawnCooldown", -1}};
  for (auto& [k, v] : extra.items()) d.Fields[k] = v;
  return d;
}

class StructureTest : public ArenaObjectTest {
 protected:
  void SetUp() override {
    ArenaObjectTest::SetUp();
    StructureTemplates::RegisterDefaults();
    engine::GameObject& poolObject = engine::GameObject::Create("ProjectilesPool");
    pool = &poolObject.AddComponent<ProjectilesPool>();
  }
  void TearDown() override {
    ArenaObjectTest::TearDown();
    UnitTemplates::Clear();
  }

  // The live effect of a definition kept by the test.
  const TurretEffect& Effect(EffectDef def) {
    defs.push_back(std::make_unique<EffectDef>(std::move(def)));
    effects.push_back(std::make_unique<TurretEffect>(*defs.back()));
    return *effects.back();
  }

  // A structure of the template at `path`, placed with the effect (Init, then SetData).
  template <typename T>
  T& Place(const TurretEffect& effect, engine::Vec2 at = {}) {
    engine::GameObject& o = engine::Instantiate(*UnitTemplates::Find(effect.PrefabPath), at);
    T& s = *o.GetComponent<T>();
    s.Init();
    s.SetData(effect);
    return s;
  }

  ProjectilesPool* pool = nullptr;
  std::vector<std::unique_ptr<EffectDef>> defs;
  std::vector<std::unique_ptr<TurretEffect>> effects;
};

}  // namespace arena_test
