#pragma once
// HTTP over libcurl. One background thread runs every transfer at once (curl's multi interface),
// so a slow request never holds up the others. TLS peers and host names are verified; only http
// and https are spoken, redirects included. Destroying the transport abandons transfers in flight
// without calling their completions.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Send(HttpRequest request, Done done) override;

  // What a log line may show of an address: scheme, host (and port) and path. The query, the
  // fragment and any user name or password are left out: they can carry what a player typed.
  static std::string AddressForLog(const std::string& url);

 private:
  struct Transfer;
  void Loop();

  void* multi_;  // CURLM
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
