#include "engine/services/HttpTransport.h"

#include <algorithm>

namespace engine {
namespace {

// ASCII only: header names are ASCII, and the locale must not change what matches.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

const std::string* HttpHeaders::Find(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    if (SameName(key, name)) return &value;
  }
  return nullptr;
}

HttpResponse HttpResponse::Answer(long status, std::string body, HttpHeaders headers) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  r.failure = NetworkFailure::None;
  if (status >= 400) {
    r.outcome = HttpOutcome::HttpError;
    r.error = "HTTP error " + std::to_string(status);
  } else {
    r.outcome = HttpOutcome::Success;
  }
  return r;
}

HttpResponse HttpResponse::Failure(NetworkFailure failure, std::string error) {
  HttpResponse r;
  r.outcome = HttpOutcome::NetworkError;
  r.failure = failure;
  r.error = std::move(error);
  return r;
}

}  // namespace engine
