// The Android bridge: classes by full name, typed calls whose failures come back as results, the
// current activity in its three states, and messages delivered in a later frame, in order, with
// the undeliverable ones dropped.
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AndroidBridge.h"

namespace {

using engine::AndroidBridge;
using engine::AndroidJavaClass;
using engine::JavaArgs;
using engine::JavaResult;
using engine::JavaValue;

// A Java class with one static method of each kind the tests need, and instances that echo.
class Calculator : public engine::JavaClass {
 public:
  std::vector<std::string> calls;
  JavaResult InvokeStatic(std::string_view method, JavaArgs args) override {
    calls.emplace_back(method);
    if (method == "add" && args.size() == 2 && std::holds_alternative<int32_t>(args[0]) &&
        std::holds_alternative<int32_t>(args[1]))
      return JavaResult::Ok(std::get<int32_t>(args[0]) + std::get<int32_t>(args[1]));
    if (method == "add") return JavaResult::Fail("java.lang.IllegalArgumentException: add(int, int)");
    if (method == "greet" && args.size() == 1 && std::holds_alternative<std::string>(args[0]))
      return JavaResult::Ok("hello " + std::get<std::string>(args[0]));
    if (method == "reset") return JavaResult::Ok(std::monostate{});
    return engine::NoSuchMethod("Calculator", method);
  }
  engine::Result<std::shared_ptr<engine::JavaObject>> Construct(JavaArgs) override {
    struct Echo : engine::JavaObject {
      Echo() : JavaObject("test.Echo") {}
      JavaResult Invoke(std::string_view method, JavaArgs args) override {
        if (method == "echo" && args.size() == 1) return JavaResult::Ok(args[0]);
        return JavaObject::Invoke(method, args);
      }
    };
    return engine::Result<std::shared_ptr<engine::JavaObject>>::Ok(std::make_shared<Echo>());
  }
};

// A scene component that takes two operations and records what reached it.
class Receiver : public engine::Component, public engine::BridgeMessageReceiver {
 public:
  std::vector<std::string>* journal = nullptr;
  bool ReceiveBridgeMessage(std::string_view operation, const std::string* argument) override {
    if (operation != "Ping" && operation != "Say") return false;
    journal->push_back(gameObject().name() + "." + std::string(operation) + (argument ? "(" + *argument + ")" : ""));
    return true;
  }
};

class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainLoop::ResetForTests();
    AndroidBridge::Reset();
    spdlog::default_logger()->sinks().push_back(sink);
  }
  void TearDown() override {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    AndroidBridge::Reset();
    engine::MainLoop::ResetForTests();
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : sink->last_formatted())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  Receiver& MakeReceiver(const std::string& name) {
    Receiver& r = engine::GameObject::Create(name).AddComponent<Receiver>();
    r.journal = &journal;
    return r;
  }
  std::vector<std::string> journal;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
};

TEST_F(AndroidBridgeTest, ClassesAreFoundByFullNameAndCallsAnswerTypedResultsOrFailures) {
  EXPECT_FALSE(AndroidJavaClass::Find("test.Calculator").ok());
  EXPECT_NE(AndroidJavaClass::Find("test.Calculator").error().find("ClassNotFoundException"), std::string::npos);

  auto calculator = std::make_shared<Calculator>();
  AndroidBridge::Register("test.Calculator", calculator);
  EXPECT_FALSE(AndroidJavaClass::Find("Calculator").ok()) << "only the full name finds it";
  auto found = AndroidJavaClass::Find("test.Calculator");
  ASSERT_TRUE(found.ok());

  auto sum = found->CallStatic<int32_t>("add", int32_t{2}, int32_t{3});
  ASSERT_TRUE(sum.ok());
  EXPECT_EQ(sum.value(), 5);
  EXPECT_EQ(found->CallStatic<std::string>("greet", "you").value(), "hello you");
  EXPECT_TRUE(found->CallStatic<void>("reset").ok());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(found->CallStatic<JavaValue>("reset").value()));

  // Failures: wrong arguments, a wrong result type, a missing method.
  EXPECT_FALSE(found->CallStatic<int32_t>("add", "two", int32_t{3}).ok());
  auto asText = found->CallStatic<std::string>("add", int32_t{1}, int32_t{1});
  ASSERT_FALSE(asText.ok());
  EXPECT_NE(asText.error().find("ClassCastException"), std::string::npos);
  EXPECT_NE(found->CallStatic<void>("divide").error().find("NoSuchMethodError"), std::string::npos);

  // Instances.
  auto echo = found->New();
  ASSERT_TRUE(echo.ok());
  EXPECT_EQ(echo->Call<int64_t>("echo", int64_t{7}).value(), 7);
  EXPECT_FALSE(echo->Call<void>("shout").ok());

  AndroidBridge::Unregister("test.Calculator");
  EXPECT_FALSE(AndroidJavaClass::Find("test.Calculator").ok());
}

