// Live and Cooperation waves of the game as it is wired, with the run controller driven headless
// from the shop's start button: rivals replaced at each wave start and fighting, the run won when
// the last rival of the last wave falls (booked, but clearing no difficulty), and teammates given
// their bodies at the first wave and kept, and the rivals' figures drawn in the wave.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <vector>

#include "combat/arena/RunLayers.h"
#include "combat/units/PlayerEntry.h"
#include "combat/units/PlayerRunData.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/SaveManager.h"
#include "framework/MatchSettings.h"
#include "live/AIPlayerController.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/core/GameObject.h"
#include "run/GameManager.h"
#include "run/FirstPlayerController.h"
#include "run/MainService.h"
#include "run/PlayerManager.h"
#include "tests/app/RunSceneFixture.h"

namespace {

class LiveWaveTest : public RunSceneTest {
 protected:
  void TearDown() override {
    MatchSettings::Set(GameMode::Single, false, false);
    RunSceneTest::TearDown();
  }
  // The simulated players' records, in order.
  static std::vector<PlayerEntry*> Others() {
    std::vector<PlayerEntry*> out;
    for (const auto& p : PlayerManager::players)
      if (p && !p->IsLocalPlayer()) out.push_back(p.get());
    return out;
  }
  static std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (const PlayerEntry* p : Others()) ids.push_back(p->AccountId);
    return ids;
  }
  static std::vector<int64_t> Expected(int count) {
    std::vector<int64_t> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(PlayerManager::AccountID + i);
    return ids;
  }
};

TEST_F(LiveWaveTest, RivalsAreReplacedEachWaveFightAndTheLastOnesFallWinsTheRun) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  MatchSettings::Set(GameMode::Live, true, true);
  const GameData* db = GameData::Instance();
  ASSERT_TRUE(db && db->AllDifficulty.size() > 1);
  const std::string next = db->AllDifficulty[static_cast<size_t>(PlayerRunData::Difficulty->Level() + 1)]->ItemName;
  const int lockBefore = SaveManager::GetLockState(next);

  // The second wave (index 1): 20 rivals, numbered after the local player.
  PlayerRunData::WaveIndex = 1;
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  ASSERT_EQ(Ids(), Expected(20));
  std::vector<engine::Ref<AIPlayerController>> first;
  for (PlayerEntry* p : Others()) {
    auto* rival = dynamic_cast<AIPlayerController*>(p->Controller);
    ASSERT_NE(rival, nullptr) << p->AccountId;
    EXPECT_EQ(rival->Info, p);
    EXPECT_FALSE(rival->CurrentWeapons.empty()) << "the weapon set of its character for the wave";
    EXPECT_EQ(rival->gameObject().layer(), RunLayers::IndexOf("AIPlayer"));
    EXPECT_EQ(rival->CurrentStats.health, rival->MaxStats.health);
    first.emplace_back(rival);
  }

  // They fight: only the local player and the other rivals can hurt a rival.
  Frames(600, 1.0 / 60.0);
  int hurt = 0;
  for (const auto& rival : first)
    if (rival && (rival->IsDead || rival->CurrentStats.health < rival->MaxStats.health)) ++hurt;
  EXPECT_GT(hurt, 0);

  // The next wave's start replaces them all, numbered from the first id again.
  GameManager::SetMatchState(MatchState::Shoping);
  PlayerRunData::WaveIndex = 2;
  GameManager::Instance()->StartWave();
  EXPECT_EQ(Ids(), Expected(25));
  Frames(1, 1.0 / 60.0);
  for (const auto& rival : first) EXPECT_FALSE(rival) << "the last wave's bodies are gone";
  GameManager::SetMatchState(MatchState::Playing);

  // The last rival of the last wave falls: the run is won, its end booked, no difficulty cleared.
  const std::vector<PlayerEntry*> last = Others();
  for (size_t i = 0; i < last.size(); ++i) {
    ASSERT_FALSE(GameManager::Instance()->IsFinishing()) << "won before the last rival fell";
    last[i]->Controller->Die(nullptr, {}, false);
  }
  EXPECT_TRUE(GameManager::Instance()->IsFinishing());
  EXPECT_TRUE(GameManager::GameIsWin);
  EXPECT_EQ(SaveManager::Day_PassGame.Get(), 1);
  EXPECT_EQ(SaveManager::GetLockState(next), lockBefore) << "a Live win opens no difficulty";
  EXPECT_EQ(Others().size(), 25u) << "dead rivals keep their records";
}

