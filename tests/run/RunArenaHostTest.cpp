// The run as the arena reaches it: each call lands on the run scene's manager, service, wave timer,
// map, panels and tips, and answers "nothing there" while they are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/arena/PickupLoot.h"
#include "data/PropCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "data/SaveManager.h"
#include "run/GameManager.h"
#include "run/MainService.h"
#include "run/MapMananger.h"
#include "run/RunArenaHost.h"
#include "run/TipManager.h"
#include "run/UIMatchInfor.h"
#include "run/UIWarehouse.h"
#include "tests/combat/arena/ArenaObjectFixture.h"

namespace {

// Calls a RunArenaHost directly and checks what reaches the run objects that each test creates for
// itself. No test hands those objects to the host, so it has to find them at the time of each
// call, and one created halfway through a test counts from then on. The small subclasses here
// stand in the scene for the real service, timer, panel and tips, and either record the calls or
// expose a value to set. The match state, the map scale and the time scale are shared by the whole
// process, so the fixture puts them back after each test.
class CountingService : public MainService {
  DECLARE_BEHAVIOUR(CountingService)

 public:
  int lost = 0;
  void OnPlayerDied() override { ++lost; }
};

class ScriptedTimer : public UIMatchInfor {
 public:
  // Writes the two values the clock is read from, so a test can pick a fraction of a second
  // without running frames.
  void Set(float elapsed, float wait) {
    elapsed_ = elapsed;
    GameWaitTime = wait;
  }
};

class RecordingPanel : public UIWarehouse {
 public:
  // One list for all four calls, so a single comparison checks their order, their arguments and
  // that nothing extra was called. A null card is written as number -1, and " pickup" is added
  // only when a pickup was passed.
  std::vector<std::string> calls;
  void ShowCardInfor(CardBase* card, int level, std::string_view source, PickupItem* pickup) override {
    calls.push_back("card " + std::to_string(card ? card->CardNumber : -1) + " " + std::to_string(level) + " " +
                    std::string(source) + (pickup ? " pickup" : ""));
  }
  void HideCardInfor(CardBase* card) override { calls.push_back("hide card " + std::to_string(card ? card->CardNumber : -1)); }
  void ShowItems(NPCType type) override { calls.push_back("items " + std::to_string(static_cast<int>(type))); }
  void HideItems() override { calls.push_back("hide items"); }
};

class RecordingTips : public TipManager {
 public:
  // The icon is kept as a pointer, so a test checks which sprite was chosen and not how it looks.
  struct Shown {
    float amount;
    engine::Vec2 at;
    const engine::Sprite* icon;
  };
  std::vector<Shown> shown;
  void ShowTipPromote(float amount, engine::Vec2 position, const engine::Sprite* icon) override {
    shown.push_back({amount, position, icon});
  }
};

class RunArenaHostTest : public arena_test::ArenaObjectTest {
 protected:
  void SetUp() override {
    ArenaObjectTest::SetUp();
    ArenaHost::Install(&run);
  }
  // The host is uninstalled first, because `run` is a member of the fixture and is destroyed with
  // it. The statics that follow would otherwise carry a paused state, a half-size map or a stopped
  // clock into the next test.
  void TearDown() override {
    ArenaHost::Install(nullptr);
    GameManager::SetMatchState(MatchState::Wait);
    MapMananger::MapScale = 1.f;
    engine::Time::SetTimeScale(1.f);
    ArenaObjectTest::TearDown();
  }

