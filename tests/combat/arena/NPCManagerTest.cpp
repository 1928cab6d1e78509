/*
 * Runs an NPCManager through fixed numbers of frames and checks where its shop and level NPCs
 * stand, when they react to a player, and what their item displays show. The fixture puts a
 * FakePanel in place of the run's host, so every request to show or hide the panel ends up in a
 * list the tests can read. Showing an NPC starts a drop to its Pos; once it lands, its trigger
 * area opens and its displays grow. A local player entering that area then opens the panel and
 * shrinks the displays, and leaving it reverses both.
 */
#include <string>
#include <vector>

#include "ArenaObjectFixture.h"
#include "combat/arena/NPCManager.h"
#include "combat/arena/StructureAnimator.h"
#include "data/PropCard.h"
#include "data/ShopItem.h"
#include "engine/render/SpriteRenderer.h"
#include <memory>

namespace arena_test {
namespace {

// The run's NPC panel as the arena reaches it.
class FakePanel : public FakeRunHost {
 public:
  std::vector<std::string> calls;
  ::NPCType open = ::NPCType::None;
  // The request is logged before the check on the open mode, so a show the panel ignores still
  // appears in calls.
  void ShowNpcPanel(::NPCType type) override {
    calls.push_back("show " + std::to_string(static_cast<int>(type)));
    if (open == ::NPCType::None) open = type;  // the panel ignores a second mode
  }
  void HideNpcPanel() override {
    calls.push_back("hide");
    open = ::NPCType::None;
  }
};

class NPCManagerTest : public ArenaObjectTest {
 protected:
  // The host is made before the manager and is not handed to it: constructing it is enough for the
  // arena to reach it. The NPC pointers can be fetched only after the first frame, when the
  // manager has started.
  void SetUp() override {
    ArenaObjectTest::SetUp();
    panelHost = std::make_unique<FakePanel>();
    panel = panelHost.get();
    manager = &engine::GameObject::Create("NPCManager").AddComponent<NPCManager>();
    Frames(1);  // start: both NPCs are made
    shop = manager->GetNPC<ShopNPC>(::NPCType::ShopNPC);
    level = manager->GetNPC<LevelNPC>(::NPCType::LevelNPC);
  }
  // Pos must be set before ShowNPC, which takes the landing point from it. The 45 frames outlast
  // the 0.6 s drop, so the trigger area is open on return.
  void ShowAt(NPCBase& npc, engine::Vec2 at) {
    npc.Pos = at;
    manager->ShowNPC(npc.NPCType, nullptr);
    Frames(45);  // 0.75 s
  }

  std::unique_ptr<FakePanel> panelHost;
  FakePanel* panel = nullptr;
  NPCManager* manager = nullptr;
  ShopNPC* shop = nullptr;
  LevelNPC* level = nullptr;
};

TEST_F(NPCManagerTest, BothNPCsWaitOutOfTheArenaFromTheStart) {
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(level, nullptr);
  // The casts give both pointers the one type a braced list in a range loop needs.
  for (NPCBase* npc : {static_cast<NPCBase*>(shop), static_cast<NPCBase*>(level)}) {
    EXPECT_EQ(npc->transform().position(), NPCBase::kAway);
    EXPECT_EQ(npc->ItemsParent->localScale(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(npc->BoneContainerTip->activeSelf());
  }
  EXPECT_EQ(manager->GetNPC<LevelNPC>(::NPCType::ShopNPC), nullptr) << "the wrong kind";
  EXPECT_EQ(manager->CreateNPC(::NPCType::None), nullptr);
  int called = 0;
  // Taking the entry out of the map by hand leaves the manager with no level NPC to hide.
  manager->NPCs.erase(::NPCType::LevelNPC);
  manager->HideNPC(::NPCType::LevelNPC, [&] { ++called; });
  EXPECT_EQ(called, 0) << "no NPC of the type: no callback";
  // The shop NPC was not shown before this, yet hiding it still runs the callback, and within the
  // call itself.
  manager->HideNPC(::NPCType::ShopNPC, [&] { ++called; });
  EXPECT_EQ(called, 1);
}

TEST_F(NPCManagerTest, ShownItDropsInOverSixTenthsOfASecondThenOpensItsArea) {
  shop->Pos = {200, 100};
  int called = 0;
  manager->ShowNPC(::NPCType::ShopNPC, [&] { ++called; });
  EXPECT_EQ(called, 1) << "the callback does not wait for the drop";
  // The drop starts 120 above the landing point: 100 + 120 = 220.
  EXPECT_EQ(shop->transform().position(), (engine::Vec2{200, 220}));
  EXPECT_FALSE(shop->TriggerArea->enabled());
  Frames(30);  // 0.5 s
  EXPECT_GT(shop->transform().position().y, 100.f);
  EXPECT_FALSE(shop->TriggerArea->enabled());
  // 30 + 7 = 37 frames are about 0.617 s, just past the 0.6 s the drop takes.
  Frames(7);
  EXPECT_EQ(shop->transform().position(), (engine::Vec2{200, 100}));
  EXPECT_TRUE(shop->TriggerArea->enabled());
  EXPECT_TRUE(shop->BoneContainerTip->activeSelf());
  Frames(20);
  EXPECT_FLOAT_EQ(shop->ItemsParent->localScale().x, 1.f);
}

TEST_F(NPCManagerTest, ThePlayerWalkingInOpensItsModeAndShrinksTheDisplays) {
  ShowAt(*shop, {0, 0});
  ShowAt(*level, {1000, 0});
  MakeUnit("Monster", 10, {0, 0});
  Frames(3);
  EXPECT_TRUE(panel->calls.empty()) << "only the local player opens the panel";

  PlayerBody& player = MakeLocalPlayer({0, 0});
  Frames(25);
  // Comparing the whole list also proves that a player standing inside for 25 frames asks only
  // once; 0 is the number of the shop type.
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"show 0"}));
  EXPECT_FLOAT_EQ(shop->ItemsParent->localScale().x, 0.f);

