// A wave as the player sees it, drawn headless at the phone's size: the character's shots glow
// with a white-hot core, a monster's shot burns red, and a blast flashes fire-bright, each large
// enough to read over the ground.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/arena/PlayerExplosion.h"
#include "combat/arena/PlayerProjectile.h"
#include "combat/arena/Projectile.h"
#include "combat/arena/ProjectileTemplates.h"
#include "combat/arena/ProjectilesPool.h"
#include "combat/arena/WeaponStats.h"
#include "combat/arena/WeaponStatsRecords.h"
#include "combat/units/PlayerRunData.h"
#include "combat/units/RunEvents.h"
#include "combat/units/Unit.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "run/FirstPlayerController.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 640, kHeight = 1136;

class FightShotTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
    // The character fights with what its bag holds: a ranged weapon of the first row goes in.
    ASSERT_TRUE(PlaceARangedWeapon()) << "the first shop offers no ranged weapon that fits the bag";
    ASSERT_NO_FATAL_FAILURE(StartFromShop());
    pool = ProjectilesPool::Instance();
    ASSERT_NE(pool, nullptr);
    camera = GameManager::Instance()->MainRenderCamera;
    ASSERT_NE(camera, nullptr);
    player = MainService::Instance()->Player;
    ASSERT_NE(player, nullptr);
    // The character stands and lives through the test.
    player->CurrentStats.health = player->MaxStats.health = 100000;
  }

  // The character's pistol from the shop's row (else the row's first ranged weapon), placed on the
  // first cells that hold it.
  bool PlaceARangedWeapon() {
    RunShop& shop = *RunShop::Instance();
    const std::vector<const RunShop::Shape*> goods = shop.Goods();
    const int cells = shop.Grid().layout().CellCount();
    for (const bool pistolOnly : {true, false}) {
      for (size_t i = 0; i < goods.size(); ++i) {
        const WeaponCard* weapon = goods[i]->Weapon();
        if (!weapon || !weapon->IsRangedWeapon() || (pistolOnly && weapon->CardNumber != kPistol)) continue;
        for (int anchor = 1; anchor <= cells; ++anchor)
          if (shop.Place(i, anchor)) {
            shotBy = weapon;
            return true;
          }
      }
    }
    return false;
  }

  // The pixel of a world point in a shot (origin top-left).
  engine::Vec2 Pixel(engine::Vec2 world) const {
    const engine::Vec2 v = camera->WorldToViewportPoint(world);
    return {v.x * kWidth, (1.f - v.y) * kHeight};
  }
  bool OnScreen(engine::Vec2 world, float margin) const {
    const engine::Vec2 p = Pixel(world);
    return p.x > margin && p.y > margin && p.x < kWidth - margin && p.y < kHeight - margin;
  }
  // Pixels of the box of half-size `half` around a world point that pass `test`.
  template <typename Test>
  int Count(const engine::Image& image, engine::Vec2 world, int half, Test test) const {
    const engine::Vec2 p = Pixel(world);
    int n = 0;
    for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
      for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && test(image.At(x, y))) ++n;
    return n;
  }
  // How far a world point lies from the nearest living monster.
  float NearestMonster(engine::Vec2 at) const {
    float best = 1e9f;
    for (Entity* e : GameManager::Instance()->EntitySpawnerManager->GetllAllEnemies())
      if (auto* unit = dynamic_cast<Unit*>(e); unit && unit->IsAlive())
        best = std::min(best, (unit->transform().position() - at).Magnitude());
    return best;
  }
  // The frame drawn last, as the player saw it.
  static std::optional<engine::Image> Shot(engine::OffscreenTarget& target, const char* name) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(target.renderer().SaveScreenshot(path.string()));
    std::optional<engine::Image> image = engine::Image::Load(path.string());
    if (std::getenv("KEEP_SHOTS")) std::cout << "[ shot ] " << path.string() << "\n";
    else std::filesystem::remove(path);
    return image;
  }

  static constexpr int32_t kPistol = 20005;
  static constexpr int32_t kTeslaCoil = 100107;
  const WeaponCard* shotBy = nullptr;  // the weapon placed
  ProjectilesPool* pool = nullptr;
  const engine::Camera* camera = nullptr;
  FirstPlayerController* player = nullptr;
};

bool WhiteHot(engine::Color32 p) { return p.r > 235 && p.g > 235 && p.b > 220; }
bool RedHot(engine::Color32 p) { return p.r > 200 && p.g < 90 && p.b < 100; }
bool Fire(engine::Color32 p) { return p.r > 230 && p.g > 110 && p.b < 140; }

