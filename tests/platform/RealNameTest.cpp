// The real-name dialog: the inputs' validation, the service's answer, the play-time rule on the
// meta-game's clock and what is never logged.
#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "data/LocalPrefs.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/MetaClock.h"
#include "framework/UIManagers.h"
#include "platform/RealName.h"

namespace {

using namespace std::chrono;

// Serves both as the configured service address and as the base AddressFor builds on, so the
// address given to the fake transport and the one the dialog requests agree.
constexpr const char* kService = "https://identity.test/IDVerify";
// Born 2012-05-01: a minor. Born 1990-01-01: an adult.
constexpr const char* kMinorId = "110101201205011234";
// Six digits, the birth date, three digits and a capital X make 18 characters. The typing test
// counts on that X being the last character that still fits.
constexpr const char* kAdultId = "11010119900101123X";
constexpr const char* kName = "张三";  // two characters, six bytes

// Unix seconds of a local date and hour.
int64_t LocalMoment(int y, unsigned m, unsigned d, int hour, int minute) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0.
  t.tm_year = y - 1900;
  t.tm_mon = static_cast<int>(m) - 1;
  t.tm_mday = static_cast<int>(d);
  t.tm_hour = hour;
  t.tm_min = minute;
  // A negative value makes mktime work out whether daylight saving applies. Zero would claim
  // standard time and could move a summer hour by one.
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

// Adds to the platform fixture a fake HTTP transport, a fixed clock and one initialised dialog.
// Tests either call the dialog's handlers directly or play scripted input into its fields.
class RealNameTest : public PlatformTest {
 protected:
  void SetUp() override {
    // Must come first: the base installs a default ClientStaticConfig and an empty store, which
    // would wipe the settings made below.
    PlatformTest::SetUp();
    transport = std::make_shared<engine::FakeHttpTransport>();
    engine::SetHttpTransport(transport);
    ClientStaticConfig config;
    config.OpenRealName = true;
    config.IDAuthenticateURL = kService;
    // Month then day, without a year: at the tests' 2027 clock this is 5 January.
    config.ChildrenProtectionDay = {"01-05"};
    ClientStaticConfig::SetInstance(config);
    // Noon on 4 January is neither a protection day nor the permitted hour, so a test about a
    // minor has to set its own time.
    SetClock(2027, 1, 4, 12, 0);
    engine::GameObject& object = engine::RectTransform::Create("MenuRealName").gameObject();
    dialog = &object.AddComponent<RealName>();
    dialog->MenuID = MenuId::MenuRealName;
    dialog->Setup();
    dialog->Init();
  }
  // The clock source and the transport are process-wide and the base does not reset them, so they
  // are cleared here before the base clean-up.
  void TearDown() override {
    MetaClock::source = nullptr;
    engine::SetHttpTransport(nullptr);
    PlatformTest::TearDown();
  }
  void SetClock(int y, unsigned m, unsigned d, int hour, int minute) {
    const int64_t at = LocalMoment(y, m, d, hour, minute);
    // The moment is captured by value because the lambda outlives this call. The clock therefore
    // stands still while frames run, until the next SetClock.
    MetaClock::source = [at] { return at; };
  }
  std::string AddressFor(const std::string& name, const std::string& id) const {
    // Uses the dialog's own address builder, so a canned answer is filed under exactly the address
    // the dialog will ask for. The spelling of that address is pinned separately by the encoding
    // test.
    return RealName::RequestAddress(kService, name, id);
  }
  // Types both inputs, answers the request with `response` and presses Confirm.
  void Verify(const std::string& name, const std::string& id, engine::HttpResponse response) {
    // The answer has to be in place before the click, because the request may be served as soon as
    // frames run.
    transport->SetResponse(AddressFor(name, id), std::move(response));
    dialog->OnNameChanged(name);
    dialog->OnIdChanged(id);
    dialog->OnClickVerify();
    // Gives the request and its answer time to be handled; the callers check the outcome right
    // after Verify returns.
    Frames(3);
  }

