#pragma once
// The game wired as the executable wires it, for tests that load its run scene: the arena's
// template registries and map descriptions the scene fills are emptied afterwards.
#include "combat/arena/MapDescription.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/UnitTemplates.h"
#include "tests/app/AppFixture.h"

class RunSceneTest : public AppTest {
 protected:
  void TearDown() override {
    UnitTemplates::Clear();
    ProjectileTemplates::Clear();
    MapDescriptions::Clear();
    AppTest::TearDown();
  }
};
