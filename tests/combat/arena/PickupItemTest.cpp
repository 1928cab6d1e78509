/*
 * Checks that a dropped item shows its card to the local player only after its trigger is opened,
 * and that using it reports the card to the run. The fake hosts record what they are told, and the
 * player is moved in and out of the item by setting its position.
 */
#include <string>
#include <vector>

#include "ArenaObjectFixture.h"
#include "combat/arena/PickupItem.h"
#include "data/PropCard.h"
#include "engine/render/SpriteRenderer.h"

namespace arena_test {
namespace {

// The run's card description panel as the arena reaches it.
class FakeWarehouse : public FakeRunHost {
 public:
  std::vector<std::string> calls;
  // A missing card is logged as -1, and the suffix tells whether a pickup came with the call.
  void ShowCardInfo(CardBase* card, int level, std::string_view source, PickupItem* pickup) override {
    calls.push_back("show " + std::to_string(card ? card->CardNumber : -1) + " " + std::to_string(level) + " " +
                    std::string(source) + (pickup ? " pickup" : ""));
  }
  void HideCardInfo(CardBase* card) override { calls.push_back("hide " + std::to_string(card ? card->CardNumber : -1)); }
};

class PickupItemTest : public ArenaObjectTest {};

TEST_F(PickupItemTest, ItReactsToThePlayerOnlyOnceItsDropHasLanded) {
  FakeWarehouse panel;
  PropCard& card = Prop(100501);
  PickupItem& item = *engine::Instantiate(PickupItem::DefaultTemplate(), {0, 0}).GetComponent<PickupItem>();
  item.SetData(&card);
  EXPECT_NE(item.Sprite->sprite(), nullptr);

  MakeUnit("Monster", 10, {0, 0});  // only the local player's character counts
  PlayerBody& player = MakeLocalPlayer({500, 0});
  Frames(2);
  // A full visit, in and out, before the trigger opens; it must leave no trace in calls.
  player.transform().SetPosition({0, 0});
  Frames(2);
  player.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_TRUE(panel.calls.empty()) << "still falling";

  // Stands in for the end of the drop. The player is outside at this moment, so the next move is a
  // fresh entry.
  item.OpenTriggerCall();
  player.transform().SetPosition({0, 0});
  Frames(2);
  player.transform().SetPosition({500, 0});
  Frames(2);
  EXPECT_EQ(panel.calls, (std::vector<std::string>{"show 100501 0 Box pickup", "hide 100501"}));
}

TEST_F(PickupItemTest, UsingItTellsTheRunItsCardOnceAndHidesIt) {
  FakeRunHost& run = MakeMainService();
  PropCard& a = Prop(100501);
  PickupItem& item = *engine::Instantiate(PickupItem::DefaultTemplate()).GetComponent<PickupItem>();
  item.SetData(&a);
  item.OnUsed();
  // The list holds the card exactly once, so a double report would fail here too.
  EXPECT_EQ(run.usedBoxItems, (std::vector<PropCard*>{&a}));
  EXPECT_FALSE(item.gameObject().activeSelf());
}

}  // namespace
}  // namespace arena_test
