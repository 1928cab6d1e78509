// The payment dispatcher and its pay managers: the stores the configuration makes, the product
// maps, the store's result texts, the stores asked for a purchase, the three answers of Google
// Play, goods granted once, and purchases that outlive a game killed on the way. The Google Play
// bridge is played by the desktop's stand-in store.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/KeyValueStore.h"
#include "framework/PaymentService.h"
#include "platform/GooglePaySDK.h"
#include "platform/GooglePlayStandIn.h"
#include "platform/IOSIAPBridge.h"
#include "platform/PayMgr.h"
#include "tests/platform/PlatformFixture.h"

namespace {

constexpr const char* kProduct = "PD01";
constexpr const char* kStoreProduct = "store.pd01";
// In SetProducts the game's product id stands before "|" and the store's id after it. "Ordinary"
// is a number under a name that is no pay manager; Init passes over it.
constexpr const char* kConfig = R"({"Ordinary": 1, "GooglePaySDK": {"SetProducts": "PD01|store.pd01"}})";

class PayTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    PaymentService::ForgetAllGoods();
    // The dispatcher is one object for the whole process, so it is reset on both sides of a test,
    // and the payment service is given it only after that.
    PayMgr::Instance()->Reset();
    PaymentService::Install(PayMgr::Instance());
    OrderPay({"GooglePay"});
  }
  void TearDown() override {
    PaymentService::ForgetAllGoods();
    // The service lets go of the dispatcher before the dispatcher is reset.
    PaymentService::Install(nullptr);
    PayMgr::Instance()->Reset();
    PlatformTest::TearDown();
  }
  static void OrderPay(std::vector<std::string> stores) {
    // The whole configuration is copied and one field replaced, so the other settings stay as they
    // were.
    ClientStaticConfig config = ClientStaticConfig::Instance();
    config.OrderPay = std::move(stores);
    ClientStaticConfig::SetInstance(config);
  }
  // Looks the manager up by name each time. After a simulated kill the old object is gone, so a
  // pointer kept from before would dangle; null means that the configuration made no such manager.
  static GooglePaySDK* Google() {
    engine::GameObject* object = engine::SceneManager::Find("GooglePaySDK");
    return object ? object->GetComponent<GooglePaySDK>() : nullptr;
  }
  // Builds a result of seven fields: "GPA.1" gives
  // GPA.1#store.pd01#secret-token-GPA.1#1#1700000000#1# with quantity 1, state 1 and an empty
  // payload after the last #.
  static std::string Text(const std::string& order, const std::string& product = kStoreProduct) {
    return order + "#" + product + "#secret-token-" + order + "#1#1700000000#1#";
  }
  // As the pass menu buys: what the success and failure actions hear.
  void Buy(const std::string& product = kProduct) {
    PaymentService::Pay(
        product,
        [this](const PurchaseResult& r) {
          heard.push_back(r.Kind);
          // True means that the goods were taken. The paid answer gets false, because nothing is
          // handed out before the store has consumed the order.
          return r.Kind == PurchaseKind::Consume && Goods(r);
        },
        [this](const std::string& reason) { failures.push_back(reason); });
  }
  // The goods of the product: granted once, the grant and its mark kept in the store. While
  // `saving` is off the grant cannot be saved (not taken).
  bool Goods(const PurchaseResult& r) {
    if (r.Kind != PurchaseKind::Consume) return false;
    // Goods granted earlier count as taken: answering false would leave the order owed for good.
    if (engine::Store().GetInt("Granted") == 1) return true;
    if (!saving) return false;
    // This counts real grants, so a double delivery would show as 2; the mark below stops the next
    // one.
    engine::Store().SetInt("Grants", engine::Store().GetInt("Grants") + 1);
    engine::Store().SetInt("Granted", 1);
    return true;
  }
  static int Grants() { return engine::Store().GetInt("Grants"); }

  std::vector<PurchaseKind> heard;
  std::vector<std::string> failures;
  bool saving = true;
};

// --- the stores the configuration makes ---

