// The event uploader: the user id, the signed forms of the login, online-time and video reports,
// the speed-up offer's entry, what is never sent or logged, and the service's reply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Time.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "framework/MetaClock.h"
#include "platform/ServiceSettings.h"
#include "platform/VantisManager.h"

namespace {

using KestrelSDK::ReportKind;
using KestrelSDK::ReportRecord;
using KestrelSDK::VantisManager;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kAppId = "ABCDEFGHIJ0123456789";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
// Tests with a fixed digest store this id before they call Make(), because a newly generated id
// would change the signed text and with it the digest.
constexpr const char* kStoredId = "vw_ABCDEFGHIJ0123456789_17_1A-2B3-8C4-D5";
constexpr int64_t kNow = 1'800'014'400;  // 2027-01-15 12:00:00 UTC

// Undoes form encoding in one pass. A decoded character is not looked at again, so %2B stays a
// plus while a bare plus becomes a space: "a%2Bb+c" gives "a+b c". A percent sign without two
// characters after it is copied as it stands.
std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// "prefix" + "xx-xxx-yxx-xx": x an upper-case hexadecimal digit, y one of 8, 9, A and B.
bool HasIdShape(std::string_view id, std::string_view prefix) {
  constexpr std::string_view kTemplate = "xx-xxx-yxx-xx";
  // The exact length is settled first, which keeps every index in the loop below inside the id.
  if (!id.starts_with(prefix) || id.size() != prefix.size() + kTemplate.size()) return false;
  for (size_t i = 0; i < kTemplate.size(); ++i) {
    const char c = id[prefix.size() + i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    // The condition is true for a wrong character: a hyphen place needs a hyphen, a y place one of
    // its four digits, and an x place any upper-case hexadecimal digit.
    if (kTemplate[i] == '-' ? c != '-' : kTemplate[i] == 'y' ? std::string_view("89AB").find(c) == std::string_view::npos : !hex)
      return false;
  }
  return true;
}

// Splits first and decodes afterwards, so an encoded & or = stays inside its value. The pairs keep
// the order of the body, which lets the tests compare them by position.
Fields FormOf(const std::string& body) {
  Fields fields;
  size_t start = 0;
  while (start <= body.size()) {
    // For the last pair find returns npos, which min cuts down to the body's length. In "a=1&b=2"
    // the ends are 3 and 7; start then becomes 8, past the length of 7, and the loop stops.
    const size_t end = std::min(body.find('&', start), body.size());
    const std::string_view pair = std::string_view(body).substr(start, end - start);
    const size_t equals = pair.find('=');
    fields.emplace_back(Decode(pair.substr(0, equals)), Decode(pair.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

// The settings, clock, transport and the manager's static members are shared by the whole process,
// so SetUp replaces them and TearDown puts them back. SetUp creates no manager, since creation
// already posts the login: a test first stores an id or changes a setting, then calls Make().
class VantisManagerTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    VantisManager::ResetForTests();
    transport = std::make_shared<engine::FakeHttpTransport>();
    engine::SetHttpTransport(transport);
    setenv(ServiceSettings::kUploadUrlVariable, "https://upload.test/", 1);
    setenv(ServiceSettings::kUploadAppIdVariable, kAppId, 1);
    setenv(ServiceSettings::kUploadSecretVariable, kSecret, 1);
    // The function reads the fixture's own now at each call, so a test moves the clock by changing
    // that field. It holds a pointer to the fixture and must therefore be removed in TearDown.
    MetaClock::source = [this] { return now; };
  }
  void TearDown() override {
    unsetenv(ServiceSettings::kUploadUrlVariable);
    unsetenv(ServiceSettings::kUploadAppIdVariable);
    unsetenv(ServiceSettings::kUploadSecretVariable);
    MetaClock::source = nullptr;
    VantisManager::ResetForTests();
    engine::SetHttpTransport(nullptr);
    PlatformTest::TearDown();
  }

  VantisManager& Make() {
    return engine::GameObject::Create("VantisManager").AddComponent<VantisManager>();
  }
  std::vector<engine::HttpRequest> Posts() const { return transport->requests(); }
  // Gives an empty form when nothing was posted, because back() on an empty vector is undefined.
  Fields LastForm() const {
    const auto posts = Posts();
    return posts.empty() ? Fields{} : FormOf(posts.back().body);
  }

  int64_t now = kNow;
  std::shared_ptr<engine::FakeHttpTransport> transport;
};

TEST_F(VantisManagerTest, TheUserIdHasItsShapeAndIsStoredOnce) {
  VantisManager& first = Make();
  const std::string id = VantisManager::uuidStr;
  EXPECT_TRUE(HasIdShape(id, "vw_ABCDEFGHIJ0123456789_18_")) << id;
  EXPECT_EQ(engine::Store().GetString(std::string(VantisManager::kUuidKeyPrefix) + kAppId), id);
  EXPECT_EQ(VantisManager::openid, id);
  // Later calls, and a later start, read the stored id.
  now += 86400 * 400;
  EXPECT_EQ(first.generateUUID(), id);
  // The reset stands for a new start of the game: the second manager has to take the id from the
  // store and not make another, although the clock has moved on 400 days.
  VantisManager::ResetForTests();
  Make();
  EXPECT_EQ(VantisManager::uuidStr, id);
}

TEST_F(VantisManagerTest, TheLoginIsPostedSignedAtCreation) {
  // Has to come before Make(), which settles the user id and sends the login with it.
  engine::Store().SetString(std::string(VantisManager::kUuidKeyPrefix) + kAppId, kStoredId);
  Make();
  Frames(1);
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].url, "https://upload.test/v1/login");
  EXPECT_EQ(posts[0].method, engine::HttpMethod::PostForm);
  // The digest was computed apart from the game's code (md5sum over the sorted pairs and the secret).
  const Fields expected = {{"appid", kAppId},    {"userId", kStoredId}, {"platform", "1"},
                           {"source", "1"},      {"node", "1"},         {"timestamp", "1800014400"},
                           {"sign", "eacfca29fc37e24a6ebafa42f5888633"}};
  // The order counts here: the pairs travel in the order listed with the sign last, although the
  // digest is taken over the sorted pairs.
  EXPECT_EQ(FormOf(posts[0].body), expected);
}

TEST_F(VantisManagerTest, EachReportIsStampedWhenSentAndTheOnlineTimeCountsFromStartUp) {
  engine::Store().SetString(std::string(VantisManager::kUuidKeyPrefix) + kAppId, kStoredId);
  engine::Time::Reset();
  VantisManager& manager = Make();
  // The ids the first report sends are in the record from creation, so a report copies none.
  EXPECT_EQ(manager.onlineTimeRecord().appid, kAppId);
  EXPECT_EQ(manager.onlineTimeRecord().userId, kStoredId);
  // The clock moves after the manager was created, so the expected timestamp, ten seconds later
  // than kNow, shows that the record is stamped on sending and not on creation.
  now += 10;
  // The first online-time report comes after 10 s of real time, whatever the game's speed.
  engine::Time::SetTimeScale(0.f);
  // The two frame counts enclose the tenth second: after 599 frames the login is still alone, and
  // after 601 the report is out, with the game's time standing still.
  Frames(599);
  ASSERT_EQ(Posts().size(), 1u) << "only the login before 10 s";
  Frames(2);
  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts().back().url, "https://upload.test/v1/online_time");
  const Fields expected = {{"appid", kAppId},  {"userId", kStoredId}, {"platform", "1"},
                           {"source", "1"},    {"node", "1"},         {"timestamp", "1800014410"},
                           {"len", "10"},      {"sign", "c7699847eb90ad30236cf9dcd3af86d1"}};
  EXPECT_EQ(LastForm(), expected);
  // The reused record carries the time of each report, and the length since start-up.
  now += 3000;
  // The length follows the unscaled running time and not the clock. The clock jumps by 3000 s but
  // the running time by 25 s, so len goes from 10 to 35 while the timestamp goes from 1800014410
  // to 1800017410.
  engine::Time::state().unscaledTime += 25.0;
  manager.UpLoadTimeEvent();
  Frames(1);
  const Fields later = LastForm();
  EXPECT_EQ(later[5], (std::pair<std::string, std::string>{"timestamp", "1800017410"}));
  EXPECT_EQ(later[6].second, "35");
  EXPECT_EQ(manager.onlineTimeRecord().timestamp, 1'800'017'410);
  // Takes back the zero time scale and the added 25 s, which would otherwise reach the next test.
  engine::Time::Reset();
}

TEST_F(VantisManagerTest, TheSpeedUpOfferReportsItsStepsWithTheVideoUnitRule) {
  engine::Store().SetString(std::string(VantisManager::kUuidKeyPrefix) + kAppId, kStoredId);
  Make();
  struct Case { int type; const char* unit; };
  // Types 1 and 2 report the unit as "video" whatever id the caller passes; types 3 and 4 report
  // the caller's own 77.
  for (const Case c : {Case{1, "video"}, Case{2, "video"}, Case{3, "77"}, Case{4, "77"}}) {
    VantisManager::ReporterRewardAd("2倍加速", c.type, "77");
    const Fields form = LastForm();
    ASSERT_EQ(form.size(), 10u);
    EXPECT_EQ(Posts().back().url, "https://upload.test/v1/video");
    EXPECT_EQ(form[6], (std::pair<std::string, std::string>{"name", "2倍加速"}));
    EXPECT_EQ(form[7].second, std::to_string(c.type));
    EXPECT_EQ(form[8], (std::pair<std::string, std::string>{"unitId", c.unit})) << "type " << c.type;
  }
  VantisManager::ReporterRewardAd("2倍加速", 2, "77");
  // The digest belongs to exactly this call: the name, type 2, the stored id and the time kNow all
  // go into the signed text, so a change to one of them needs a new digest.
  EXPECT_EQ(LastForm().back().second, "78e8b29715f9ad59f0073b505196823a");
}

TEST_F(VantisManagerTest, WithoutALiveManagerTheOfferReportsNothing) {
  // No manager exists yet at this point, so the static entry has no instance to report through and
  // must simply return.
  VantisManager::ReporterRewardAd("4倍加速", 4, "9");
  EXPECT_TRUE(Posts().empty());
  VantisManager& manager = Make();
  // The login sent at creation is counted here, so the last check sees only what the offer adds
  // after the manager is gone.
  const size_t login = Posts().size();
  engine::Destroy(&manager.gameObject());
  // Destroy takes effect during the frame, so the instance is looked up only after one has run.
  Frames(1);
  EXPECT_EQ(VantisManager::Instance(), nullptr);
  VantisManager::ReporterRewardAd("4倍加速", 4, "9");
  EXPECT_EQ(Posts().size(), login);
}

TEST_F(VantisManagerTest, ALoginWithoutAUserIdSendsNothing) {
  VantisManager& manager = Make();
  const std::string openid = VantisManager::openid;
  const size_t before = Posts().size();
  // Only the kind is filled in. The record has no user id, and that must stop the login before it
  // posts anything or touches the stored openid.
  ReportRecord login;
  login.kind = ReportKind::login;
  manager.report(login, true);
  EXPECT_EQ(Posts().size(), before);
  EXPECT_EQ(VantisManager::openid, openid);
  // Nor does anything while reporting is off.
  VantisManager::isopen = false;
  manager.UpLoadVideoEvent("2倍加速", 1, "video");
  EXPECT_EQ(Posts().size(), before);
}

TEST_F(VantisManagerTest, TheSecretIsNeitherSentNorLogged) {
  VantisManager& manager = Make();
  manager.UpLoadTimeEvent();
  manager.UpLoadVideoEvent("4倍加速", 4, "12");
  Frames(1);
  // One login from creation, one online-time report and one video report; the exact count ensures
  // that the loop below really looks at all three kinds.
  ASSERT_EQ(Posts().size(), 3u);
  for (const engine::HttpRequest& post : Posts()) EXPECT_EQ(post.body.find(kSecret), std::string::npos) << post.body;
  EXPECT_EQ(Log().find(kSecret), std::string::npos);
  EXPECT_TRUE(Logged("send: https://upload.test/v1/video"));
}

TEST_F(VantisManagerTest, WithoutAnUploadAddressNothingIsPosted) {
  // Removed before Make(), so that the login sent at creation is held back too and not just the
  // later report.
  unsetenv(ServiceSettings::kUploadUrlVariable);
  VantisManager& manager = Make();
  manager.UpLoadVideoEvent("2倍加速", 1, "video");
  Frames(1);
  EXPECT_TRUE(Posts().empty());
  EXPECT_TRUE(Logged("ARENA_UPLOAD_URL is not set; no report is posted"));
  // An address that is not https is not taken either.
  setenv(ServiceSettings::kUploadUrlVariable, "http://upload.test", 1);
  EXPECT_EQ(ServiceSettings::UploadBase(), "");
  // The full address is handed over directly, without going through UploadBase, so httpRequest has
  // to refuse plain http by itself.
  manager.httpRequest("http://upload.test/v1/login", {{"appid", kAppId}}, nullptr);
  EXPECT_TRUE(Posts().empty());
}

TEST_F(VantisManagerTest, TheSignatureTextAndDigest) {
  // Keys are sorted by byte value, which puts the capital B before a and b. The secret comes last,
  // after one more separator and without a key.
  EXPECT_EQ(VantisManager::BuildSignText({{"b", "2"}, {"a", "1"}, {"B", "3"}}, "&", "S"), "B=3&a=1&b=2&S");
  EXPECT_EQ(VantisManager::getMD5(""), "");
  EXPECT_EQ(VantisManager::getMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(VantisManagerTest, ParseReply) {
  struct Case { const char* body; std::optional<std::string> openid; };
  // The code 200 is accepted as a number or as a string. Another code, null or missing data, and
  // text that is not JSON all have to give no value and must not throw.
  const Case cases[] = {
      {R"({"code":200,"data":{"openid":"o-1"}})", "o-1"},
      {R"({"code":"200","data":{"openid":"o-2"}})", "o-2"},
      {R"({"code":500,"data":{"openid":"o-3"}})", std::nullopt},
      {R"({"code":200,"data":null})", std::nullopt},
      {R"({"code":200,"data":""})", std::nullopt},
      {R"({"code":200})", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto reply = VantisManager::ParseReply(c.body);
    ASSERT_EQ(reply.has_value(), c.openid.has_value()) << c.body;
    // The assertion above has matched the two optionals, so the expected openid can be read
    // whenever there is a reply.
    if (reply) {
      EXPECT_EQ(reply->openid, *c.openid) << c.body;
    }
  }
  // The body is logged as it came, even when it cannot be parsed.
  EXPECT_TRUE(Logged("服务器返回数据 >>> not json"));
}

}  // namespace