  // Into the level NPC while the shop mode is open: the panel stays, the displays still shrink.
  level->OnPlayerEnter(nullptr);
  // This looks at the open mode, not at calls, so it holds whether or not the level NPC asked for
  // its own mode.
  EXPECT_EQ(panel->open, ::NPCType::ShopNPC);
  Frames(25);
  EXPECT_FLOAT_EQ(level->ItemsParent->localScale().x, 0.f);

  player.transform().SetPosition({500, 500});
  Frames(25);
  EXPECT_EQ(panel->calls.back(), "hide");
  EXPECT_FLOAT_EQ(shop->ItemsParent->localScale().x, 1.f);
  EXPECT_FALSE(shop->BoneContainerTip->activeSelf()) << "the shop NPC puts its mark away";
  // Called by hand, as the enter was: the player's body was not near the level NPC at (1000, 0).
  level->OnPlayerExit(nullptr);
  EXPECT_TRUE(level->BoneContainerTip->activeSelf()) << "the level NPC keeps its mark";
}

TEST_F(NPCManagerTest, DisplaysShowTheGoodsAndARunningPathOnlySwapsTheIcon) {
  PropCard& a = Prop(100501);
  a.IconPath = "Sprites/Props/A";
  a.PropLevel = 2;
  PropCard& b = Prop(100502);
  b.IconPath = "Sprites/Props/B";
  b.PropLevel = 3;
  const std::vector<ShopItem> goods = {{&a, 1, false}, {&b, 1, false}, {&a, 1, false}, {&b, 1, false}};
  shop->SetItems(goods);
  NPCBase::ItemVFX& first = shop->ItemVFXes[0];
  EXPECT_TRUE(first.m_IsPlaying);
  EXPECT_EQ(first.VFX->GetInteger("Value"), 2);
  EXPECT_EQ(first.m_VFXCacheTrans->localPosition(), (engine::Vec2{-40, 0}));
  Frames(30);
  const engine::Vec2 along = first.m_VFXCacheTrans->localPosition();
  EXPECT_NE(along, (engine::Vec2{-40, 0}));

  std::vector<CardBase*> cards = {&b, &a, &b, &a};
  // The card changes in mid path with no frame in between, so the position can be compared exactly
  // below.
  shop->ItemVFXes[0].ShowCard(&b);
  EXPECT_EQ(first.VFX->GetInteger("Value"), 3);
  EXPECT_EQ(first.Renderer->sprite()->name, "Sprites/Props/B");
  EXPECT_EQ(first.m_VFXCacheTrans->localPosition(), along) << "the path goes on";
  level->SetItems(cards);
  // The second card in the list is a, whose PropLevel is 2.
  EXPECT_EQ(level->ItemVFXes[1].VFX->GetInteger("Value"), 2);

  manager->HideNPC(::NPCType::ShopNPC, nullptr);
  for (const NPCBase::ItemVFX& vfx : shop->ItemVFXes) EXPECT_FALSE(vfx.m_IsPlaying);
  Frames(10);
  EXPECT_EQ(first.m_VFXCacheTrans->localPosition(), along) << "stopped";
  shop->ItemVFXes[0].ShowCard(&a);
  EXPECT_EQ(first.m_VFXCacheTrans->localPosition(), (engine::Vec2{-40, 0})) << "restarted at the next card";
}

}  // namespace
}  // namespace arena_test