struct ConfigCase {
  const char* what;
  const char* text;
  bool initialised;
  bool google;                               // the Google Play manager is made
  std::map<std::string, std::string> products;
  const char* logged;                        // a line that says what was skipped; empty: none
};

TEST_F(PayTest, TheConfigurationMakesOnlyTheKnownPayManagersWithTheirProducts) {
  // A name that is no pay manager is passed over and Init still succeeds. A forbidden operation is
  // skipped while the one beside it is carried out, so the map holds PD01. Only a text that is no
  // JSON object leaves the dispatcher uninitialised.
  const ConfigCase cases[] = {
      {"Google Play with its products", kConfig, true, true, {{"PD01", "store.pd01"}}, ""},
      {"an unknown name", R"({"NoSuchPay": {"SetProducts": "PD01|x"}})", true, false, {}, ""},
      {"a game class that is no pay manager", R"({"SDKManager": {"SetProducts": "PD01|x"}})", true, false, {}, ""},
      {"an operation not allowed", R"({"GooglePaySDK": {"EnableDebug": "true", "SetProducts": "PD01|x"}})", true,
       true, {{"PD01", "x"}}, "GooglePaySDK.EnableDebug is no operation"},
      {"an operation without text", R"({"GooglePaySDK": {"SetProducts": 5}})", true, true, {},
       "GooglePaySDK.SetProducts is not a text"},
      {"a value that is no object", R"({"GooglePaySDK": "PD01|x"})", true, false, {}, "GooglePaySDK is not an object"},
      {"an empty text", "", false, false, {}, ""},
      {"no JSON object", "[1, 2]", false, false, {}, "not a JSON object"},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The objects of the row before are removed, or Google() would find a manager that this row
    // did not make.
    engine::MainLoop::ResetForTests();
    PayMgr::Instance()->Reset();
    PayMgr::Instance()->Init(c.text);
    EXPECT_EQ(PayMgr::Instance()->initialised(), c.initialised);
    EXPECT_EQ(engine::SceneManager::Find("NoSuchPay"), nullptr);
    EXPECT_EQ(engine::SceneManager::Find("SDKManager"), nullptr);
    GooglePaySDK* google = Google();
    // ASSERT leaves the test on a mismatch, before the manager is used.
    ASSERT_EQ(google != nullptr, c.google);
    if (google) {
      EXPECT_EQ(google->products(), c.products);
    }
    if (*c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }
  // Initialised once: a later text makes nothing more.
  PayMgr::Instance()->Init(kConfig);
  ASSERT_TRUE(PayMgr::Instance()->initialised());
  PayMgr::Instance()->Init(R"({"IOSIAPBridge": {"SetProducts": "PD01|x"}})");
  EXPECT_EQ(engine::SceneManager::Find("IOSIAPBridge"), nullptr);
}

struct ProductsCase {
  const char* text;
  std::map<std::string, std::string> products;
  const char* logged;
};

TEST_F(PayTest, SetProductsMapsEachItemOnceAndSkipsMalformedOnes) {
  // Items are divided by # and each is split at |. An item without | is skipped and the ones after
  // it still count, and of two items with the same product the first is kept. An empty text is no
  // item and no mistake.
  const ProductsCase cases[] = {
      {"A|a#B|b", {{"A", "a"}, {"B", "b"}}, ""},
      {"", {}, ""},
      {"A", {}, "\"A\" has no \"|\""},
      {"A|a#B#C|c", {{"A", "a"}, {"C", "c"}}, "\"B\" has no \"|\""},
      {"A|a#A|b", {{"A", "a"}}, "\"A\" is mapped already"},
  };
  for (const ProductsCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The manager must be a new one for each row: with the map of the row before, "A" would
    // already be mapped.
    engine::MainLoop::ResetForTests();
    GooglePaySDK* manager = GooglePaySDK::GetInstance();
    manager->SetProducts(c.text);
    EXPECT_EQ(manager->products(), c.products);
    if (*c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

// --- the store's result texts ---

struct TextCase {
  const char* what;
  std::string text;
  bool read;
  PurchaseResult expected;
};

TEST_F(PayTest, AResultTextIsReadOnlyWhenItsSevenFieldsAreWhole) {
  PurchaseResult full;
  full.OrderId = "GPA.1";
  full.ProductId = "p";
  full.PurchaseToken = "secret";
  full.Quantity = 2;
  full.PurchaseTime = 9000000000;  // past 32 bits
  full.PurchaseState = 1;
  full.Payload = "load";
  PurchaseResult emptyNumbers = full;
  emptyNumbers.Quantity = 0;
  emptyNumbers.PurchaseState = 0;
  PurchaseResult hashInPayload = full;
  hashInPayload.Payload = "a#b";
  // The payload is the seventh field and takes everything after the sixth #, so "a#b" stays whole.
  // Empty numbers read as 0, but a text that is no number, or a state too large for 32 bits,
  // refuses the whole result instead of cutting it. The time is 64 bits wide, so 9000000000 is
  // fine there.
  const TextCase cases[] = {
      {"seven fields, a 64-bit time", "GPA.1#p#secret#2#9000000000#1#load", true, full},
      {"empty numbers stay 0", "GPA.1#p#secret##9000000000##load", true, emptyNumbers},
      {"a payload holding #", "GPA.1#p#secret#2#9000000000#1#a#b", true, hashInPayload},
      {"six fields", "GPA.1#p#secret#2#9000000000#1", false, {}},
      {"empty", "", false, {}},
      {"a quantity that is no number", "GPA.1#p#secret#two#9000000000#1#load", false, {}},
      {"a state past 32 bits", "GPA.1#p#secret#2#9000000000#9000000000#load", false, {}},
      {"a time that is no number", "GPA.1#p#secret#2#soon#1#load", false, {}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<PurchaseResult> r = PurchaseResult::Parse(c.text, &error);
    // A mismatch ends the test here, so the result is not read below when there is none.
    ASSERT_EQ(r.has_value(), c.read) << error;
    if (!r) {
      // A refused text must say why.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(r->OrderId, c.expected.OrderId);
    EXPECT_EQ(r->ProductId, c.expected.ProductId);
    EXPECT_EQ(r->PurchaseToken, c.expected.PurchaseToken);
    EXPECT_EQ(r->Quantity, c.expected.Quantity);
    EXPECT_EQ(r->PurchaseTime, c.expected.PurchaseTime);
    EXPECT_EQ(r->PurchaseState, c.expected.PurchaseState);
    EXPECT_EQ(r->Payload, c.expected.Payload);
    EXPECT_EQ(PurchaseResult::Parse(r->ToText())->Payload, r->Payload) << "written back as it was read";
    // The token is left out here but kept by ToText, so only the log form belongs in a log line.
    EXPECT_EQ(r->ToLogText().find("secret"), std::string::npos) << "the log form leaves the token out";
  }
  // A local purchase builds its order id by writing the first number and the milliseconds one
  // after the other: 10000 and 1700000000123 give "100001700000000123". The purchase time is cut
  // to seconds.
  const PurchaseResult local = PurchaseResult::Local(PurchaseKind::Consume, 10000, 1700000000123);
  EXPECT_EQ(local.OrderId, "100001700000000123");
  EXPECT_EQ(local.ProductId, local.OrderId);
  EXPECT_EQ(local.PurchaseTime, 1700000000);
  EXPECT_EQ(local.PurchaseState, 1);
}

// --- the stores asked ---

TEST_F(PayTest, APurchaseAsksEveryListedStoreInOrderAndAnUnknownProductAsksNone) {
  GooglePlayStandIn& store = GooglePlayStandIn::Install({{kStoreProduct, "Txt_Product_PD01"}},
                                                        [](const std::string&, std::function<void(bool)>) {
                                                          engine::log::Info("the stand-in store asks the player");
                                                          // The callback says that the player was asked but
                                                          // never calls the answer function, so the purchase
                                                          // stays open and waiting() can be checked.
                                                          return true;
                                                        });
  // "Steam" has no manager here; it is passed over without a failure, and the store after it is
  // still asked.
  OrderPay({"GooglePay", "Steam", "IOSPay"});
  PayMgr::Instance()->Init(R"({"GooglePaySDK": {"SetProducts": "PD01|store.pd01"},
                               "IOSIAPBridge": {"SetProducts": "PD01|ios.pd01"}})");
  ASSERT_TRUE(Google() && Google()->bound());
  Buy("PD99");
  EXPECT_EQ(store.calls, (std::vector<std::string>{"bind"})) << "an unknown product asks no store";
  EXPECT_FALSE(Logged("Not Support"));
  Buy();
  EXPECT_EQ(store.calls, (std::vector<std::string>{"bind", "StartPay"}));
  const std::string log = Log();
  const size_t ios = log.find("IOSIAPBridgeInitSDK Not Support!");
  ASSERT_NE(ios, std::string::npos);
  // If the line were missing, find would give npos, the largest size_t, and the comparison would
  // fail as well.
  EXPECT_LT(log.find("the stand-in store asks the player"), ios) << "Google Play is asked first";
  EXPECT_TRUE(Google()->waiting());
  EXPECT_TRUE(IOSIAPBridge::GetInstance()->waiting()) << "iOS waits for an answer only its native side sends";
  EXPECT_TRUE(failures.empty());

  // Nothing listed: nothing is asked.
  OrderPay({});
  store.calls.clear();
  Buy();
  EXPECT_TRUE(store.calls.empty());
  // With no store listed the purchase ends silently: neither action is called.
  EXPECT_TRUE(failures.empty());
}

// --- Google Play's answers ---

TEST_F(PayTest, GooglePlayAnswersPaidThenConsumedOrFailedAndALateFailIsNotHeard) {
  PayMgr::Instance()->Init(kConfig);  // no bridge: the answers are sent by the test
  GooglePaySDK* google = Google();
  ASSERT_NE(google, nullptr);
  EXPECT_FALSE(google->bound());
  EXPECT_TRUE(Logged("[GooglePaySDK] init sdk fail."));

  Buy();
  EXPECT_TRUE(google->waiting()) << "the actions wait though no request could go out";
  // The paid answer is passed on but the actions are kept, because the consumed answer that brings
  // the goods is still to come.
  google->onPurchasesUpdated(Text("GPA.1"));
  EXPECT_EQ(heard, (std::vector<PurchaseKind>{PurchaseKind::Purchase}));
  EXPECT_TRUE(google->waiting()) << "paid: the actions stay";
  google->onConsumeSus(Text("GPA.1"));
  EXPECT_EQ(heard, (std::vector<PurchaseKind>{PurchaseKind::Purchase, PurchaseKind::Consume}));
  EXPECT_FALSE(google->waiting()) << "consumed: the actions are dropped";
  EXPECT_EQ(Grants(), 1);
  // With the actions dropped, a failure after the goods cannot reach a player who already has
  // them.
  google->onPurchasesFail("late");
  EXPECT_TRUE(failures.empty()) << "a late failure is heard by no one";

  Buy();
  google->onPurchasesFail("BILLING_UNAVAILABLE");
  EXPECT_EQ(failures, (std::vector<std::string>{"BILLING_UNAVAILABLE"})) << "the store's text unchanged";
  EXPECT_FALSE(google->waiting());
  // The record appears only for a paid order, so a failure before payment leaves nothing to
  // deliver later.
  EXPECT_FALSE(engine::Store().HasKey(google->RecordKey())) << "nothing was paid: nothing is owed";
  EXPECT_EQ(Grants(), 1);
}

TEST_F(PayTest, OnlyTheAskedOrderIsGrantedAndOnlyOnce) {
  PayMgr::Instance()->Init(kConfig);
  GooglePaySDK* google = Google();
  ASSERT_NE(google, nullptr);

  // Another product's answer fails the purchase and grants nothing.
  Buy();
  google->onConsumeSus(Text("GPA.9", "store.other"));
  EXPECT_TRUE(heard.empty());
  ASSERT_EQ(failures.size(), 1u);
  // The failure names the product that came back, not the one that was asked for.
  EXPECT_NE(failures[0].find("store.other"), std::string::npos);
  // An answer that cannot be read fails too.
  Buy();
  // Five fields instead of seven. Each failure drops the actions, so every further try needs its
  // own Buy.
  google->onConsumeSus("GPA.1#store.pd01#tok#1#1");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(failures.size(), 2u);
  Buy();
  // Seven fields, but the quantity is no number; the paid answer is refused just like a consumed
  // one.
  google->onPurchasesUpdated("GPA.1#store.pd01#tok#many#1#1#");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(failures.size(), 3u);

  // A repeated answer of a consumed order is ignored.
  Buy();
  google->onConsumeSus(Text("GPA.2"));
  // The order was consumed a moment ago, so neither the repeated answer nor a late paid one for
  // the same order reaches the actions or counts as a failure.
  google->onConsumeSus(Text("GPA.2"));
  google->onPurchasesUpdated(Text("GPA.2"));
  EXPECT_EQ(heard, (std::vector<PurchaseKind>{PurchaseKind::Consume}));
  EXPECT_EQ(Grants(), 1);
  EXPECT_EQ(failures.size(), 3u);

  // Two listed stores that both answer: the goods are granted once.
  engine::Store().SetInt("Granted", 0);
  engine::Store().SetInt("Grants", 0);
  OrderPay({"GooglePay", "IOSPay"});
  IOSIAPBridge* ios = IOSIAPBridge::GetInstance();
  ios->SetProducts("PD01|ios.pd01");
  Buy();
  google->onConsumeSus(Text("GPA.3"));
  ios->onConsumeSus(Text("IOS.3", "ios.pd01"));
  // One answer from GPA.2 and one from each store make three, so both stores were heard; it is the
  // mark in Goods that keeps the grant at one.
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(Grants(), 1);
}

TEST_F(PayTest, AnOrderNotTakenIsDeliveredAgainWithoutAskingTwice) {
  int asked = 0;
  GooglePlayStandIn::Install({{kStoreProduct, "Txt_Product_PD01"}},
                             [&asked](const std::string&, std::function<void(bool)> answer) {
                               ++asked;
                               answer(true);
                               return true;
                             });
  PayMgr::Instance()->Init(kConfig);
  // The store is paid and consumes the order, but the goods cannot be saved, so the order stays in
  // the game's record.
  saving = false;
  Buy();
  Frames(3);
  EXPECT_EQ(Grants(), 0);
  EXPECT_TRUE(engine::Store().HasKey(Google()->RecordKey())) << "owed";
  saving = true;
  // This Buy finds the recorded order and delivers it before it returns, with no frame run; the
  // store is not asked, so the player does not pay twice.
  Buy();
  EXPECT_EQ(Grants(), 1);
  EXPECT_EQ(asked, 1) << "the paid order is not asked for again";
  EXPECT_FALSE(engine::Store().HasKey(Google()->RecordKey()));
  Frames(3);
  // Further frames bring no late answer that would grant again.
  EXPECT_EQ(Grants(), 1);
}

// --- purchases that outlive the game ---

class PayRestartTest : public PayTest {
 protected:
  // The stand-in store answers each confirmation at once; it keeps its orders in the store.
  void StartGame() {
    GooglePlayStandIn::Install({{kStoreProduct, "Txt_Product_PD01"}}, [this](const std::string&, std::function<void(bool)> answer) {
      ++asked;
      answer(true);
      return true;
    });
    PayMgr::Instance()->Reset();
    PaymentService::RegisterGoods(kProduct, [this](const PurchaseResult& r) { return Goods(r); });
    PayMgr::Instance()->Init(kConfig);
  }
  // The process dies: the answers on their way and every object go; the store stays.
  static void Kill() {
    engine::MainThreadQueue::Clear();
    engine::MainLoop::ResetForTests();
    engine::AndroidBridge::Reset();
    PaymentService::ForgetAllGoods();
  }
  // Started again and run until the store's reports settled.
  void Restart() {
    Kill();
    StartGame();
    Frames(4);
  }
  // Checks the grant and the empty record, then starts the game once more, because an order that
  // is still open somewhere would show up only at a further start.
  void ExpectGrantedOnceAndNothingOwed() {
    EXPECT_EQ(Grants(), 1);
    EXPECT_FALSE(engine::Store().HasKey(Google()->RecordKey()));
    ASSERT_NE(GooglePlayStandIn::Current(), nullptr);
    EXPECT_TRUE(GooglePlayStandIn::Current()->OpenOrders().empty()) << "consumed at the store";
    Restart();
    EXPECT_EQ(Grants(), 1) << "a later start grants nothing more";
    EXPECT_FALSE(Logged("stand-in-token")) << "the purchase token is in no log line";
  }
  // Counts how often the player was asked, over all starts of one test.
  int asked = 0;
};

TEST_F(PayRestartTest, KilledAfterTheStoreAcceptedThePurchaseIsGrantedAtTheNextStart) {
  StartGame();
  Buy();
  // No frame has run since Buy: the store holds the paid order, but its answer is still queued and
  // the game has recorded nothing. Only the store's open order can bring the goods.
  ASSERT_EQ(asked, 1);
  ASSERT_EQ(GooglePlayStandIn::Current()->OpenOrders().size(), 1u) << "the store took the payment";
  Restart();
  ExpectGrantedOnceAndNothingOwed();
  // Still 1, so the goods came from the old order and not from a second purchase.
  EXPECT_EQ(asked, 1);
}

TEST_F(PayRestartTest, KilledBetweenPaidAndConsumedThePurchaseIsGrantedAtTheNextStart) {
  StartGame();
  Buy();
  // One frame lets only the paid answer through; the consumed one would come in a later frame.
  Frames(1);
  ASSERT_EQ(heard, (std::vector<PurchaseKind>{PurchaseKind::Purchase}));
  const std::string record = engine::Store().GetString(Google()->RecordKey());
  EXPECT_NE(record.find("GPA.STANDIN-0001"), std::string::npos) << "the paid order is recorded";
  // The record needs the order, not its token, so the token must not lie in the save data.
  EXPECT_EQ(record.find("stand-in-token"), std::string::npos) << "without its token";
  EXPECT_EQ(Grants(), 0);
  Restart();
  ExpectGrantedOnceAndNothingOwed();
}

TEST_F(PayRestartTest, KilledAfterConsumedButBeforeTheGrantWasSavedThePurchaseIsGrantedAtTheNextStart) {
  StartGame();
  saving = false;
  Buy();
  // Three frames bring both answers, while the unsaved goods are not taken.
  Frames(3);
  ASSERT_EQ(heard, (std::vector<PurchaseKind>{PurchaseKind::Purchase, PurchaseKind::Consume}));
  EXPECT_EQ(Grants(), 0);
  // The store has nothing left to report, so here it is the game's own record that must deliver
  // the order at the next start.
  EXPECT_TRUE(GooglePlayStandIn::Current()->OpenOrders().empty()) << "the store consumed it";
  saving = true;
  Restart();
  ExpectGrantedOnceAndNothingOwed();
}

TEST_F(PayRestartTest, ACancelledPurchaseLeavesNothingOwed) {
  GooglePlayStandIn::Install({{kStoreProduct, "Txt_Product_PD01"}},
                             [](const std::string&, std::function<void(bool)> answer) {
                               answer(false);
                               return true;
                             });
  PaymentService::RegisterGoods(kProduct, [this](const PurchaseResult& r) { return Goods(r); });
  PayMgr::Instance()->Init(kConfig);
  Buy();
  Frames(2);
  EXPECT_EQ(failures, (std::vector<std::string>{"cancelled"}));
  EXPECT_FALSE(engine::Store().HasKey(Google()->RecordKey()));
  Restart();
  EXPECT_EQ(Grants(), 0);
}

}  // namespace