TEST_F(AndroidBridgeTest, TheCurrentActivityIsPresentAbsentOrUnreachable) {
  auto present = AndroidBridge::CurrentActivity();
  ASSERT_TRUE(present.ok());
  ASSERT_TRUE(present.value());
  EXPECT_EQ(present.value().object()->className(), AndroidBridge::kActivityClass);

  AndroidBridge::SetActivity(AndroidBridge::Activity::Absent);
  ASSERT_TRUE(AndroidBridge::CurrentActivity().ok());
  EXPECT_FALSE(AndroidBridge::CurrentActivity().value());

  AndroidBridge::SetActivity(AndroidBridge::Activity::Unreachable);
  EXPECT_FALSE(AndroidBridge::CurrentActivity().ok());
  EXPECT_FALSE(AndroidJavaClass::Find(AndroidBridge::kPlayerClass).ok());

  AndroidBridge::SetActivity(AndroidBridge::Activity::Present);
  EXPECT_TRUE(AndroidBridge::CurrentActivity().value());
}

TEST_F(AndroidBridgeTest, MessagesArriveInALaterFrameInTheOrderSentAndUndeliverableOnesAreDropped) {
  MakeReceiver("AdWrapper");
  // Sent from inside a frame's update: nothing arrives in that frame.
  struct Sender : engine::Component {
    int sends = 1;
    void Update() override {
      if (sends-- <= 0) return;
      AndroidBridge::SendMessage("AdWrapper", "Ping");
      AndroidBridge::SendMessage("AdWrapper", "Say", "first");
      AndroidBridge::SendMessage("Nobody", "Ping");
      AndroidBridge::SendMessage("AdWrapper", "Unknown");
      AndroidBridge::SendMessage("AdWrapper", "Say", "");
    }
  };
  engine::GameObject::Create("sender").AddComponent<Sender>();
  engine::MainLoop::RunFrame(1.0 / 60.0);
  EXPECT_TRUE(journal.empty()) << "delivered inside the frame that sent it";
  EXPECT_EQ(AndroidBridge::PendingMessages(), 5u);

  engine::MainLoop::RunFrame(1.0 / 60.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"AdWrapper.Ping", "AdWrapper.Say(first)", "AdWrapper.Say()"}));
  EXPECT_EQ(AndroidBridge::PendingMessages(), 0u);
  EXPECT_TRUE(Logged("bridge message Nobody.Ping dropped: there is no object named Nobody"));
  EXPECT_TRUE(Logged("bridge message AdWrapper.Unknown dropped: the object has no operation Unknown"));
}

TEST_F(AndroidBridgeTest, AMessageSentBeforeTheFirstFrameOrWhileOneIsDeliveredWaitsForTheNextFrame) {
  // A receiver that answers one message with another, as the Java side answers a call.
  struct Relay : engine::Component, engine::BridgeMessageReceiver {
    std::vector<uint64_t> frames;
    bool ReceiveBridgeMessage(std::string_view operation, const std::string*) override {
      if (operation != "Ping") return false;
      frames.push_back(engine::Time::frameCount());
      if (frames.size() < 3) AndroidBridge::SendMessage("Relay", "Ping");
      return true;
    }
  };
  Relay& relay = engine::GameObject::Create("Relay").AddComponent<Relay>();
  AndroidBridge::SendMessage("Relay", "Ping");
  for (int i = 0; i < 5; ++i) engine::MainLoop::RunFrame(1.0 / 60.0);
  EXPECT_EQ(relay.frames, (std::vector<uint64_t>{1, 2, 3}));

  // Reset drops what is still queued.
  AndroidBridge::SendMessage("Relay", "Ping");
  AndroidBridge::Reset();
  engine::MainLoop::RunFrame(1.0 / 60.0);
  EXPECT_EQ(relay.frames.size(), 3u);
  EXPECT_EQ(AndroidBridge::PendingMessages(), 0u);
}

}  // namespace
