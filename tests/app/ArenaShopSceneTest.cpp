// The shop NPC in a run started the way the lobby starts one, as the game wires it: it stands at
// the map's place at each wave's start with its tip marker and the wave's goods, walking into its
// area opens the NPC panel without pausing the run and walking out closes it, its goods are bought
// with materials, and the portal's reset sends it away. Also the run's own wiring around the wave
// start: bonuses for the next wave, the shop's health read-out, the run's sounds, weapons gained
// outside the backpack, the portal's exit and the map's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/arena/MapDescription.h"
#include "combat/arena/NPCBase.h"
#include "combat/arena/NPCManager.h"
#include "combat/arena/WeaponBase.h"
#include "combat/units/PlayerRunData.h"
#include "data/CardBase.h"
#include "data/DifficultyCard.h"
#include "data/GameData.h"
#include "data/PropCard.h"
#include "data/WeaponCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Ease.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "run/ArenaShop.h"
#include "run/FirstPlayerController.h"
#include "run/MapMananger.h"
#include "run/PlayerController.h"
#include "run/PropChoice.h"
#include "run/UIPlayerBank.h"
#include "run/UIWarehouse.h"
#include "tests/app/RunSceneFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ArenaShopSceneTest : public RunSceneTest {
 protected:
  static FirstPlayerController& Player() { return *MainService::Instance()->Player; }
  static UIWarehouse* Panel() { return UIWarehouse::Instance(); }
  // The shop NPC has landed and the panel is loaded.
  static void WaitForShopNpc() {
    ASSERT_TRUE(Settle([] { return ArenaShop::ShopNpcShown() && Panel(); })) << "the shop NPC did not come";
  }
  static void WalkTo(engine::Vec2 at) {
    Player().transform().SetPosition(at);
    Frames(3, kFrame);
  }
};

TEST_F(ArenaShopSceneTest, TheShopNpcStandsAtTheMapsPlaceAndItsAreaOpensThePanelWhileTheWaveGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  ASSERT_NO_FATAL_FAILURE(WaitForShopNpc());
  const MapMananger* map = MapMananger::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->ShopNpcPoint, nullptr);
  const MapDescription* description = MapDescriptions::Find(PlayerRunData::Difficulty->DifficultyMapInfor.MapAssetName);
  ASSERT_NE(description, nullptr);
  const engine::Vec2 at = ArenaShop::ShopNpcPosition();
  EXPECT_NEAR(at.x, description->ShopNpc.x * MapMananger::MapScale, 0.5f);
  EXPECT_NEAR(at.y, description->ShopNpc.y * MapMananger::MapScale, 0.5f);
  EXPECT_GT(ArenaShop::ShopNpcReach(), 0.f);
  NPCBase* npc = ArenaShop::ShopNpc();
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->BoneContainerTip, nullptr);
  EXPECT_TRUE(npc->BoneContainerTip->activeSelf()) << "its tip marker shows";
  // The level NPC stays out of sight.
  NPCBase* level = NPCManager::Instance()->GetNPC<NPCBase>(NPCType::LevelNPC);
  ASSERT_NE(level, nullptr);
  EXPECT_GT(level->transform().position().y, NPCBase::kAway.y * 0.5f);

  UIWarehouse* panel = Panel();
  EXPECT_EQ(panel->Model().Goods().size(), 4u) << "the wave's goods are rolled";
  EXPECT_EQ(panel->Model().Mode(), NPCType::None);

  WalkTo(at);
  EXPECT_EQ(panel->Model().Mode(), NPCType::ShopNPC) << "walking in opens the shop";
  EXPECT_TRUE(panel->goodsPanel()->gameObject().activeInHierarchy());
  EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing) << "nothing pauses the run";
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  const int elapsed = UIMatchInfor::Instance()->GetCurrentTime();
  Frames(90, kFrame);
  EXPECT_GT(UIMatchInfor::Instance()->GetCurrentTime(), elapsed) << "the wave clock runs on";

  WalkTo(at + engine::Vec2{ArenaShop::ShopNpcReach() * 3.f, 0.f});
  EXPECT_EQ(panel->Model().Mode(), NPCType::None) << "walking out closes it";
  EXPECT_FALSE(panel->goodsPanel()->gameObject().activeInHierarchy());
}

