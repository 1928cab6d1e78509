#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include "engine/services/CurlTransport.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

std::unique_ptr<HttpClient>& CurrentClient() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

std::string Escape(const std::string& text) {
  // The handle argument is unused by libcurl since 7.82.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

}  // namespace

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

void HttpClient::Get(std::string url, Callback done, HttpOptions options) {
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = std::move(url);
  request.timeout = options.timeout;
  request.headers = std::move(options.headers);
  Send(std::move(request), std::move(done));
}

void HttpClient::PostForm(std::string url, const Fields& fields, Callback done, HttpOptions options) {
  HttpRequest request;
  request.method = HttpMethod::PostForm;
  request.url = std::move(url);
  request.body = EncodeForm(fields);
  request.timeout = options.timeout;
  request.headers = std::move(options.headers);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  Send(std::move(request), std::move(done));
}

void HttpClient::Send(HttpRequest request, Callback done) {
  transport_->Send(std::move(request), [done = std::move(done)](HttpResponse response) mutable {
    MainThreadQueue::Post([done = std::move(done), response = std::move(response)] {
      if (done) done(response);
    });
  });
}

std::string HttpClient::EncodeForm(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += Escape(name);
    body += '=';
    body += Escape(value);
  }
  return body;
}

HttpClient& Http() {
  auto& client = CurrentClient();
  if (!client) client = std::make_unique<HttpClient>(std::make_shared<CurlTransport>());
  return *client;
}

void SetHttpTransport(std::shared_ptr<HttpTransport> transport) {
  if (transport) {
    CurrentClient() = std::make_unique<HttpClient>(std::move(transport));
  } else {
    CurrentClient().reset();  // libcurl again, started on first use
  }
}

}  // namespace engine
