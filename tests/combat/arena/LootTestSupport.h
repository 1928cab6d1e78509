#pragma once
// Drops made in the tests: from the built-in loot template, with a collector object and clips.
#include <memory>
#include <vector>

#include "ArenaObjectFixture.h"
#include "combat/arena/LootPools.h"
#include "combat/arena/PickupLoot.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/SpriteRenderer.h"

namespace arena_test {

class LootTest : public ArenaObjectTest {
 protected:
  // A drop of the kind at `at`, landing at `landing`, initialised as the run service does.
  PickupLoot& Drop(PickupType type, engine::Vec2 at, engine::Vec2 landing) {
    PickupLoot& loot = *engine::Instantiate(PickupLoot::DefaultTemplate(), at).GetComponent<PickupLoot>();
    loot.PickupType = type;
    loot.PushBackDestination = landing;
    loot.BoxPickClip = box;
    loot.FruitPickClips = {fruit1, fruit2};
    loot.GoldPickClip = {gold1, gold2};
    loot.InitData();
    return loot;
  }
  engine::Transform& Collector(engine::Vec2 at) {
    engine::GameObject& o = engine::GameObject::Create("Collector");
    o.transform().SetPosition(at);
    return o.transform();
  }
  // Steps until the drop has settled; returns the frames it took.
  static int Settle(PickupLoot& loot, float dt) {
    int frames = 0;
    while ((loot.PushBack || loot.AttractDelay > 0.f) && frames < 10000) {
      loot.Step(dt);
      ++frames;
    }
    return frames;
  }

  std::shared_ptr<engine::AudioClip> box = Clip("box"), fruit1 = Clip("fruit1"), fruit2 = Clip("fruit2"),
                                     gold1 = Clip("gold1"), gold2 = Clip("gold2");
};

}  // namespace arena_test
