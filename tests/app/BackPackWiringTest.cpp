// The backpack shop in the game's run scene: the page stands there with its shop, and silver the
// local player gains plays the page's silver particle through the game's wiring.
#include <gtest/gtest.h>

#include "combat/units/PlayerRunData.h"
#include "engine/core/Scene.h"
#include "framework/StartupScenes.h"
#include "run/PlayerManager.h"
#include "run/RunShop.h"
#include "run/UIBackPack.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class BackPackWiringTest : public RunSceneTest {};

TEST_F(BackPackWiringTest, SilverGainedPlaysThePagesSilverParticle) {
  if (!PlayerRunData::Mine()) PlayerManager::InitMyPlayer();
  PlayerRunData* mine = PlayerRunData::Mine();
  ASSERT_NE(mine, nullptr);
  engine::SceneManager::LoadScene(StartupScenes::kRunIndex);
  Frames(1);
  UIBackPack* page = UIBackPack::Instance();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Shop(), RunShop::Instance());
  const int before = page->silverParticlePlays();
  mine->AddSilver(5.f);
  EXPECT_EQ(page->silverParticlePlays(), before + 1);
  mine->AddSilver(-5.f);
  EXPECT_EQ(page->silverParticlePlays(), before + 1) << "a loss plays nothing";
}

}  // namespace
