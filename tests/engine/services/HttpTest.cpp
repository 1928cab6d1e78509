#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/services/CurlTransport.h"
#include "engine/services/FakeHttpTransport.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/engine/services/TestSupport.h"

namespace engine {
namespace {

// A tiny HTTP/1.1 server on 127.0.0.1, one connection at a time, for the client's tests.
// The handler gets the request line's method and path and the body, and returns the whole raw
// response, or nothing to leave the connection open without an answer.
class LoopbackServer {
 public:
  struct Request {
    std::string method, path, head, body;
  };
  using Handler = std::function<std::optional<std::string>(const Request&)>;

  explicit LoopbackServer(Handler handler)
      : server_([handler = std::move(handler)](int conn, const test::LoopbackServer&) {
          std::optional<Request> request = ReadRequest(conn);
          std::optional<std::string> reply = request ? handler(*request) : std::nullopt;
          if (!reply) return true;
          ::send(conn, reply->data(), reply->size(), MSG_NOSIGNAL);
          return false;
        }) {}
  std::string Url(const std::string& path) const { return server_.Url("http", path); }

 private:
  static std::optional<Request> ReadRequest(int conn) {
    std::string data;
    char buf[4096];
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return std::nullopt;
      data.append(buf, static_cast<size_t>(n));
    }
    Request r;
    r.head = data.substr(0, headEnd);
    r.method = r.head.substr(0, r.head.find(' '));
    const size_t pathStart = r.method.size() + 1;
    r.path = r.head.substr(pathStart, r.head.find(' ', pathStart) - pathStart);
    size_t length = 0;
    for (const char* name : {"Content-Length: ", "content-length: "}) {
      if (const size_t at = r.head.find(name); at != std::string::npos) length = std::stoul(r.head.substr(at + 16));
    }
    r.body = data.substr(headEnd + 4);
    while (r.body.size() < length) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      r.body.append(buf, static_cast<size_t>(n));
    }
    return r;
  }

  test::LoopbackServer server_;
};

std::string Reply(const std::string& statusLine, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::optional<std::string> GameServer(const LoopbackServer::Request& r) {
  if (r.path == "/config") {
    return Reply("200 OK", "X-Game-Tag: abc\r\nDate: Mon, 01 Jan 2024 08:00:00 GMT\r\nContent-Type: application/json\r\n",
                 "{\"RebirthCount\":3}");
  }
  if (r.path == "/moved") return Reply("302 Found", "Location: /config\r\nX-Only-On-Redirect: 1\r\n", "");
  if (r.path == "/missing") return Reply("404 Not Found", "", "no such file");
  if (r.path == "/broken") return Reply("500 Internal Server Error", "", "");
  if (r.path == "/echo") {
    const size_t at = r.head.find("Content-Type: ");
    const std::string type = at == std::string::npos ? "" : r.head.substr(at + 14, r.head.find("\r\n", at) - at - 14);
    return Reply("200 OK", "X-Request-Type: " + type + "\r\nX-Method: " + r.method + "\r\n", r.body);
  }
  return std::nullopt;  // "/hang" and anything else: never answered
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadQueue::Clear(); }

  // Sends through `send` and pumps frames until the completion arrives.
  HttpResponse Wait(const std::function<void(HttpClient::Callback)>& send) {
    std::optional<HttpResponse> got;
    bool onMain = false;
    const auto mainId = std::this_thread::get_id();
    send([&](const HttpResponse& r) {
      onMain = std::this_thread::get_id() == mainId;
      got = r;
    });
    EXPECT_TRUE(test::PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(onMain);
    return got.value_or(HttpResponse{});
  }

  LoopbackServer server{GameServer};
  HttpClient client{std::make_shared<CurlTransport>()};
};

TEST_F(HttpClientTest, GetReturnsBodyStatusAndHeadersByAnyCase) {
  const HttpResponse r = Wait([&](auto done) { client.Get(server.Url("/config"), done); });
  EXPECT_EQ(r.outcome, HttpOutcome::Success);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "{\"RebirthCount\":3}");
  EXPECT_TRUE(r.error.empty());
  for (const char* name : {"Date", "DATE", "date"}) {
    ASSERT_NE(r.headers.Find(name), nullptr) << name;
    EXPECT_EQ(*r.headers.Find(name), "Mon, 01 Jan 2024 08:00:00 GMT");
  }
  ASSERT_NE(r.headers.Find("x-GAME-tag"), nullptr);
  EXPECT_EQ(*r.headers.Find("x-GAME-tag"), "abc");
  EXPECT_EQ(r.headers.Find("X-Absent"), nullptr);
}

TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyTheLastHeadersKept) {
  const HttpResponse r = Wait([&](auto done) { client.Get(server.Url("/moved"), done); });
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "{\"RebirthCount\":3}");
  EXPECT_EQ(r.headers.Find("X-Only-On-Redirect"), nullptr);
  EXPECT_NE(r.headers.Find("X-Game-Tag"), nullptr);
}