TEST_F(ArenaShopSceneTest, AGoodIsBoughtWithMaterialsAndThePortalsResetSendsTheNpcsAway) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  ASSERT_NO_FATAL_FAILURE(WaitForShopNpc());
  PlayerRunData* run = PlayerRunData::Mine();
  run->Materials = 5000;
  WalkTo(ArenaShop::ShopNpcPosition());
  UIWarehouse* panel = Panel();
  ASSERT_EQ(panel->Model().Mode(), NPCType::ShopNPC);

  // A good that is not a weapon, so that no weapon slot stands in the way.
  int slot = -1;
  for (size_t i = 0; i < panel->Model().Goods().size(); ++i)
    if (panel->Model().Goods()[i].Card && !panel->Model().Goods()[i].Card->AsWeapon()) slot = static_cast<int>(i);
  if (slot < 0) slot = 0;
  const ShopItem good = panel->Model().Goods()[static_cast<size_t>(slot)];
  panel->OnItemClicked(slot);
  const int price = panel->Model().BuyPrice();
  ASSERT_GT(price, 0);
  const size_t items = run->Items.size(), weapons = run->Weapons.size();
  panel->ShopBuyCard();
  EXPECT_TRUE(panel->Model().Goods()[static_cast<size_t>(slot)].IsBought) << panel->TipText();
  EXPECT_EQ(run->Materials, 5000 - price);
  EXPECT_EQ(run->Items.size() + run->Weapons.size(), items + weapons + 1) << good.Card->ItemName;

  // The portal's reset at the black of its fade: the bank's page is hidden and both NPCs leave.
  GameManager::Instance()->ReadEnterNextLevel();
  Frames(2, kFrame);
  EXPECT_FALSE(ArenaShop::ShopNpcShown());
  EXPECT_GT(ArenaShop::ShopNpc()->transform().position().y, NPCBase::kAway.y * 0.5f);
  const MenuGame* hud = MenuGame::Instance();
  ASSERT_NE(hud->PlayerBank.get(), nullptr);
  ASSERT_NE(hud->PlayerBank->PlayerInfor.get(), nullptr);
  EXPECT_EQ(hud->PlayerBank->PlayerInfor->alpha(), 0.f);
}

TEST_F(ArenaShopSceneTest, AScreenshotShowsTheShopNpcInTheArenaAndItsPanelOpen) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  ASSERT_NO_FATAL_FAILURE(WaitForShopNpc());
  const engine::Vec2 at = ArenaShop::ShopNpcPosition();
  // The player just below the NPC's centre, inside its area, so that the camera frames both.
  WalkTo(at - engine::Vec2{0.f, ArenaShop::ShopNpcReach() * 0.5f});
  // The camera's rig smooths its way to the player over a fraction of a second.
  Frames(60, kFrame);
  UIWarehouse* panel = Panel();
  ASSERT_EQ(panel->Model().Mode(), NPCType::ShopNPC);
  GameManager::Instance()->GamePause(true);
  Frames(2, kFrame);
  const Screenshot open = TakeScreenshot("arena_shop_open");
  if (!open.drawable) GTEST_SKIP() << "this machine cannot draw offscreen";
  ASSERT_TRUE(open.image.has_value());

  // The same frame of the arena with the NPC sent away and the panel closed.
  ArenaShop::HideNpcs();
  panel->HideItems();
  Frames(2, kFrame);
  const Screenshot away = TakeScreenshot("arena_shop_away");
  ASSERT_TRUE(away.image.has_value());

  const engine::Image& a = *open.image;
  const engine::Image& b = *away.image;
  ASSERT_EQ(a.width(), b.width());
  const auto changed = [&](int cx, int cy, int half) {
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        if (x < 0 || y < 0 || x >= a.width() || y >= a.height()) continue;
        const engine::Color32 p = a.At(x, y), q = b.At(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
      }
    return n;
  };
  const engine::Camera* camera = GameManager::Instance()->MainRenderCamera;
  const engine::Vec2 v = camera->WorldToViewportPoint(at);
  const int nx = static_cast<int>(v.x * static_cast<float>(a.width()));
  const int ny = static_cast<int>((1.f - v.y) * static_cast<float>(a.height()));
  EXPECT_GT(changed(nx, ny, 40), 200) << "the NPC is drawn where it stands";
  // The panel's goods row along the bottom of the screen.
  EXPECT_GT(changed(a.width() / 2, a.height() * 86 / 100, 30), 400) << "the goods row is drawn";
}

TEST_F(ArenaShopSceneTest, BonusesForTheNextWaveLastThatWave) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  PlayerRunData* run = PlayerRunData::Mine();
  PropCard* time = GameData::Instance()->FindProp(100178);
  ASSERT_NE(time, nullptr);
  run->AddItem(time);
  const StatKey damage{"stat_percent_damage"};
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  EXPECT_EQ(run->Bonus.Get(damage), 20) << "the +20 % damage is there during the wave";
  Frames(60, kFrame);
  EXPECT_EQ(run->Bonus.Get(damage), 20);
}

