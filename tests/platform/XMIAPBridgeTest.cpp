// The Xiaomi purchase service's component: its calls to the bridge, the reward of a purchase,
// price labels filled in when the price arrives, and the reconnection after the service drops.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/services/JavaArgs.h"
#include "engine/services/JavaStringArray.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/XMIAPBridge.h"
#include "tests/platform/PlatformFixture.h"

namespace {

// The bridge's Java side: records the calls; every price is still being fetched.
class Service : public engine::JavaClass {
 public:
  // Holds one text for each call: the method's name followed by its string arguments, with the ids
  // of a product list added one by one, as in "GetProductInfoList P1 P2". Arguments of other types
  // leave no trace.
  std::vector<std::string> calls;
  engine::JavaResult InvokeStatic(std::string_view method, engine::JavaArgs args) override {
    std::string call(method);
    for (const engine::JavaValue& arg : args)
      if (const auto* text = std::get_if<std::string>(&arg)) call += " " + *text;
    if (method == "GetProductInfoList")
      if (auto list = std::dynamic_pointer_cast<engine::JavaStringArray>(engine::JavaObjectArg(args, 0).object()))
        for (const std::string& id : list->items()) call += " " + id;
    calls.push_back(call);
    // The three dots stand in for a price that is not known yet; the tests deliver the real one
    // later through GetProductInfoSuccess.
    if (method == "GetProductPrice") return engine::JavaResult::Ok(std::string("..."));
    return engine::JavaVoid();
  }
};

class XMIAPBridgeTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    service = std::make_shared<Service>();
    // Registered before the component is created, because the component calls InitSDK as it starts
    // and that call has to be recorded as the first one.
    engine::AndroidBridge::Register(std::string(XMIAPBridge::kBridgeClass), service);
    bridge = &engine::GameObject::Create("XMIAPBridge").AddComponent<XMIAPBridge>();
    Frames(1);
    ASSERT_EQ(XMIAPBridge::Instance(), bridge);
  }
  engine::Text& Label(const char* name) {
    return engine::RectTransform::Create(name).gameObject().AddComponent<engine::Text>();
  }
  int Reconnects() const {
    int n = 0;
    // Compares the whole recorded text, so a reconnect is counted only while the call carries no
    // string argument. Each comparison adds 0 or 1.
    for (const std::string& call : service->calls) n += call == "Reconnect";
    return n;
  }
  // Game time in quarter seconds.
  static void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame count: 4.75 s gives 19 frames and 5 s gives 20. A
    // quarter is exact in binary, so the sums do not drift around the five-second marks.
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) engine::MainLoop::RunFrame(0.25);
  }

  std::shared_ptr<Service> service;
  XMIAPBridge* bridge = nullptr;
};

TEST_F(XMIAPBridgeTest, APurchaseRewardsItsProductOnceAndTheCallsReachTheService) {
  ASSERT_FALSE(service->calls.empty());
  // Only the start is compared, since the identifier after it depends on the device.
  EXPECT_EQ(service->calls[0].rfind("InitSDK ", 0), 0u) << "bound with the device's identifier";
  std::vector<std::string> rewarded;
  bridge->PurchaseProduct("P1", [&](const std::string& id) { rewarded.push_back(id); });
  bridge->PurchaseProduct("P2", [](const std::string&) { throw std::runtime_error("broken reward"); });
  bridge->PurchaseProduct("P3", [&](const std::string& id) { rewarded.push_back(id); });
  // The cancellation adds nothing to the expected calls below; its effect is that the later reward
  // message for P3 finds no handler.
  bridge->CancelPurchase("P3");
  bridge->QueryProductInfo("P1");
  bridge->GetAllProductInfoCache({"P1", "P2"});
  EXPECT_EQ(std::vector<std::string>(service->calls.begin() + 1, service->calls.end()),
            (std::vector<std::string>{"InitiatesPurchaseRequest P1", "InitiatesPurchaseRequest P2",
                                      "InitiatesPurchaseRequest P3", "GetProductInfo P1", "GetProductInfoList P1 P2"}));
  engine::AndroidBridge::SendMessage("XMIAPBridge", "GetReward", "P1");
  // The same purchase is reported a second time; the first report has used up the handler, so P1
  // may appear only once in the list.
  engine::AndroidBridge::SendMessage("XMIAPBridge", "GetReward", "P1");
  engine::AndroidBridge::SendMessage("XMIAPBridge", "GetReward", "P2");
  engine::AndroidBridge::SendMessage("XMIAPBridge", "GetReward", "P3");
  Frames(2);
  EXPECT_EQ(rewarded, (std::vector<std::string>{"P1"})) << "once; a cancelled purchase rewards nothing";
  EXPECT_TRUE(Logged("broken reward")) << "a failing reward is logged and the game goes on";
  // The handler is dropped although it threw, so another report of P2 would not run it again.
  EXPECT_FALSE(bridge->HasReward("P2"));
}

