#include <string>
#include <vector>

#include "ArenaObjectFixture.h"
#include "combat/arena/PickupItem.h"
#include "data/PropCard.h"
#include "engine/render/SpriteRenderer.h"
#include "run/UIWarehouse.h"

namespace arena_test {
namespace {

class FakeWarehouse : public UIWarehouse {
 public:
  std::vector<std::string> calls;
  void ShowCardInfor(CardBase* card, int level, std::string_view source, PickupItem* pickup) override {
    calls.push_back("show " + std::to_string(card ? card->CardNumber : -1) + " " + std::to_string(level) + " " +
                    std::string(source) + (pickup ? " pickup" : ""));
  }
  void HideCardInfor(CardBase* card) override { calls.push_back("hide " + std::to_string(card ? card->CardNumber : -1)); }
};

class PickupItemTest : public ArenaObjectTest {};

TEST_F(PickupItemTest, ItReactsToThePlayerOnlyOnceItsDropHasLanded) {
  FakeWarehouse& panel = engine::GameObject::Create("Warehouse").AddComponent<FakeWarehouse>();
  PropCard& card = Prop(100501);
  PickupItem& item = *engine::Instantiate(PickupItem::DefaultTemplate(), {0, 0}).GetComponent<PickupItem>();
  item.SetData(&card);
  EXPECT_NE(item.Sprite->sprite(), nullptr);

  MakeUnit("Monster", 10, {0, 0});  // only the local player's character counts
  PlayerBody& player = MakeLocalPlayer({500, 0});
  Frames(2);
  player.transform().SetPosition({0, 0});
  Frames(2);
  player.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_TRUE(panel.calls.empty()) << "still falling";

  item.OpenTriggerCall();
  player.transform().SetPosition({0, 0});
  Frames(2);
  player.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"show 100501 0 Box pickup", "hide 100501"}));
}

TEST_F(PickupItemTest, UsingItTakesItsCardOffThePendingListOnce) {
  TestMainService& run = MakeMainService();
  PropCard& a = Prop(100501);
  PropCard& b = Prop(100502);
  run.BoxItems = {&a, &b, &a};
  PickupItem& item = *engine::Instantiate(PickupItem::DefaultTemplate()).GetComponent<PickupItem>();
  item.SetData(&a);
  item.OnUsed();
  EXPECT_EQ(run.BoxItems, (std::vector<PropCard*>{&b, &a}));
  EXPECT_FALSE(item.gameObject().activeSelf());
}

}  // namespace
}  // namespace arena_test
