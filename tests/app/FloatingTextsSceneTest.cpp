// Floating texts in a run as the game wires it: a hit on a monster of the wave shows its number
// over it, a hit on the local player a red minus, a crowd of them floats on tweens made before the
// fight, and a screenshot of the wave shows the numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "combat/arena/EntitySpawnerManager.h"
#include "combat/units/Unit.h"
#include "engine/motion/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "run/FirstPlayerController.h"
#include "run/FloatingText.h"
#include "run/TipManager.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class FloatingTextsSceneTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartFirstWave());
    spawner = GameManager::Instance()->EntitySpawnerManager;
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(Settle([this] { return Living().size() >= 3; })) << "no enemies came";
    tips = TipManager::Instance();
    ASSERT_NE(tips, nullptr) << "the run scene has its floating texts";
  }
  std::vector<Unit*> Living() const {
    std::vector<Unit*> out;
    for (Entity* e : spawner->GetllAllEnemies())
      if (auto* unit = dynamic_cast<Unit*>(e); unit && unit->IsAlive() && !unit->IsDead) out.push_back(unit);
    return out;
  }
  // A hit the way the arena deals one: through the unit's damage pipeline; the damage taken.
  static int Hit(Unit& unit, int damage) {
    return unit.TakeDamage(damage, nullptr, false, false, nullptr, 0.f, false)[0];
  }
  // The damage texts showing now, by their words.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (const FloatingText* text : tips->texts(TipType::Damage))
      if (text->transform().localScale().x > 0.f) out.emplace_back(text->text());
    return out;
  }

  EntitySpawnerManager* spawner = nullptr;
  TipManager* tips = nullptr;
};

TEST_F(FloatingTextsSceneTest, AHitOnAMonsterShowsItsNumberAndOneOnThePlayerARedMinus) {
  Unit& monster = *Living().front();
  monster.CurrentStats.health = monster.MaxStats.health = 1000;
  const int taken = Hit(monster, 7);
  ASSERT_GT(taken, 0);
  Frames(6, kFrame);
  std::vector<std::string> shown = Numbers();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::to_string(taken));
  const FloatingText* number = nullptr;
  for (const FloatingText* text : tips->texts(TipType::Damage))
    if (text->transform().localScale().x > 0.f) number = text;
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->color, engine::Color::White());
  EXPECT_GT(number->transform().position().y, monster.transform().position().y - 1.f) << "it rises over the unit";
  Frames(70, kFrame);
  EXPECT_TRUE(Numbers().empty()) << "gone after a second";
  EXPECT_EQ(tips->activeTips(), 0);

  FirstPlayerController* player = MainService::Instance()->Player;
  ASSERT_NE(player, nullptr);
  player->CurrentStats.health = player->MaxStats.health = 1000;
  const int hurt = Hit(*player, 5);
  Frames(6, kFrame);
  shown = Numbers();
  if (hurt >= 1) {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "-" + std::to_string(hurt));
    for (const FloatingText* text : tips->texts(TipType::Damage)) {
      if (text->transform().localScale().x <= 0.f) continue;
      EXPECT_EQ(text->color, engine::Color::Red()) << text->text();
    }
  } else {
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(tips->texts(TipType::Dodge).empty()) << "a hit that took nothing shows the dodge text";
  }
}

TEST_F(FloatingTextsSceneTest, AsManyTextsAsMayFloatAtOnceTakeTweensMadeBeforeTheFight) {
  Unit& monster = *Living().front();
  const int pool = engine::Tweens::PoolSize();
  // More hits in one frame than texts may float: those past the limit show nothing.
  for (int i = 0; i < TipManager::kMaxActive + 20; ++i)
    tips->OnUnitTookDamage(&monster, 5 + i, {}, 0.f, false, false, false, false, 0.f, DamageRewardKind{});
  EXPECT_EQ(tips->activeTips(), TipManager::kMaxActive + 1);
  const double floating = TipManager::kGrowTime + TipManager::kShakeTime + TipManager::kShrinkTime;
  Frames(static_cast<int>(floating / kFrame) + 10, kFrame);
  EXPECT_EQ(tips->activeTips(), 0) << "every text has risen, shaken and shrunk away";
  EXPECT_EQ(engine::Tweens::PoolSize(), pool) << "their tweens took records made before the fight";
}

TEST_F(FloatingTextsSceneTest, AScreenshotOfAWaveShowsTheDamageNumbersOverTheMonsters) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("floating_texts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::OffscreenTarget target(640, 1136);
  ASSERT_TRUE(target.valid());
  engine::RenderSystem::Install();
  const engine::Camera* camera = GameManager::Instance()->MainRenderCamera;
  ASSERT_NE(camera, nullptr);

  // Bright white and yellow ink (the numbers' colours) in a box over a world point.
  const auto ink = [&](const engine::Image& image, engine::Vec2 world) {
    const engine::Vec2 v = camera->WorldToViewportPoint(world);
    const int cx = static_cast<int>(v.x * 640.f), cy = static_cast<int>((1.f - v.y) * 1136.f);
    int n = 0;
    for (int y = cy - 40; y <= cy + 40; ++y)
      for (int x = cx - 50; x <= cx + 50; ++x) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        const engine::Color32 p = image.At(x, y);
        if (p.r > 235 && p.g > 220 && (p.b > 235 || p.b < 40)) ++n;
      }
    return n;
  };
  const auto shot = [&](const char* name) {
    Frames(1, kFrame);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(target.renderer().SaveScreenshot(path));
    return engine::Image::Load(path);
  };

  std::vector<Unit*> monsters = Living();
  std::vector<engine::Vec2> above;
  for (Unit* m : monsters) {
    m->CurrentStats.health = m->MaxStats.health = 100000;
    m->CanMove = false;
  }
  const std::optional<engine::Image> before = shot("wave_before.png");
  ASSERT_TRUE(before.has_value());
  // Two rounds of hits a fifth of a second apart: the first numbers risen and shaking, the second
  // still rising.
  for (Unit* m : monsters) {
    Hit(*m, 40);
    above.push_back(m->transform().position() + engine::Vec2{0.f, TipManager::kRise});
  }
  Frames(12, kFrame);
  for (Unit* m : monsters) Hit(*m, 77);
  Frames(8, kFrame);
  const std::optional<engine::Image> after = shot("wave_numbers.png");
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(tips->activeTips(), static_cast<int>(monsters.size()));
  int lit = 0;
  for (const engine::Vec2& at : above) lit += ink(*after, at) > ink(*before, at) + 15 ? 1 : 0;
  EXPECT_GE(lit, 1) << "numbers are drawn over the monsters hit";
  EXPECT_GE(lit * 2, static_cast<int>(above.size())) << "over most of them";
  if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