TEST_F(HttpClientTest, ErrorStatusIsAnHttpErrorNotANetworkError) {
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  for (const Case& c : {Case{"/missing", 404, "no such file"}, Case{"/broken", 500, ""}}) {
    const HttpResponse r = Wait([&](auto done) { client.Get(server.Url(c.path), done); });
    EXPECT_EQ(r.outcome, HttpOutcome::HttpError) << c.path;
    EXPECT_EQ(r.failure, NetworkFailure::None);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  // A port that was just free: nothing listens there.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config";

  const HttpResponse r = Wait([&](auto done) { client.Get(url, done); });
  EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
  EXPECT_EQ(r.failure, NetworkFailure::ConnectionRefused);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, SilentServerTimesOutWithoutHoldingOtherRequests) {
  std::optional<HttpResponse> slow, fast;
  HttpOptions quick;
  quick.timeout = std::chrono::milliseconds(400);
  client.Get(server.Url("/hang"), [&](const HttpResponse& r) { slow = r; }, quick);
  client.Get(server.Url("/config"), [&](const HttpResponse& r) {
    fast = r;
    EXPECT_FALSE(slow.has_value()) << "the silent request held up the next one";
  });
  ASSERT_TRUE(test::PumpUntil([&] { return slow.has_value() && fast.has_value(); }));
  EXPECT_EQ(fast->status, 200);
  EXPECT_EQ(slow->outcome, HttpOutcome::NetworkError);
  EXPECT_EQ(slow->failure, NetworkFailure::Timeout);
}

TEST_F(HttpClientTest, FormPostSendsEscapedFieldsInOrder) {
  const HttpClient::Fields fields = {{"name", "a b&c=d"}, {"nick", "中"}, {"sign", "x+y/z~._-"}, {"empty", ""}};
  const HttpResponse r = Wait([&](auto done) { client.PostForm(server.Url("/echo"), fields, done); });
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "name=a%20b%26c%3Dd&nick=%E4%B8%AD&sign=x%2By%2Fz~._-&empty=");
  EXPECT_EQ(r.body, HttpClient::EncodeForm(fields));
  ASSERT_NE(r.headers.Find("X-Method"), nullptr);
  EXPECT_EQ(*r.headers.Find("X-Method"), "POST");
  EXPECT_EQ(*r.headers.Find("X-Request-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
  const HttpResponse r = Wait([&](auto done) { client.Get("file:///etc/passwd", done); });
  EXPECT_EQ(r.outcome, HttpOutcome::NetworkError);
  EXPECT_TRUE(r.body.empty());
}

TEST(FakeHttpTransport, AnswersCannedResponsesThroughTheMainThread) {
  MainThreadQueue::Clear();
  auto fake = std::make_shared<FakeHttpTransport>();
  HttpHeaders headers;
  headers.Add("Date", "Tue, 02 Jan 2024 00:00:00 GMT");
  fake->SetResponse("https://cdn.example/config.json", HttpResponse::Answer(200, "{}", headers));
  fake->SetResponse("https://api.example/FeedBack", HttpResponse::Answer(503, "busy"));
  SetHttpTransport(fake);

  std::vector<HttpResponse> got;
  auto keep = [&](const HttpResponse& r) { got.push_back(r); };
  Http().Get("https://cdn.example/config.json", keep);
  Http().PostForm("https://api.example/FeedBack", {{"text", "hi there"}}, keep);
  Http().Get("https://unknown.example/", keep);
  EXPECT_TRUE(got.empty());  // completions wait for the frame
  MainThreadQueue::Drain();

  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].ok());
  EXPECT_EQ(*got[0].headers.Find("date"), "Tue, 02 Jan 2024 00:00:00 GMT");
  EXPECT_EQ(got[1].outcome, HttpOutcome::HttpError);
  EXPECT_EQ(got[1].status, 503);
  EXPECT_EQ(got[2].outcome, HttpOutcome::NetworkError);
  EXPECT_EQ(got[2].failure, NetworkFailure::ConnectionRefused);

  const auto sent = fake->requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].method, HttpMethod::PostForm);
  EXPECT_EQ(sent[1].body, "text=hi%20there");
  SetHttpTransport(nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A failure's log line shows where a request went, never what it carried.
TEST(CurlTransportLogTest, AnAddressIsLoggedWithoutItsQueryOrUser) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://id.example.com/IDVerify?appname=a&name=%E5%BC%A0&id=110101", "https://id.example.com/IDVerify"},
      {"https://fb.example.com:8443/FeedBack?info=PhoneNumber%3A138", "https://fb.example.com:8443/FeedBack"},
      {"http://user:secret@host.example/path#frag", "http://host.example/path"},
      {"https://host.example", "https://host.example/"},
      {"not an address?phone=138", "not an address"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurlTransport::AddressForLog(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace engine
