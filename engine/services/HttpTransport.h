#pragma once
// HTTP requests and responses, and the transport that carries them. `HttpClient` builds requests
// and hands completions to the main thread; a transport only moves bytes (libcurl in the game,
// canned answers in tests).
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, PostForm };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::string body;  // PostForm: the url-encoded fields
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds timeout{30000};  // the whole exchange, connection included
};

// Success: a response with status below 400. HttpError: the server answered with status >= 400.
// NetworkError: no answer (refused, unknown host, timeout, TLS failure...).
enum class HttpOutcome { Success, HttpError, NetworkError };
enum class NetworkFailure { None, ConnectionRefused, HostNotFound, Timeout, Tls, Other };

// Response headers; names compare without regard to case. A repeated name keeps every value;
// `Find` gives the first.
class HttpHeaders {
 public:
  void Add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
  const std::string* Find(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::NetworkError;
  NetworkFailure failure = NetworkFailure::Other;
  long status = 0;  // 0 without an answer
  std::string body;
  HttpHeaders headers;
  std::string error;  // what went wrong, for the log; empty on success

  bool ok() const { return outcome == HttpOutcome::Success; }

  static HttpResponse Answer(long status, std::string body, HttpHeaders headers = {});
  static HttpResponse Failure(NetworkFailure failure, std::string error);
};

class HttpTransport {
 public:
  using Done = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;
  // Carries `request`; `done` runs exactly once, on any thread, unless the transport is destroyed first.
  virtual void Send(HttpRequest request, Done done) = 0;
};

}  // namespace engine
