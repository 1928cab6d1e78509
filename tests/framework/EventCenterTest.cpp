/*
 * Checks the EventCenter, a process-wide map from event kind to a chain of callbacks, and at the
 * end the static MatchSettings. Listeners write a line into g_heard, and the tests compare that
 * list with the expected calls in their order. A chain holds callbacks of one type: adding or
 * removing another type throws, while a broadcast of another type passes it by. As the map
 * outlives each test, a test has to remove what it added, and TearDown checks this.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/EventCenter.h"
#include "framework/MatchSettings.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Global because the listeners are plain functions with no object to write to; SetUp empties it,
// and a test clears it between broadcasts it wants to compare separately.
std::vector<std::string> g_heard;

// Turns the argument into text that also shows its type: -30 becomes "-30", true becomes "true"
// and not "1", and a broadcast without an argument gives "none".
std::string Text(const MetaEventArg& arg) {
  if (std::holds_alternative<int>(arg)) return std::to_string(std::get<int>(arg));
  if (std::holds_alternative<bool>(arg)) return std::get<bool>(arg) ? "true" : "false";
  if (std::holds_alternative<std::string>(arg)) return std::get<std::string>(arg);
  return "none";
}

void HeardA(const MetaEventArg& arg) { g_heard.push_back("a:" + Text(arg)); }
void HeardB(const MetaEventArg& arg) { g_heard.push_back("b:" + Text(arg)); }
// Never added to a chain here; it serves as the callback that a removal cannot find.
void HeardC(const MetaEventArg&) { g_heard.push_back("c"); }
void HeardInt(const int& v) { g_heard.push_back("int:" + std::to_string(v)); }

// These are shared by the tests because a removal has to name a callback equal to the one added.
const auto kA = EventCallback<MetaEventArg>::Function(&HeardA);
const auto kB = EventCallback<MetaEventArg>::Function(&HeardB);
const auto kInt = EventCallback<int>::Function(&HeardInt);

// A screen that listens while it lives.
class Screen : public engine::Component {
 public:
  std::string tag = "screen";
  void OnEvent(const MetaEventArg& arg) { g_heard.push_back(tag + ":" + Text(arg)); }
  // Builds a new callback at each call. Two of them for the same screen count as equal, which lets
  // a test add first.Callback() and later remove it with another first.Callback().
  EventCallback<MetaEventArg> Callback() { return EventCallback<MetaEventArg>::Bind<&Screen::OnEvent>(this); }
};

class EventCenterTest : public EngineTest {
 protected:
  // AddListenerOnce leaves an entry in its chain, so that test has a kind to itself, which
  // TearDown passes over. No other test may expect this kind to be empty.
  static constexpr MetaEventType kKeepsRemover = MetaEventType::UpgradeMissionExp;
  void SetUp() override {
    EngineTest::SetUp();
    g_heard.clear();
  }
  // The map lives for the whole process: every test leaves its kinds empty again (but the one
  // whose chain keeps a once-remover for good).
  void TearDown() override {
    // Goes through the kinds by number; one numbered above 13 is checked only if this bound is
    // raised with it.
    for (int t = 0; t <= 13; ++t) {
      if (MetaEventType(t) == kKeepsRemover) continue;
      EXPECT_FALSE(EventCenter::HasListeners(MetaEventType(t))) << "kind " << t << " left listeners";
    }
    EngineTest::TearDown();
  }
  // Returns the message of the error, or an empty string if nothing was thrown, so a comparison
  // with the expected text also fails when the removal goes through quietly.
  static std::string RemoveError(MetaEventType type, const EventCallback<MetaEventArg>& cb) {
    try {
      EventCenter::RemoveListener(type, cb);
    } catch (const EventCenterError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(EventCenterTest, RemovingTheOnlyListenerRemovesTheKindAndRemovingAgainIsAnError) {
  EventCenter::AddListener(MetaEventType::BannerChange, kA);
  EXPECT_TRUE(EventCenter::HasListeners(MetaEventType::BannerChange));
  EventCenter::RemoveListener(MetaEventType::BannerChange, kA);
  EXPECT_FALSE(EventCenter::HasListeners(MetaEventType::BannerChange));
  // The kind itself went away with its last listener, and removing from an absent kind throws.
  // Removing an unknown callback from a kind that still has listeners does not, as the next test
  // shows.
  EXPECT_EQ(RemoveError(MetaEventType::BannerChange, kA), "移除监听错误：BannerChange没有时间码");
}

TEST_F(EventCenterTest, CallbacksRunInTheOrderAddedAndDuplicatesRunTwice) {
  EventCenter::AddListener(MetaEventType::ChangeGolds, kA);
  EventCenter::AddListener(MetaEventType::ChangeGolds, kB);
  EventCenter::AddListener(MetaEventType::ChangeGolds, kA);
  // The plain int is wrapped into a MetaEventArg, the type this chain takes.
  EventCenter::Broadcast(MetaEventType::ChangeGolds, -30);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:-30", "b:-30", "a:-30"}));

  // One removal takes the last copy out and leaves the other.
  g_heard.clear();
  // The chain a, b, a becomes a, b. Taking out the first copy would leave b, a, so the order heard
  // next tells the two apart.
  EventCenter::RemoveListener(MetaEventType::ChangeGolds, kA);
  EventCenter::Broadcast(MetaEventType::ChangeGolds, true);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:true", "b:true"}));

  // Removing a callback that is not in the chain changes nothing.
  EventCenter::RemoveListener(MetaEventType::ChangeGolds, EventCallback<MetaEventArg>::Function(&HeardC));
  g_heard.clear();
  EventCenter::Broadcast(MetaEventType::ChangeGolds, 1);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:1", "b:1"}));
  EventCenter::RemoveListener(MetaEventType::ChangeGolds, kA);
  EventCenter::RemoveListener(MetaEventType::ChangeGolds, kB);
  EXPECT_FALSE(EventCenter::HasListeners(MetaEventType::ChangeGolds));
}

TEST_F(EventCenterTest, ABroadcastRunsTheChainAsItStoodWhenItBegan) {
  const auto addsB = EventCallback<MetaEventArg>::Lambda(nullptr, "adds", [](const MetaEventArg&) {
    g_heard.push_back("adds");
    EventCenter::AddListener(MetaEventType::RefreshGift, kB);
  });
  const auto removesA = EventCallback<MetaEventArg>::Lambda(nullptr, "removes", [](const MetaEventArg&) {
    g_heard.push_back("removes");
    EventCenter::RemoveListener(MetaEventType::RefreshGift, kA);
  });
  // The order matters: a stands behind the listener that removes it, and b would be appended at
  // the end. A broadcast that read the live chain would skip a and run b.
  EventCenter::AddListener(MetaEventType::RefreshGift, addsB);
  EventCenter::AddListener(MetaEventType::RefreshGift, removesA);
  EventCenter::AddListener(MetaEventType::RefreshGift, kA);
  EventCenter::Broadcast(MetaEventType::RefreshGift);
  // b was added during it and waits; a was removed during it and still ran.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"adds", "removes", "a:none"}));

  g_heard.clear();
  // The adding listener must go before the next broadcast, or it would add b a second time. a is
  // already gone, so b alone is left.
  EventCenter::RemoveListener(MetaEventType::RefreshGift, addsB);
  EventCenter::RemoveListener(MetaEventType::RefreshGift, removesA);
  EventCenter::Broadcast(MetaEventType::RefreshGift);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"b:none"}));
  EventCenter::RemoveListener(MetaEventType::RefreshGift, kB);
}

TEST_F(EventCenterTest, RemovingTheLastListenerDuringABroadcastIsSafe) {
  // The lambda has to name its own callback, which does not exist yet while the lambda is being
  // written. A static pointer can be used without a capture and is filled in before the broadcast.
  static const EventCallback<MetaEventArg>* self = nullptr;
  const auto leaves = EventCallback<MetaEventArg>::Lambda(nullptr, "leaves", [](const MetaEventArg&) {
    EventCenter::RemoveListener(MetaEventType::UpgradeDailyTask, *self);
    // Reached after the listener has taken itself out of the chain, and the kind with it: the
    // running call still goes on to its end.
    g_heard.push_back("left");
  });
  self = &leaves;
  EventCenter::AddListener(MetaEventType::UpgradeDailyTask, leaves);
  EventCenter::Broadcast(MetaEventType::UpgradeDailyTask);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"left"}));
  EXPECT_FALSE(EventCenter::HasListeners(MetaEventType::UpgradeDailyTask));
}

TEST_F(EventCenterTest, AListenerWhoseOwnerWasDestroyedDuringABroadcastIsSkipped) {
  Screen& first = engine::GameObject::Create("first").AddComponent<Screen>();
  Screen& second = engine::GameObject::Create("second").AddComponent<Screen>();
  first.tag = "first";
  second.tag = "second";
  // The destroyer reaches the second screen through this reference, captured by copy.
  engine::Ref<Screen> victim(&second);
  const auto destroyer = EventCallback<MetaEventArg>::Lambda(nullptr, "destroyer", [victim](const MetaEventArg&) {
    // The destruction is immediate, so the second screen is gone before the broadcast comes to its
    // callback, which stands next in the chain.
    engine::DestroyImmediate(&victim->gameObject());
  });
  // Kept in a variable because the screen cannot be asked for its callback once it is destroyed,
  // and the removal at the end still needs it.
  const auto secondCallback = second.Callback();
  EventCenter::AddListener(MetaEventType::ChangeDiamond, first.Callback());
  EventCenter::AddListener(MetaEventType::ChangeDiamond, destroyer);
  EventCenter::AddListener(MetaEventType::ChangeDiamond, secondCallback);
  EventCenter::Broadcast(MetaEventType::ChangeDiamond, 5);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"first:5"}));

  EventCenter::RemoveListener(MetaEventType::ChangeDiamond, first.Callback());
  EventCenter::RemoveListener(MetaEventType::ChangeDiamond, destroyer);
  // The broadcast skips a callback whose owner is gone but leaves it in the chain. Without this
  // removal TearDown would still find a listener for the kind.
  EventCenter::RemoveListener(MetaEventType::ChangeDiamond, secondCallback);
}

TEST_F(EventCenterTest, CallbackTypesAreCheckedOnAddAndRemoveAndBroadcastsReachOnlyTheirOwnType) {
  EventCenter::AddListener(MetaEventType::ChangeDiamond, kA);
  try {
    // The chain already holds a MetaEventArg callback, and that fixes its type; an int callback is
    // refused with an error naming the kind and the refused type.
    EventCenter::AddListener(MetaEventType::ChangeDiamond, kInt);
    // Reached only when nothing was thrown; without it a silent success would pass the test.
    ADD_FAILURE() << "adding another callback type must fail";
  } catch (const EventCenterError& e) {
    EXPECT_EQ(std::string(e.what()), "尝试为事件ChangeDiamond添加不同类型的委托EventCallback<int>");
  }
  try {
    EventCenter::RemoveListener(MetaEventType::ChangeDiamond, kInt);
    ADD_FAILURE() << "removing another callback type must fail";
  } catch (const EventCenterError& e) {
    EXPECT_EQ(std::string(e.what()), "移除监听错误：尝试为事件ChangeDiamond移除不同的类型的委托，移除的对象为EventCallback<int>");
  }
  // The chain is unchanged, and a typed broadcast does not reach it.
  EventCenter::Broadcast<int>(MetaEventType::ChangeDiamond, 3);
  EXPECT_TRUE(g_heard.empty());
  // Without the explicit <int> the 3 travels as a MetaEventArg and so reaches kA, which the typed
  // broadcast above did not.
  EventCenter::Broadcast(MetaEventType::ChangeDiamond, 3);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:3"}));
  EventCenter::RemoveListener(MetaEventType::ChangeDiamond, kA);

  // A typed chain is reached only by a typed broadcast.
  g_heard.clear();
  EventCenter::AddListener(MetaEventType::UpgradeWeapon, kInt);
  // The untyped 4 finds a chain of int callbacks and is dropped without an error; the typed 9 is
  // the one heard.
  EventCenter::Broadcast(MetaEventType::UpgradeWeapon, 4);
  EventCenter::Broadcast<int>(MetaEventType::UpgradeWeapon, 9);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"int:9"}));
  EventCenter::RemoveListener(MetaEventType::UpgradeWeapon, kInt);
}

TEST_F(EventCenterTest, AddListenerOnceRunsOnceAndItsRemoverStays) {
  EventCenter::AddListenerOnce(kKeepsRemover, kInt);
  EventCenter::Broadcast<int>(kKeepsRemover, 1);
  // The listener was taken out after the first broadcast, so the 2 is not heard although the chain
  // is not empty.
  EventCenter::Broadcast<int>(kKeepsRemover, 2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"int:1"}));
  EXPECT_TRUE(EventCenter::HasListeners(kKeepsRemover));  // the remover
}

TEST_F(EventCenterTest, AnEmptyCallbackIsIgnored) {
  // A default-constructed callback holds no function. It must not create an entry for the kind
  // either, since HasListeners would then report a listener.
  EventCenter::AddListener(MetaEventType::ChangeStrength, EventCallback<MetaEventArg>());
  EXPECT_FALSE(EventCenter::HasListeners(MetaEventType::ChangeStrength));
}

TEST_F(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
  // The string is built explicitly so that the argument surely holds text, whatever a bare literal
  // would convert to.
  EventCenter::Broadcast(MetaEventType::UpgradeRedPoint, std::string("x"));
  EXPECT_TRUE(g_heard.empty());
}

TEST(MatchSettingsTest, WritersSetAllThreeValues) {
  MatchSettings::Set(GameMode::Live, true, true);
  EXPECT_EQ(MatchSettings::mode, GameMode::Live);
  EXPECT_TRUE(MatchSettings::IsLiveMatch);
  EXPECT_TRUE(MatchSettings::NeutralAIPlayers);
  // The settings are static and stay set after the test, so this call also puts back the
  // single-player values for whatever runs next.
  MatchSettings::Set(GameMode::Single, false, false);  // back in the lobby
  EXPECT_EQ(MatchSettings::mode, GameMode::Single);
  EXPECT_FALSE(MatchSettings::IsLiveMatch);
  EXPECT_FALSE(MatchSettings::NeutralAIPlayers);
  EXPECT_STREQ(GameModeName(GameMode::Cooperation), "Cooperation");
  EXPECT_TRUE(MatchSettings::IsPortrait());  // the portrait reference screen
}

}  // namespace
