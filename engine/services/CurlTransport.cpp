#include "engine/services/CurlTransport.h"

#include <curl/curl.h>
#include <strings.h>

#include <map>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

NetworkFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return NetworkFailure::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return NetworkFailure::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT: return NetworkFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return NetworkFailure::Tls;
    default: return NetworkFailure::Other;
  }
}

}  // namespace

std::string CurlTransport::AddressForLog(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string shown;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    const auto part = [parsed](CURLUPart which) {
      char* text = nullptr;
      std::string value;
      if (curl_url_get(parsed, which, &text, 0) == CURLUE_OK && text) value = text;
      curl_free(text);
      return value;
    };
    const std::string port = part(CURLUPART_PORT);
    shown = fmt::format("{}://{}{}{}{}", part(CURLUPART_SCHEME), part(CURLUPART_HOST), port.empty() ? "" : ":", port,
                        part(CURLUPART_PATH));
  } else {
    // Not an address curl reads: at most what comes before a query or fragment.
    shown = url.substr(0, url.find_first_of("?#"));
    if (const size_t at = shown.find('@'); at != std::string::npos) shown = "(an address with a user name)";
  }
  curl_url_cleanup(parsed);
  return shown;
}

struct CurlTransport::Transfer {
  HttpRequest request;
  Done done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;
  HttpHeaders headers;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->body.append(data, size * count);
    return size * count;
  }

  // One header line at a time; a status line starts a new response (after a redirect), so only
  // the last response's headers are kept.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      t->headers.Clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      t->headers.Add(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
  }

  bool Setup() {
    easy = curl_easy_init();
    if (!easy) return false;
    const long timeout = static_cast<long>(request.timeout.count());
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // A request made over https never follows a redirect down to plain http, where its
    // certificate check would no longer apply.
    const bool secure = strncasecmp(request.url.c_str(), "https://", 8) == 0;
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(secure ? CURLPROTO_HTTPS : (CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (request.method == HttpMethod::PostForm) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    for (const auto& [name, value] : request.headers) {
      curl_slist* grown = curl_slist_append(headerList, (name + ": " + value).c_str());
      if (!grown) return false;
      headerList = grown;
    }
    if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    return true;
  }

  HttpResponse Finish(CURLcode code) {
    if (code != CURLE_OK) {
      std::string error = curl_easy_strerror(code);
      if (errorText[0]) error += std::string(": ") + errorText;
      return HttpResponse::Failure(FailureOf(code), std::move(error));
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse::Answer(status, std::move(body), std::move(headers));
  }
};

CurlTransport::CurlTransport() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Loop(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  incoming_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Send(HttpRequest request, Done done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Loop() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      fresh.swap(incoming_);
    }
    for (auto& t : fresh) {
      if (!t->Setup() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        log::Error("HTTP request to {} could not be set up", AddressForLog(t->request.url));
        t->done(HttpResponse::Failure(NetworkFailure::Other, "request could not be set up"));
        continue;
      }
      CURL* easy = t->easy;
      running.emplace(easy, std::move(t));
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      const CURLcode result = msg->data.result;  // msg does not outlive remove_handle
      const auto it = running.find(msg->easy_handle);
      if (it == running.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      running.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      HttpResponse response = t->Finish(result);
      Done done = std::move(t->done);
      t.reset();
      done(std::move(response));
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, t] : running) curl_multi_remove_handle(multi, easy);
}

}  // namespace engine