  // Shared with the engine; the tests keep this handle to inspect which requests were sent.
  std::shared_ptr<engine::FakeHttpTransport> transport;
  RealName* dialog = nullptr;
};

// Lengths are counted in characters, not bytes: one Chinese character is three bytes and still too
// short, while two Latin letters are enough. Both typing orders are tried, since Confirm must come
// out the same whichever input changed last.
TEST_F(RealNameTest, TheInputsEnableConfirmOnlyWhenBothAreValid) {
  struct Case {
    const char* what;
    std::string name, id;
    bool confirm, wrongId, shortName;
  };
  // Identical digits suffice because this check looks at the length alone; 18 ones enable Confirm
  // although they hold no real birth date.
  const std::string id17(17, '1'), id18(18, '1'), id19(19, '1');
  const std::vector<Case> cases = {
      {"17 characters", kName, id17, false, true, false},
      {"18 characters", kName, id18, true, false, false},
      {"19 characters", kName, id19, false, true, false},
      {"one Chinese character", "张", id18, false, false, true},
      {"two Chinese characters", kName, id18, true, false, false},
      {"two Latin letters", "Li", id18, true, false, false},
      {"an 18-character ID with a Chinese character (20 bytes)", kName, "11010120120501123张", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the inputs and notices of the case before, so the result comes from this case's two
    // calls.
    dialog->Init();
    dialog->OnNameChanged(c.name);
    dialog->OnIdChanged(c.id);
    EXPECT_EQ(dialog->confirmEnabled(), c.confirm);
    EXPECT_EQ(dialog->noticeShown(RealName::kWrongIdLength), c.wrongId);
    EXPECT_EQ(dialog->noticeShown(RealName::kNameTooShort), c.shortName);
    // The same inputs typed the other way round.
    dialog->Init();
    dialog->OnIdChanged(c.id);
    dialog->OnNameChanged(c.name);
    EXPECT_EQ(dialog->confirmEnabled(), c.confirm);
  }
}

// Verification needs a successful HTTP status and a number of at least 0, once a byte-order mark
// and surrounding blanks are dropped. The 500 answer carries a valid 0 to show that the status
// counts too.
TEST_F(RealNameTest, TheAnswerIsABareNumber) {
  struct Case {
    const char* what;
    engine::HttpResponse response;
    bool verified;
  };
  // The byte-order mark and the 0 are separate literals because a hex escape takes in all hex
  // digits that follow it; joined, the 0 would become part of the last escape.
  const std::vector<Case> cases = {
      {"0 and a line break", engine::HttpResponse::Answer(200, "0\r\n"), true},
      {"a byte-order mark before 0", engine::HttpResponse::Answer(200, "\xEF\xBB\xBF" "0"), true},
      {"a positive number in spaces", engine::HttpResponse::Answer(200, " \t12 "), true},
      {"-1", engine::HttpResponse::Answer(200, "-1"), false},
      {"a text", engine::HttpResponse::Answer(200, "ok"), false},
      {"an empty body", engine::HttpResponse::Answer(200, ""), false},
      {"an HTTP error", engine::HttpResponse::Answer(500, "0"), false},
      {"a network error", engine::HttpResponse::Failure(engine::NetworkFailure::Timeout, "timeout"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have stored a verified player. Without the deletions a later refused
    // answer would still read as verified.
    engine::Store().DeleteKey("RealName");
    engine::Store().DeleteKey("IdentityCard");
    dialog->Init();
    Verify(kName, kAdultId, c.response);
    EXPECT_EQ(LocalPrefs::Instance().IsRealNameVerified(), c.verified);
    EXPECT_EQ(dialog->noticeShown(RealName::kVerificationFailed), !c.verified);
    if (!c.verified) {
      EXPECT_EQ(dialog->idText(), kAdultId) << "the inputs stay";
      // The text is the same as before, so the call itself counts as an edit and no real change is
      // needed to hide the notice.
      dialog->OnNameChanged(kName);
      EXPECT_FALSE(dialog->noticeShown(RealName::kVerificationFailed)) << "an edit hides the notice";
    }
  }
}

TEST_F(RealNameTest, TheRequestCarriesBothEncodedAndNeitherReachesTheLog) {
  Verify(kName, kAdultId, engine::HttpResponse::Answer(200, "0"));
  ASSERT_EQ(transport->requests().size(), 1u);
  // Written out in full instead of taken from AddressFor, so a change in the builder's parameters
  // or encoding shows up here. The two characters of the name become six percent-encoded UTF-8
  // bytes.
  EXPECT_EQ(transport->requests()[0].url,
            fmt::format("{}?appname=Quarnel&source=0&name=%E5%BC%A0%E4%B8%89&id=11010119900101123X", kService));
  // Also proves that the log is being captured, without which the absence checks below would pass
  // for nothing.
  EXPECT_TRUE(Logged("实名认证成功"));
  // Stored masked: only the birth date.
  EXPECT_EQ(LocalPrefs::Instance().GetIdentityCard(), "******19900101****");
  EXPECT_FALSE(Logged(kAdultId));
  EXPECT_FALSE(Logged("IDVerify"));
  EXPECT_FALSE(Logged("%E5%BC%A0"));
}

// The rule for a minor, at the meta-game's clock: only 20:00 to 20:59 of a protection day.
TEST_F(RealNameTest, AMinorPlaysOnlyInTheProtectionHour) {
  struct Case {
    unsigned day;
    int hour, minute;
    bool plays;
  };
  // 01-05 is the protection day, 01-04 is not.
  const std::vector<Case> cases = {{5, 19, 59, false}, {5, 20, 0, true},  {5, 20, 59, true}, {5, 21, 0, false},
                                   {4, 19, 59, false}, {4, 20, 0, false}, {4, 20, 59, false}, {4, 21, 0, false}};
  // The dialog sits in a real overlay list, so whether it closed itself can be read from the list.
  UIManagers& menus = engine::RectTransform::Create("UIManagers").gameObject().AddComponent<UIManagers>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "01-0" << c.day << " " << c.hour << ":" << c.minute);
    engine::Store().DeleteKey("RealName");
    SetClock(2027, 1, c.day, c.hour, c.minute);
    // Put back each round, because a case that allows play has taken it off the list.
    menus.AddOverlayMenu(dialog);
    Verify(kName, kMinorId, engine::HttpResponse::Answer(200, "0"));
    // Being verified and being allowed to play are separate: the minor is verified in all eight
    // cases, and the clock alone decides the rest.
    ASSERT_TRUE(LocalPrefs::Instance().IsRealNameVerified());
    EXPECT_EQ(dialog->overTimeShown(), !c.plays);
    EXPECT_EQ(menus.IsOverlayMenu(dialog), !c.plays) << "the dialog closes only when play is allowed";
    // The next start: a verified minor meets the dialog again outside the hour, its Init shows OverTime.
    EXPECT_EQ(RealName::ShouldOpen(), !c.plays);
    dialog->Init();
    EXPECT_EQ(dialog->overTimeShown(), !c.plays);
    menus.RemoveAllOverlayMenu(false);
  }
  // An adult always plays; with real names off nothing opens.
  SetClock(2027, 1, 4, 23, 0);
  // The loop's last case left the player verified, so swapping the card is enough to change the
  // age.
  LocalPrefs::Instance().SetIdentityCard(kAdultId);
  EXPECT_FALSE(RealName::ShouldOpen());
  LocalPrefs::Instance().SetIdentityCard(kMinorId);
  // Starts from a copy of the current configuration, so the switch is the one setting that
  // differs.
  ClientStaticConfig config = ClientStaticConfig::Instance();
  config.OpenRealName = false;
  ClientStaticConfig::SetInstance(config);
  EXPECT_FALSE(RealName::ShouldOpen());
}

// The player types into the dialog's fields: each keystroke reaches the dialog's checks, the ID
// field takes letters and digits up to 18, and Confirm sends what was typed.
TEST_F(RealNameTest, WhatThePlayerTypesIsCheckedAsTypedAndSent) {
  // The taps are aimed at the centres of on-screen rects, so the dialog needs a placed canvas and
  // one frame before the script is written.
  dialog->gameObject().AddComponent<engine::Canvas>().PlaceOnScreen();
  Frames(1);
  ASSERT_TRUE(dialog->IDInputFied && dialog->NameInputFied);
  // The first frame still to run. All script steps count from it, so each Play must run exactly
  // the frames its script covers or the later steps miss their frame.
  const uint64_t f = engine::Time::frameCount() + 1;
  engine::InputScript script;
  TapOn(script, f, *dialog->IDInputFied);
  // Two frames after the tap, so the field has focus before the text arrives. Play runs f to f +
  // 2.
  script.Type(f + 2, "1101-01张");
  Play(script, 3);
  EXPECT_EQ(dialog->idText(), "110101") << "only letters and digits";
  EXPECT_TRUE(dialog->noticeShown(RealName::kWrongIdLength));
  script = {};
  // Six characters are already in the field and twelve more fit, up to the capital X; the small x
  // and the 9 are dropped.
  script.Type(f + 3, "19900101123Xx9");
  Play(script, 1);
  EXPECT_EQ(dialog->idText(), kAdultId) << "18 characters at most";
  EXPECT_EQ(dialog->IDInputFied->text(), kAdultId);
  EXPECT_FALSE(dialog->noticeShown(RealName::kWrongIdLength));
  EXPECT_FALSE(dialog->confirmEnabled()) << "no name yet";

  script = {};
  TapOn(script, f + 4, *dialog->NameInputFied);
  script.Type(f + 6, "张");
  Play(script, 3);
  // Tapping the name field must also take focus from the ID field, or the name would be typed into
  // the ID.
  EXPECT_FALSE(dialog->IDInputFied->isFocused());
  EXPECT_TRUE(dialog->NameInputFied->isFocused());
  EXPECT_TRUE(dialog->noticeShown(RealName::kNameTooShort));
  EXPECT_FALSE(dialog->confirmEnabled());
  script = {};
  script.Type(f + 7, "三");
  script.KeyTap(f + 8, engine::Key::Backspace);
  Play(script, 2);
  EXPECT_EQ(dialog->nameText(), "张") << "the backspace took one whole character";
  EXPECT_FALSE(dialog->confirmEnabled());
  script = {};
  script.Type(f + 9, "三");
  Play(script, 1);
  EXPECT_EQ(dialog->nameText(), kName);
  EXPECT_FALSE(dialog->noticeShown(RealName::kNameTooShort));
  EXPECT_TRUE(dialog->confirmEnabled());

  transport->SetResponse(AddressFor(kName, kAdultId), engine::HttpResponse::Answer(200, "0"));
  script = {};
  // Four frames, f + 10 to f + 13, cover the press, the release and the handling of the answer.
  TapOn(script, f + 10, *dialog->Confirm);
  Play(script, 4);
  ASSERT_EQ(transport->requests().size(), 1u);
  EXPECT_EQ(transport->requests()[0].url, AddressFor(kName, kAdultId));
  EXPECT_TRUE(LocalPrefs::Instance().IsRealNameVerified());
  EXPECT_FALSE(Logged(kAdultId));
}

TEST_F(RealNameTest, EmptyInputsSendNothingAndQuitEndsTheGame) {
  dialog->OnClickVerify();
  // Now one input is filled and the name is still empty, which must block the request just as two
  // empty inputs do.
  dialog->OnIdChanged(kAdultId);
  dialog->OnClickVerify();
  // Lets frames pass so that a request started by either click would have reached the transport.
  Frames(2);
  EXPECT_TRUE(transport->requests().empty());
  dialog->QuitGame();
  EXPECT_TRUE(Quit());
}

}  // namespace