TEST_F(XMIAPBridgeTest, APriceFillsTheLabelsWaitingForItsProduct) {
  engine::Text& first = Label("first");
  engine::Text& other = Label("other");
  engine::Text& second = Label("second");
  engine::Text& gone = Label("gone");
  EXPECT_EQ(bridge->GetProductPrice("P1", first), "...");
  bridge->GetProductPrice("P2", other);
  bridge->GetProductPrice("P1", second);
  bridge->GetProductPrice("P1", gone);
  // The label's object goes at once but its entry stays in the waiting list until the next product
  // message, hence four here and three after it.
  engine::DestroyImmediate(&gone.gameObject());
  ASSERT_EQ(bridge->waitingLabels(), 4u);

  bridge->GetProductInfoSuccess("P3");  // no price: the labels keep waiting
  EXPECT_EQ(bridge->waitingLabels(), 3u) << "only the label whose object is gone was dropped before the fault";
  // The text before the hyphen picks the product and the text after it is the price. Both labels
  // of P1 are filled by this one message and then leave the list.
  bridge->GetProductInfoSuccess("P1-6.00");
  EXPECT_EQ(first.text(), "6.00");
  EXPECT_EQ(second.text(), "6.00");
  EXPECT_EQ(other.text(), "");
  EXPECT_EQ(bridge->waitingLabels(), 1u) << "the label of P2 waits";
  bridge->GetProductInfoSuccess("P2-7.00-extra");
  EXPECT_EQ(other.text(), "7.00") << "cut at the first \"-\"";
  EXPECT_EQ(bridge->waitingLabels(), 0u);

  // Asked again for another product, a label waits for the last one only.
  bridge->GetProductPrice("P1", first);
  bridge->GetProductPrice("P2", first);
  EXPECT_EQ(bridge->waitingLabels(), 1u);
  // No label waits for P1 any more. Had the earlier request been kept, this label would now read
  // 1.00.
  bridge->GetProductInfoSuccess("P1-1.00");
  EXPECT_EQ(first.text(), "6.00");
}

TEST_F(XMIAPBridgeTest, ADroppedServiceIsRetriedSixTimesFiveSecondsFurtherEachUntilItConnects) {
  // Six drops in a row: reconnections after 5, 10, ... 30 s; the seventh drop does nothing.
  for (int i = 0; i < 7; ++i) bridge->ServiceDisconnected();
  EXPECT_EQ(bridge->reconnectAttempts(), XMIAPBridge::kMaxReconnects);
  EXPECT_TRUE(Logged("连接失败：6"));
  EXPECT_FALSE(Logged("连接失败：7"));
  // All the drops came at the same moment, so delays of 5, 10, up to 30 s end five seconds apart.
  // Each round checks that nothing happens after 4.75 s and that one call follows at 5 s.
  for (int attempt = 1; attempt <= 6; ++attempt) {
    SCOPED_TRACE(attempt);
    Seconds(4.75);
    EXPECT_EQ(Reconnects(), attempt - 1);
    Seconds(0.25);
    EXPECT_EQ(Reconnects(), attempt);
  }
  Seconds(20);
  EXPECT_EQ(Reconnects(), 6);
  // Neither the time that has passed nor the reconnect calls give attempts back; only
  // ServiceConnected does.
  bridge->ServiceDisconnected();
  EXPECT_EQ(bridge->reconnectAttempts(), 6) << "no attempt is left until a connection";

  // A connection starts the count again.
  engine::AndroidBridge::SendMessage("XMIAPBridge", "ServiceConnected");
  Frames(1);
  EXPECT_EQ(bridge->reconnectAttempts(), 0);
  engine::AndroidBridge::SendMessage("XMIAPBridge", "ServiceDisconnected");
  Frames(1);
  EXPECT_EQ(bridge->reconnectAttempts(), 1);
  Seconds(5);
  // The wait is 5 s again because the delay starts over with the count. The total is seven since
  // the list still holds the six earlier calls.
  EXPECT_EQ(Reconnects(), 7);
}

}  // namespace
