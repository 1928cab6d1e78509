#pragma once
// A transport with canned answers, for tests of code that makes HTTP requests. Every request is
// recorded; it is answered at once with the response set for its exact URL, or with a network
// failure (connection refused) when none is set.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace engine {

class FakeHttpTransport final : public HttpTransport {
 public:
  // Every later request to `url` gets `response`.
  void SetResponse(std::string url, HttpResponse response);
  void ClearResponses();

  void Send(HttpRequest request, Done done) override;

  // The requests sent so far, oldest first.
  std::vector<HttpRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, HttpResponse, std::less<>> responses_;
  std::vector<HttpRequest> requests_;
};

}  // namespace engine
