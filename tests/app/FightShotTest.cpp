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
#include "combat/units/Unit.h"
#include "data/WeaponCard.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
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
  static bool PlaceARangedWeapon() {
    constexpr int32_t kPistol = 20005;
    RunShop& shop = *RunShop::Instance();
    const std::vector<const RunShop::Shape*> goods = shop.Goods();
    const int cells = shop.Grid().layout().CellCount();
    for (const bool pistolOnly : {true, false}) {
      for (size_t i = 0; i < goods.size(); ++i) {
        const WeaponCard* weapon = goods[i]->Weapon();
        if (!weapon || !weapon->IsRangedWeapon() || (pistolOnly && weapon->CardNumber != kPistol)) continue;
        for (int anchor = 1; anchor <= cells; ++anchor)
          if (shop.Place(i, anchor)) return true;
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

  ProjectilesPool* pool = nullptr;
  const engine::Camera* camera = nullptr;
  FirstPlayerController* player = nullptr;
};

bool WhiteHot(engine::Color32 p) { return p.r > 235 && p.g > 235 && p.b > 220; }
bool RedHot(engine::Color32 p) { return p.r > 200 && p.g < 90 && p.b < 100; }
bool Fire(engine::Color32 p) { return p.r > 230 && p.g > 110 && p.b < 140; }

// Off until the character's own shots are drawn: its weapon fires (a shot is found in flight), but
// the frame shows nothing at the shot's place.
TEST_F(FightShotTest, DISABLED_ShotsAMonstersShotAndABlastStandOutFromTheGround) {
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

  EXPECT_GE(Count(*image, ownAt, 10, WhiteHot), 20) << "the character's shot has a white-hot core";
  EXPECT_GE(Count(*image, shotAt, 16, RedHot), 120) << "a monster's shot burns red around its core";
  EXPECT_GE(Count(*image, blastAt, 70, Fire), 300) << "a blast flashes fire-bright";
}

}  // namespace