TEST_F(ArenaShopSceneTest, TheShopMovesTheHealthReadOutBesideItAndTheWaveBringsItBack) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  Frames(40, kFrame);
  UIPlayerBank* bank = MenuGame::Instance()->PlayerBank.get();
  ASSERT_NE(bank, nullptr);
  ASSERT_NE(bank->HealthCanvas.get(), nullptr);
  ASSERT_NE(bank->MoveEnd.get(), nullptr);
  // The read-out and its place beside the shop have different parents: their places on the
  // screen are compared.
  const engine::Vec2 inShop = bank->HealthCanvas->transform().position();
  const engine::Vec2 place = bank->MoveEnd->transform().position();
  EXPECT_NEAR(inShop.x, place.x, 1.f) << "beside the shop";
  EXPECT_NEAR(inShop.y, place.y, 1.f) << "beside the shop";
  ASSERT_NE(bank->HealthValue.get(), nullptr);
  EXPECT_EQ(bank->HealthValue->text(), fmt::format("{}", std::max(0.f, static_cast<float>(Player().CurrentStats.health))));
  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  Frames(40, kFrame);
  EXPECT_GT(std::fabs(bank->HealthCanvas->transform().position().y - inShop.y), 1.f) << "back in its place for the wave";
}

TEST_F(ArenaShopSceneTest, TheRunPlaysItsOwnSoundsAndTheSmokeTakesTheMapsColour) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  const MainService* service = MainService::Instance();
  EXPECT_TRUE(service->LevelupClip);
  EXPECT_FALSE(service->EndWaveSounds.empty());
  EXPECT_FALSE(service->RunWonSounds.empty());
  EXPECT_FALSE(service->RunLostSounds.empty());
  EXPECT_TRUE(UIMatchInfor::Instance()->TickSounds);

  const PlayerController* body = GameManager::Instance()->LocalBody();
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->RunSmoke);
  const engine::Color map = PlayerRunData::Difficulty->DifficultyMapInfor.MapColor;
  const engine::Color smoke = body->RunSmoke->settings().startColor;
  EXPECT_EQ(smoke.r, map.r);
  EXPECT_EQ(smoke.g, map.g);
  EXPECT_EQ(smoke.b, map.b);
}

TEST_F(ArenaShopSceneTest, AWeaponGainedOutsideTheBackpackFightsAndOutlastsBackpackChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstShop());
  PlayerRunData* run = PlayerRunData::Mine();
  ASSERT_NE(run->StartingWeapon, nullptr);
  PropCard* twin = GameData::Instance()->FindProp(100171);
  ASSERT_NE(twin, nullptr);
  const size_t before = run->Weapons.size();
  // Taken the way the prop box and the level-up choice give it: the card is not kept, the weapon is.
  PropChoice::TakeCard(twin, *run, PropChoice::Links{});
  ASSERT_EQ(run->Weapons.size(), before + 1) << "the starting weapon once more";

  // A good placed in the backpack and taken out again rebuilds the backpack's weapons.
  RunShop* shop = RunShop::Instance();
  bool placed = false;
  for (int anchor = 1; anchor <= shop->Grid().layout().CellCount() && !placed; ++anchor) placed = shop->Place(0, anchor);
  ASSERT_TRUE(placed) << "a good fits the backpack";
  const size_t shapes = run->BagShapes.size();
  EXPECT_EQ(run->Weapons.size(), before + 2);

  ASSERT_NO_FATAL_FAILURE(StartFromShop());
  PlayerController* body = GameManager::Instance()->LocalBody();
  ASSERT_TRUE(Settle([&] { return body->CurrentWeapons.size() >= shapes + 1; }));
  Frames(10, kFrame);
  EXPECT_EQ(body->CurrentWeapons.size(), run->Weapons.size()) << "every weapon of the run has a body";
  int loose = 0;
  for (const WeaponBase* weapon : body->CurrentWeapons) {
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(weapon->gameObject().activeInHierarchy());
    if (!weapon->DragItem) {
      ++loose;
      EXPECT_EQ(weapon->Card(), run->StartingWeapon);
    }
  }
  EXPECT_EQ(loose, 1) << "the weapon from the item fights without a shape";
}

TEST_F(ArenaShopSceneTest, ThePortalsExitLiftsThePlayerWithAQuinticEase) {
  ASSERT_NO_FATAL_FAILURE(StartFirstWave());
  GameManager* manager = GameManager::Instance();
  engine::Transform& body = Player().transform();
  const engine::Vec2 from = body.position();
  manager->GoNextLevel(nullptr);
  // The move takes the exit animation's length; find it from the move's end.
  std::vector<float> rise;
  for (int i = 0; i < 240; ++i) {
    Frames(1, kFrame);
    rise.push_back(body.position().y - from.y);
  }
  ASSERT_NEAR(rise.back(), 100.f, 0.5f);
  size_t end = 0;
  while (end < rise.size() && rise[end] < 99.99f) ++end;
  ASSERT_GT(end, 4u);
  const size_t quarter = end / 4;
  const float t = static_cast<float>(quarter + 1) / static_cast<float>(end + 1);
  // In-out quintic: 16 t^5 in the first half.
  EXPECT_NEAR(rise[quarter], 100.f * 16.f * std::pow(t, 5.f), 1.5f);
  EXPECT_LT(rise[quarter], 100.f * engine::Evaluate(engine::Ease::InOutCubic, t) - 1.f) << "slower off the ground than a cubic";
}

}  // namespace