TEST_F(LiveWaveTest, CooperationTeammatesGetTheirBodiesAtTheFirstWaveAndKeepThem) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  MatchSettings::Set(GameMode::Cooperation, false, false);
  for (int i = 0; i < 3; ++i) ASSERT_NE(PlayerManager::InitPlayer(), nullptr);
  std::vector<int> armour;
  for (PlayerEntry* p : Others()) {
    EXPECT_EQ(p->Controller, nullptr);
    armour.push_back(p->RunData->GetInt(StatKey("stat_armor")));
  }
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  std::vector<AIPlayerController*> mates;
  for (PlayerEntry* p : Others()) {
    auto* mate = dynamic_cast<AIPlayerController*>(p->Controller);
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->gameObject().layer(), RunLayers::IndexOf("Player")) << "teammates keep the player's layers";
    EXPECT_EQ(p->RunData->GetInt(StatKey("stat_armor")), armour[mates.size()] + 20) << "toughened once";
    mates.push_back(mate);
  }
  ASSERT_EQ(mates.size(), 3u);
  Frames(30, 1.0 / 60.0);

  // A later wave keeps the same bodies and grows them.
  GameManager::SetMatchState(MatchState::Shoping);
  PlayerRunData::WaveIndex = 1;
  GameManager::Instance()->StartWave();
  EXPECT_EQ(Ids(), Expected(3));
  for (size_t i = 0; i < mates.size(); ++i) {
    EXPECT_EQ(Others()[i]->Controller, mates[i]);
    EXPECT_EQ(Others()[i]->RunData->GetInt(StatKey("stat_armor")), armour[i] + 20) << "not toughened again";
    EXPECT_GE(Others()[i]->RunData->Weapons.size(), 2u) << "a weapon gained or upgraded";
  }
}

// A Live wave as the player sees it: the rivals' figures are drawn in the arena. Each rival on the
// screen is found as the pixels around its place that change when its figure is hidden.
TEST_F(LiveWaveTest, TheRivalsOfALiveWaveAreDrawnInTheArena) {
  constexpr int kWidth = 640, kHeight = 1136;
  engine::OffscreenTarget target(kWidth, kHeight);
  ASSERT_TRUE(target.valid());
  engine::RenderSystem::Install();
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  MatchSettings::Set(GameMode::Live, true, true);
  PlayerRunData::WaveIndex = 1;
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  FirstPlayerController* player = MainService::Instance()->Player;
  player->HitProtection = 1 << 30;
  // The rivals start at the arena's edge; the first three walk up to the player, as they come.
  const engine::Vec2 at = player->transform().position();
  const std::vector<PlayerEntry*> rivals = Others();
  ASSERT_GE(rivals.size(), 3u);
  const engine::Vec2 offsets[] = {{-180.f, 160.f}, {180.f, 160.f}, {0.f, -260.f}};
  for (size_t i = 0; i < 3; ++i) rivals[i]->Controller->transform().SetPosition(at + offsets[i]);
  Frames(2, 1.0 / 60.0);
  const engine::Camera* camera = GameManager::Instance()->MainRenderCamera;
  ASSERT_NE(camera, nullptr);

  std::vector<AIPlayerController*> onScreen;
  for (PlayerEntry* p : Others()) {
    auto* rival = dynamic_cast<AIPlayerController*>(p->Controller);
    if (!rival || rival->IsDead || !rival->BoneContainer) continue;
    const engine::Vec2 v = camera->WorldToViewportPoint(rival->transform().position());
    if (v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f) onScreen.push_back(rival);
  }
  ASSERT_FALSE(onScreen.empty()) << "no rival stands in the camera's view";

  const auto shot = [&](const char* name) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("{}_{}.png", name, ::getpid());
    EXPECT_TRUE(target.renderer().SaveScreenshot(path.string()));
    std::optional<engine::Image> image = engine::Image::Load(path.string());
    if (std::getenv("KEEP_SHOTS")) std::cout << "[ shot ] " << path.string() << "\n";
    else std::filesystem::remove(path);
    return image;
  };
  engine::RenderSystem::DrawFrame(target.renderer());
  const std::optional<engine::Image> seen = shot("live_wave");
  for (AIPlayerController* rival : onScreen) rival->BoneContainer->SetActive(false);
  engine::RenderSystem::DrawFrame(target.renderer());
  const std::optional<engine::Image> hidden = shot("live_wave_hidden");
  for (AIPlayerController* rival : onScreen) rival->BoneContainer->SetActive(true);
  ASSERT_TRUE(seen.has_value() && hidden.has_value());

  int drawn = 0;
  for (AIPlayerController* rival : onScreen) {
    const engine::Vec2 v = camera->WorldToViewportPoint(rival->transform().position());
    const int cx = static_cast<int>(v.x * kWidth), cy = static_cast<int>((1.f - v.y) * kHeight);
    int changed = 0;
    for (int y = std::max(0, cy - 80); y < std::min(kHeight, cy + 80); ++y)
      for (int x = std::max(0, cx - 60); x < std::min(kWidth, cx + 60); ++x) {
        const engine::Color32 a = seen->At(x, y), b = hidden->At(x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 30) ++changed;
      }
    if (changed >= 100) ++drawn;
  }
  EXPECT_EQ(drawn, static_cast<int>(onScreen.size())) << "every rival in view shows its figure";
}

}  // namespace
