#include "engine/services/FakeHttpTransport.h"

namespace engine {

void FakeHttpTransport::SetResponse(std::string url, HttpResponse response) {
  std::lock_guard lock(mutex_);
  responses_[std::move(url)] = std::move(response);
}

void FakeHttpTransport::ClearResponses() {
  std::lock_guard lock(mutex_);
  responses_.clear();
}

void FakeHttpTransport::Send(HttpRequest request, Done done) {
  HttpResponse response;
  {
    std::lock_guard lock(mutex_);
    const auto it = responses_.find(request.url);
    response = it != responses_.end()
                   ? it->second
                   : HttpResponse::Failure(NetworkFailure::ConnectionRefused, "no answer set for " + request.url);
    requests_.push_back(std::move(request));
  }
  done(std::move(response));
}

std::vector<HttpRequest> FakeHttpTransport::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace engine