TEST_F(FightShotTest, ShotsAMonstersShotAndABlastStandOutFromTheGround) {
  engine::OffscreenTarget target(kWidth, kHeight);
  ASSERT_TRUE(target.valid());
  engine::RenderSystem::Install();

  // A monster's shot that stands still beside the character, and a blast on its other side.
  const engine::Prefab* spit = ProjectileTemplates::Find("Prefabs/EnemyProjectiles/Spit");
  ASSERT_NE(spit, nullptr) << "the monsters' spit is a registered shot";
  Projectile* enemyShot = pool->DequeueProjectile(spit);
  ASSERT_NE(enemyShot, nullptr);
  const engine::Vec2 here = player->transform().position();
  const engine::Vec2 shotAt = here + engine::Vec2{-140.f, 160.f};
  enemyShot->InitData({0.f, 0.f}, shotAt, spit, nullptr);
  PlayerExplosion* blast = pool->DequeueExplosion();
  ASSERT_NE(blast, nullptr);
  const engine::Vec2 blastAt = here + engine::Vec2{150.f, -170.f};
  blast->CachedTransform().SetPosition(blastAt);
  Frames(5, kFrame);

  // One of the character's own shots in flight, away from the monsters (whose numbers are white).
  const Projectile* own = nullptr;
  for (int i = 0; i < 600 && !own; ++i) {
    Frames(1, kFrame);
    for (const auto& p : pool->ActiveProjectiles())
      if (p && dynamic_cast<const PlayerProjectile*>(p.get()) && OnScreen(p->transform().position(), 30.f) &&
          NearestMonster(p->transform().position()) > 70.f)
        own = p.get();
  }
  ASSERT_NE(own, nullptr) << "the character's weapons fired no shot in ten seconds";
  const engine::Vec2 ownAt = own->transform().position();
  const std::optional<engine::Image> image = Shot(target, "fight_shots");
  ASSERT_TRUE(image.has_value());

  // The shot's own picture, wherever it flies (leaving the character, passing a monster): the same
  // frame drawn again without it differs around its place.
  auto* picture = own->gameObject().GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr) << "the character's shot has a picture";
  picture->SetEnabled(false);
  engine::RenderSystem::DrawFrame(target.renderer());
  const std::optional<engine::Image> without = Shot(target, "fight_shots_without");
  picture->SetEnabled(true);
  ASSERT_TRUE(without.has_value());
  const engine::Vec2 p = Pixel(ownAt);
  int changed = 0;
  for (int y = static_cast<int>(p.y) - 18; y <= static_cast<int>(p.y) + 18; ++y)
    for (int x = static_cast<int>(p.x) - 18; x <= static_cast<int>(p.x) + 18; ++x) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const engine::Color32 a = image->At(x, y), b = without->At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
    }
  EXPECT_GE(changed, 60) << "the character's shot is seen over whatever lies at its place";
  if (shotBy && shotBy->CardNumber == kPistol) {
    EXPECT_GE(Count(*image, ownAt, 10, WhiteHot), 20) << "the pistol's shot has a white-hot core";
  }
  EXPECT_GE(Count(*image, shotAt, 16, RedHot), 120) << "a monster's shot burns red around its core";
  EXPECT_GE(Count(*image, blastAt, 70, Fire), 300) << "a blast flashes fire-bright";
}

// The number of a hit on the character floats over the character's own figure, not below it:
// the figure is found as the pixels that change when it is hidden, the number as the red ink that
// comes with the hit.
// The weapon in the bag fires in its first wave only shots made before the wave, held for it, and its
// stats computed again in the fight while its shots fly take records kept for them.
TEST_F(FightShotTest, TheFirstWavesShotsAndReloadsAreMadeBeforeTheFight) {
  // The weapons come in one a frame once the wave is in play.
  ASSERT_TRUE(Settle([this] { return !player->CurrentWeapons.empty(); }));
  Frames(3, kFrame);
  const auto asset = WeaponStatsAssetOf(shotBy->Stats, WeaponStats::Kind::Ranged);
  const engine::Prefab* own = static_cast<const RangedWeaponStats*>(asset.get())->ProjectileScene();
  if (!own) own = pool->DefaultProjectileTemplate();
  const int held = pool->HeldProjectileCount(own);
  EXPECT_GT(held, 0) << "held before the run's first shot of the kind";
  EXPECT_EQ(pool->IdleCount(own), 0);
  const auto owned = [&] {
    int n = pool->IdleCount(own) + pool->HeldProjectileCount(own);
    for (const auto& p : pool->ActiveProjectiles())
      if (p && p->Prefab() == own) ++n;
    return n;
  };
  const int before = owned();
  const size_t records = WeaponStatsRecords::Made();
  MainService& service = *MainService::Instance();
  for (int i = 0; i < 600 && pool->HeldProjectileCount(own) > held - 2; ++i) {
    if (i % 20 == 0) service.ReloadStats();
    Frames(1, kFrame);
  }
  EXPECT_LE(pool->HeldProjectileCount(own), held - 2) << "the weapon fired from the held shots";
  EXPECT_EQ(owned(), before) << "and made none in the fight";
  EXPECT_EQ(WeaponStatsRecords::Made(), records) << "its reloads made no record";
}

