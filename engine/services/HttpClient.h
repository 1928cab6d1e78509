#pragma once
// The game's HTTP client: GET and url-encoded form POST with text responses. Completions run on
// the main thread (through MainThreadQueue) in the frame after the answer arrives. Which
// transport carries the bytes is set once: libcurl by default, a fake in tests of callers.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

struct HttpOptions {
  std::chrono::milliseconds timeout{30000};
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  using Fields = std::vector<std::pair<std::string, std::string>>;

  explicit HttpClient(std::shared_ptr<HttpTransport> transport);

  void Get(std::string url, Callback done, HttpOptions options = {});
  // Posts `fields` as application/x-www-form-urlencoded, in the order given.
  void PostForm(std::string url, const Fields& fields, Callback done, HttpOptions options = {});

  // name=value pairs joined by '&', each side escaped by curl's rules (all but A-Z a-z 0-9 - . _ ~).
  static std::string EncodeForm(const Fields& fields);

  HttpTransport& transport() { return *transport_; }

 private:
  void Send(HttpRequest request, Callback done);
  std::shared_ptr<HttpTransport> transport_;
};

// The client in use; libcurl until `SetHttpTransport` gives another transport.
HttpClient& Http();
// Replaces the transport of `Http()`; null goes back to libcurl.
void SetHttpTransport(std::shared_ptr<HttpTransport> transport);

}  // namespace engine
