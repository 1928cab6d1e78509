// The feedback panel: its notices, the encoding of the suggestion, feedback kept when it cannot be
// sent, cleared and closed on the service's answer, and no phone number in the log.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/UIFeedBack.h"

namespace {

// Ends in the question mark, so AddressFor can append the query directly; the log check further
// down looks for this same ending.
constexpr const char* kBase = "https://feedback.test/FeedBack?";
constexpr const char* kPhone = "13800138000";

// Every test gets its own fake transport and panel. Most tests call the panel's handlers directly,
// then compare the requests the transport recorded, or set the response for one exact address and
// let frames pass until the panel has reacted.
class UIFeedBackTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    transport = std::make_shared<engine::FakeHttpTransport>();
    engine::SetHttpTransport(transport);
    panel = &UIFeedBack::Create(engine::RectTransform::Create("Feedback").transform());
    panel->baseAddress = kBase;
    Frames(1);
  }
  void TearDown() override {
    // The transport is set for the whole process, so it is taken out here; otherwise a later test
    // could send through this one's fake.
    engine::SetHttpTransport(nullptr);
    PlatformTest::TearDown();
  }
  // The info text must be encoded already, because it is pasted in unchanged. The tests spell the
  // encoded form out by hand, so EncodeInfo is never checked against itself.
  static std::string AddressFor(const std::string& info) {
    return fmt::format("{}appname=qmvr&source=0&info={}", kBase, info);
  }
  bool Open() const { return panel->gameObject().activeSelf(); }
  // An empty reference counts as hidden too, so a false result does not prove that the notice
  // exists; the cases that expect true do.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

  std::shared_ptr<engine::FakeHttpTransport> transport;
  UIFeedBack* panel = nullptr;
};