// A turret gained while the wave plays (an item chosen in the fight) has its shots and the sparks its
// hits fire held when it is gained, with the stats records the sparks carry: placed and firing, it
// makes no shot of either kind.
TEST_F(FightShotTest, ATurretGainedInTheFightFiresFromShotsHeldWhenItWasGained) {
  const engine::Prefab* bolt = ProjectileTemplates::Find("Prefabs/Projectiles/Bolt");
  const engine::Prefab* spark = ProjectileTemplates::Find("Prefabs/Projectiles/Spark");
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(spark, nullptr);
  PropCard* coil = nullptr;
  for (PropCard* prop : GameData::Instance()->AllProp)
    if (prop && prop->CardNumber == kTeslaCoil) coil = prop;
  ASSERT_NE(coil, nullptr);
  EXPECT_EQ(pool->HeldProjectileCount(bolt), 0) << "nothing of the wave fires it";
  PlayerRunData& mine = *PlayerRunData::Mine();
  mine.AddItem(coil);
  RunEvents::RaiseStatChanged(mine, StatKey(), 0);  // as a choice taken ends
  const int held = pool->HeldProjectileCount(bolt);
  EXPECT_GT(held, 0);
  EXPECT_GT(pool->HeldProjectileCount(spark), 0);
  const auto owned = [&](const engine::Prefab* prefab) {
    int n = pool->IdleCount(prefab) + pool->HeldProjectileCount(prefab);
    for (const auto& p : pool->ActiveProjectiles())
      if (p && p->Prefab() == prefab) ++n;
    return n;
  };
  const int bolts = owned(bolt), sparks = owned(spark);
  for (int i = 0; i < 1500 && pool->PeakInPlay(spark) < 1; ++i) Frames(1, kFrame);
  EXPECT_GE(pool->PeakInPlay(bolt), 1) << "the turret was placed and fired";
  EXPECT_GE(pool->PeakInPlay(spark), 1) << "and its shot hit";
  EXPECT_EQ(owned(bolt), bolts) << "from the shots held";
  EXPECT_EQ(owned(spark), sparks);
}

TEST_F(FightShotTest, TheNumberOfAHitOnTheCharacterFloatsOverItsFigure) {
  engine::OffscreenTarget target(kWidth, kHeight);
  ASSERT_TRUE(target.valid());
  engine::RenderSystem::Install();
  // The monsters are cleared away, so that nothing but the character changes near it.
  GameManager::Instance()->EntitySpawnerManager->CleanUpRoom();
  Frames(2, kFrame);
  ASSERT_NE(player->BoneContainer, nullptr);

  const std::optional<engine::Image> seen = Shot(target, "hit_character");
  player->BoneContainer->SetActive(false);
  Frames(1, kFrame);
  const std::optional<engine::Image> hidden = Shot(target, "hit_hidden");
  player->BoneContainer->SetActive(true);
  ASSERT_TRUE(seen.has_value() && hidden.has_value());

  // The figure's box on the screen.
  const engine::Vec2 at = Pixel(player->transform().position());
  int top = kHeight, bottom = -1, figurePixels = 0;
  for (int y = std::max(0, static_cast<int>(at.y) - 250); y < std::min(kHeight, static_cast<int>(at.y) + 250); ++y)
    for (int x = std::max(0, static_cast<int>(at.x) - 150); x < std::min(kWidth, static_cast<int>(at.x) + 150); ++x) {
      const engine::Color32 a = seen->At(x, y), b = hidden->At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      ++figurePixels;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  ASSERT_GE(figurePixels, 200) << "the character's figure is drawn around its place";

  player->TakeDamage(5, nullptr, false, false, nullptr, 0.f, false);
  Frames(20, kFrame);  // grown and risen
  const std::optional<engine::Image> hit = Shot(target, "hit_number");
  ASSERT_TRUE(hit.has_value());
  const auto red = [](engine::Color32 p) { return p.r > 200 && p.g < 70 && p.b < 70; };
  int n = 0;
  long sumY = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = std::max(0, static_cast<int>(at.x) - 200); x < std::min(kWidth, static_cast<int>(at.x) + 200); ++x)
      if (red(hit->At(x, y)) && !red(seen->At(x, y))) {
        ++n;
        sumY += y;
      }
  ASSERT_GE(n, 20) << "the hit shows a red number near the character";
  const int numberY = static_cast<int>(sumY / n);
  const int height = bottom - top;
  EXPECT_LE(numberY, top + height / 2) << "the number floats over the upper half of the figure, or above it (figure "
                                       << top << ".." << bottom << ", number at " << numberY << ")";
  EXPECT_GE(numberY, top - 2 * height) << "and stays near it";
}

}  // namespace