  RunArenaHost run;
};

// The fixture creates no manager, service, timer, map, panel or tips, so this covers the state of
// the host before the run scene exists.
TEST_F(RunArenaHostTest, WithNoRunSceneObjectsEveryAnswerIsNothing) {
  EXPECT_EQ(run.PlayerTransform(), nullptr);
  EXPECT_EQ(run.Spawner(), nullptr);
  EXPECT_EQ(run.MainCamera(), nullptr);
  EXPECT_EQ(run.CreateCacheScene("UnitsScene"), nullptr);
  EXPECT_FALSE(run.Clock().has_value());
  EXPECT_FALSE(run.HasLiveCircle());
  EXPECT_FALSE(run.IsInLiveCircle({}));
  EXPECT_EQ(run.RandomPointInLiveCircle(), engine::Vec2{});
  EXPECT_FLOAT_EQ(run.MapScale(), 1.f);
  // Nothing to reach: these do nothing and do not fail.
  run.GamePause(true);
  run.ShowSkillButton();
  run.SpawnGardenFruit({});
  run.HomeBaseFell();
  run.BoxItemUsed(nullptr);
  run.ShowCardInfo(nullptr, 0, "Box", nullptr);
  run.HideCardInfo(nullptr);
  run.ShowNpcPanel(NPCType::ShopNPC);
  run.HideNpcPanel();
  run.ShowGainTip(1.f, {}, ArenaHost::GainKind::Wood);
  // The pause asked for above had no run manager to act on. With one present, the same call sets
  // the time scale to 0, as the next test shows.
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(RunArenaHostTest, TheRunManagerGivesItsReferencesCacheScenesStateAndPause) {
  engine::GameObject& object = engine::GameObject::Create("GameManager");
  GameManager& manager = object.AddComponent<GameManager>();
  engine::Transform& player = engine::GameObject::Create("Player").transform();
  manager.PlayerReferences.transform = &player;
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  manager.MainRenderCamera = &camera;

  EXPECT_EQ(run.PlayerTransform(), &player);
  EXPECT_EQ(run.MainCamera(), &camera);
  // The scene has to be entered in the manager's own list, since that list is what the clean-up
  // between waves unloads. A scene created beside it would outlive the wave.
  engine::Scene* scene = run.CreateCacheScene("UnitsScene");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(manager.CacheScenes().size(), 1u);
  EXPECT_EQ(manager.CacheScenes()[0].first, "UnitsScene");
  EXPECT_EQ(manager.CacheScenes()[0].second, scene) << "unloaded with the run's other cache scenes";

  GameManager::SetMatchState(MatchState::Shoping);
  EXPECT_EQ(run.GetMatchState(), MatchState::Shoping);

  // A pause stops time; the resume comes back to the phase before it, at the saved game speed.
  SaveManager::GameSpeed.Set(2.f);
  run.GamePause(true);
  EXPECT_EQ(run.GetMatchState(), MatchState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  run.GamePause(false);
  EXPECT_EQ(run.GetMatchState(), MatchState::Shoping);
  EXPECT_EQ(engine::Time::timeScale(), 2.f);
  // The tear-down resets the time scale but not this saved setting, so the test puts it back
  // itself.
  SaveManager::GameSpeed.Set(1.f);
}

TEST_F(RunArenaHostTest, TheWaveTimerGivesWholeElapsedSecondsAndTheWait) {
  ScriptedTimer& timer = engine::GameObject::Create("MatchInfor").AddComponent<ScriptedTimer>();
  // 7.9 tells cutting from rounding: the clock has to give 7, where rounding would give 8. The
  // wait keeps its fraction.
  timer.Set(7.9f, 2.5f);
  const auto clock = run.Clock();
  ASSERT_TRUE(clock.has_value());
  EXPECT_EQ(clock->elapsedSeconds, 7);
  EXPECT_FLOAT_EQ(clock->waitSeconds, 2.5f);
}

TEST_F(RunArenaHostTest, TheRunServiceDropsFruitTakesBoxItemsAndLosesTheRun) {
  CountingService& service = engine::GameObject::Create("MainService").AddComponent<CountingService>();
  run.SpawnGardenFruit({40.f, 0.f});
  ASSERT_EQ(service.Loot.Active().size(), 1u);
  EXPECT_EQ(service.Loot.Active()[0]->PickupType, PickupType::Food);

  PropCard& a = Prop(100501);
  PropCard& b = Prop(100502);
  // The same card is held twice, so removing by value would show. The first use leaves {b, a}, the
  // second leaves {b}, and the third finds no a and leaves the list as it is.
  service.BoxItems = {&a, &b, &a};
  run.BoxItemUsed(&a);
  EXPECT_EQ(service.BoxItems, (std::vector<PropCard*>{&b, &a})) << "one taken, the first";
  run.BoxItemUsed(&a);
  run.BoxItemUsed(&a);
  EXPECT_EQ(service.BoxItems, (std::vector<PropCard*>{&b}));

  // The fall of the home base goes through the same OnPlayerDied as the death of the player, and
  // exactly once.
  run.HomeBaseFell();
  EXPECT_EQ(service.lost, 1);
}

TEST_F(RunArenaHostTest, PanelsAndTipsShowWhatTheArenaAsks) {
  RecordingPanel& panel = engine::GameObject::Create("Warehouse").AddComponent<RecordingPanel>();
  PropCard& card = Prop(100501);
  run.ShowCardInfo(&card, 2, "Box", nullptr);
  run.HideCardInfo(&card);
  run.ShowNpcPanel(NPCType::LevelNPC);
  run.HideNpcPanel();
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"card 100501 2 Box", "hide card 100501",
                                                   "items " + std::to_string(static_cast<int>(NPCType::LevelNPC)),
                                                   "hide items"}));