TEST_F(UIFeedBackTest, TheNoticesAskForWhatIsMissing) {
  struct Case {
    const char* what;
    std::string phone, content;
    bool tips1, tips2;
  };
  // The phone is asked for first: with both missing only Tips1 shows, and Tips2 shows only when a
  // phone is there without a suggestion.
  const std::vector<Case> cases = {{"both empty", "", "", true, false},
                                   {"no suggestion", kPhone, "", false, true},
                                   {"no phone", "", "good game", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->OnPhoneChanged(c.phone);
    panel->OnContentChanged(c.content);
    panel->OnClickSend();
    EXPECT_EQ(Shown(panel->Tips1), c.tips1);
    EXPECT_EQ(Shown(panel->Tips2), c.tips2);
    // The added letter makes the text differ even in the cases without a suggestion, and it leaves
    // both notices hidden before the next case.
    panel->OnContentChanged(c.content + "x");
    EXPECT_FALSE(Shown(panel->Tips1) || Shown(panel->Tips2)) << "typing hides both";
  }
  // Frames pass before the count, so a request held back to a later frame would be caught as well.
  Frames(2);
  EXPECT_TRUE(transport->requests().empty());
}

TEST_F(UIFeedBackTest, TheSuggestionArrivesEncodedAsOneParameter) {
  struct Case {
    std::string text, encoded;
  };
  // A space becomes a plus, so a real plus has to become %2B, and & and = are escaped so that they
  // cannot end the parameter. Other characters are escaped byte by byte in UTF-8: 好 is the three
  // bytes E5 A5 BD.
  const std::vector<Case> cases = {{"a b", "a+b"},
                                   {"x&y=z", "x%26y%3Dz"},
                                   {"好玩", "%E5%A5%BD%E7%8E%A9"},
                                   {"100% fun?", "100%25+fun%3F"},
                                   {"plus+sign", "plus%2Bsign"}};
  for (const Case& c : cases) EXPECT_EQ(UIFeedBack::EncodeInfo(c.text), c.encoded) << c.text;

  panel->OnPhoneChanged(kPhone);
  panel->OnContentChanged("fun & 好玩");
  panel->OnClickSend();
  // No frame runs between the press and this check, so the request has to go out within
  // OnClickSend itself.
  ASSERT_EQ(transport->requests().size(), 1u);
  EXPECT_EQ(transport->requests()[0].url,
            AddressFor("PhoneNumber%3A13800138000+Suggestion%3Afun+%26+%E5%A5%BD%E7%8E%A9"));
}

TEST_F(UIFeedBackTest, FeedbackThatCannotBeSentIsKeptAndAnAnswerClearsIt) {
  const std::string address = AddressFor("PhoneNumber%3A13800138000+Suggestion%3Ahi");
  // One failure never reaches a server and the other is an answer with an error status; the panel
  // must treat both alike.
  const std::vector<engine::HttpResponse> failures = {
      engine::HttpResponse::Failure(engine::NetworkFailure::HostNotFound, "no host"),
      engine::HttpResponse::Answer(503, "busy")};
  for (const engine::HttpResponse& failure : failures) {
    transport->SetResponse(address, failure);
    panel->OnPhoneChanged(kPhone);
    panel->OnContentChanged("hi");
    panel->OnClickSend();
    Frames(3);
    EXPECT_TRUE(Open());
    EXPECT_EQ(panel->phone(), kPhone);
    EXPECT_EQ(panel->content(), "hi");
    EXPECT_TRUE(Shown(panel->SendFailedTips));
  }
  transport->SetResponse(address, engine::HttpResponse::Answer(200, "received"));
  // Nothing is typed again: this send relies on the phone and suggestion kept after the second
  // failure, and so goes to the same address.
  panel->OnClickSend();
  EXPECT_FALSE(Shown(panel->SendFailedTips)) << "a new send hides the old failure";
  Frames(3);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(panel->phone().empty());
  EXPECT_TRUE(panel->content().empty());
  EXPECT_TRUE(Logged("received"));
  EXPECT_FALSE(Logged(kPhone));
  // The address carries the phone number in its query, so it must stay out of the log as well as
  // the number itself.
  EXPECT_FALSE(Logged("FeedBack?"));
}

// The player types into the panel's fields: typing hides the notices, and Send sends what was typed.
TEST_F(UIFeedBackTest, WhatThePlayerTypesIsSent) {
  panel->gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
  Frames(1);
  ASSERT_TRUE(panel->phoneInput && panel->contentInput);
  engine::Component& send = *panel->transform().Find("BtnSend")->gameObject().GetComponent<engine::Button>();
  // The script's frame numbers all count from f, so each Play must run exactly up to the next
  // script's start: 2 frames lead to f + 2, and 3 more to f + 5.
  const uint64_t f = engine::Time::frameCount() + 1;
  engine::InputScript script;
  TapOn(script, f, send);
  Play(script, 2);
  EXPECT_TRUE(Shown(panel->Tips1));
  script = {};
  TapOn(script, f + 2, *panel->phoneInput);
  script.Type(f + 4, "138 0013");
  Play(script, 3);
  EXPECT_EQ(panel->phone(), "138 0013");
  EXPECT_FALSE(Shown(panel->Tips1)) << "typing hid the notice";
  script = {};
  TapOn(script, f + 5, *panel->contentInput);
  script.Type(f + 7, "fun & 好玩");
  // The tap comes one frame after the text, while the suggestion is still being edited, so a
  // single press has to end the editing and send the finished text.
  TapOn(script, f + 8, send);
  Play(script, 5);
  EXPECT_EQ(panel->content(), "fun & 好玩");
  EXPECT_FALSE(panel->contentInput->isFocused()) << "the press on Send ended the editing";
  ASSERT_EQ(transport->requests().size(), 1u);
  EXPECT_EQ(transport->requests()[0].url, AddressFor("PhoneNumber%3A138+0013+Suggestion%3Afun+%26+%E5%A5%BD%E7%8E%A9"));

  // The service's answer clears what was typed, fields and all.
  transport->SetResponse(transport->requests()[0].url, engine::HttpResponse::Answer(200, "ok"));
  panel->OnClickSend();
  Frames(3);
  EXPECT_FALSE(Open());
  EXPECT_EQ(panel->phoneInput->text(), "");
  EXPECT_EQ(panel->contentInput->text(), "");
}

// The second press comes before any frame has run, so the first request has no answer yet and the
// fields still hold their text.
TEST_F(UIFeedBackTest, TwoPressesSendTheSameFeedbackTwice) {
  panel->OnPhoneChanged(kPhone);
  panel->OnContentChanged("hi");
  panel->OnClickSend();
  panel->OnClickSend();
  ASSERT_EQ(transport->requests().size(), 2u);
  EXPECT_EQ(transport->requests()[0].url, transport->requests()[1].url);
}

}  // namespace