  // The gain tip's icon is the run service's sprite of the kind.
  RecordingTips& tips = engine::GameObject::Create("Tips").AddComponent<RecordingTips>();
  // Asked before any MainService exists: the tip must still appear with its amount and place, only
  // without an icon.
  run.ShowGainTip(3.f, {1.f, 2.f}, ArenaHost::GainKind::Wood);
  MainService& service = engine::GameObject::Create("MainService").AddComponent<MainService>();
  // Two separate objects, so their addresses tell which field of the service the host picked.
  const engine::Sprite wood{}, gold{};
  service.WoodSprite = &wood;
  service.GameGoldSprite = &gold;
  run.ShowGainTip(4.f, {}, ArenaHost::GainKind::Wood);
  // Silver takes its icon from GameGoldSprite.
  run.ShowGainTip(5.f, {}, ArenaHost::GainKind::Silver);
  ASSERT_EQ(tips.shown.size(), 3u);
  EXPECT_EQ(tips.shown[0].icon, nullptr) << "no run service: no icon";
  EXPECT_EQ(tips.shown[0].at, (engine::Vec2{1.f, 2.f}));
  EXPECT_EQ(tips.shown[1].icon, &wood);
  EXPECT_EQ(tips.shown[2].icon, &gold);
  EXPECT_FLOAT_EQ(tips.shown[2].amount, 5.f);
}

TEST_F(RunArenaHostTest, TheMapGivesItsScaleAndItsLiveCircle) {
  // The scale is a static, so the host can answer before any map object is created.
  MapMananger::MapScale = 0.5f;
  EXPECT_FLOAT_EQ(run.MapScale(), 0.5f);

  engine::GameObject& map = engine::GameObject::Create("Map");
  MapMananger& manager = map.AddComponent<MapMananger>();
  engine::TriggerArea2D& area = engine::GameObject::Create("LiveCircle").AddComponent<engine::TriggerArea2D>();
  area.SetCircle(400.f);
  manager.LiveModeCircle = &area;
  // The four marks span 100 units each way from the origin, well inside the circle of radius 400.
  // That gap separates the two rules below: membership is tested against the circle, so x = 300 is
  // in and x = 500 is out, while random points stay within the marks.
  const engine::Vec2 corners[] = {{-100.f, 0.f}, {100.f, 0.f}, {0.f, -100.f}, {0.f, 100.f}};
  for (size_t i = 0; i < 4; ++i) {
    manager.LiveModeCirclePos[i] = &engine::GameObject::Create("Pos").transform();
    manager.LiveModeCirclePos[i]->SetPosition(corners[i]);
  }
  Frames(1);
  EXPECT_TRUE(run.HasLiveCircle());
  EXPECT_TRUE(run.IsInLiveCircle({300.f, 0.f}));
  EXPECT_FALSE(run.IsInLiveCircle({500.f, 0.f}));
  // The point is random, so several draws are checked. A point drawn from the whole circle could
  // lie as far out as 400 and would break the bound of 100.
  for (int i = 0; i < 10; ++i) {
    const engine::Vec2 p = run.RandomPointInLiveCircle();
    EXPECT_LE(std::abs(p.x), 100.f);
    EXPECT_LE(std::abs(p.y), 100.f);
  }
}

}  // namespace
