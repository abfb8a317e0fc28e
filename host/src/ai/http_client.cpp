/*
 * Wraps one libcurl easy handle as an HttpClient. create initialises libcurl once per process and
 * fixes the transport rules on the handle: timeout, http and https only, no redirects, certificate
 * and host checks, and an optional CA bundle. post and get both go through perform, which sets the
 * per-request options and runs the transfer with body and header callbacks writing into a Transfer
 * on the stack. When a peer check is set, a pre-request callback can abort before anything is
 * sent. Afterwards perform clears the options that point at its locals and turns the libcurl code,
 * the response code and the header state into one HttpReply outcome.
 */
#include "ai/http_client.hpp"

#include <curl/curl.h>

#include <mutex>

namespace quenby::ai {
namespace {

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// call_once runs curl_global_init at most once, even across threads. A failed init is remembered,
// so every later create also returns nothing and never retries.
bool global_init() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// What the transfer has seen so far.
struct Transfer {
  std::string body;
  bool headers_done = false;  // a final (non-1xx) header block has ended
  // The status of the header block being read now. An interim 1xx block sets it below 200, so that
  // block's blank line does not set headers_done.
  long block_status = 0;
};

// Appends each chunk libcurl hands over to the transfer body, and keeps the total at or below
// kMaxReplyBodyBytes.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // body.size() never goes past the cap, so the subtraction in the next test cannot wrap. For
  // example, with 10 bytes of room left, a 16-byte chunk is refused.
  const size_t bytes = size * count;
  // Taking less than offered stops the transfer; the reply counts as unreadable.
  if (bytes > kMaxReplyBodyBytes - transfer->body.size()) return 0;
  transfer->body.append(data, bytes);
  return bytes;
}

// Each status line sets block_status. The blank line that ends a block sets headers_done only when
// that block had a final status.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // "HTTP/1.1 200 OK": the status of the block that starts here.
    const auto space = line.find(' ');
    // The three characters after the first space are read as the code: "HTTP/1.1 100 Continue"
    // gives 100 and "HTTP/2 200" gives 200. A line with no space gives 0.
    transfer->block_status = space == std::string_view::npos
                                 ? 0
                                 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
  } else if (line == "\r\n" || line == "\n") {
    if (transfer->block_status >= 200) transfer->headers_done = true;
  }
  // Taking every offered byte lets the transfer go on. Any other count would stop it.
  return size * count;
}

// Carries the check into the C callback and records whether it said no. This lets perform tell a
// refusal apart from other failures after curl_easy_perform returns.
struct PeerGate {
  const HttpClient::PeerCheck* check = nullptr;
  bool refused = false;
};

// Installed as libcurl's pre-request callback: it runs once the connection is open, before the
// request is sent. The ports are narrowed to 16 bits for ConnectionEnds.
int on_connected(void* user, char* service_address, char* own_address, int service_port,
                 int own_port) {
  auto* gate = static_cast<PeerGate*>(user);
  const platform::ConnectionEnds ends{.service_address = service_address,
                                      .service_port = static_cast<std::uint16_t>(service_port),
                                      .own_address = own_address,
                                      .own_port = static_cast<std::uint16_t>(own_port)};
  bool allowed = false;
  // An exception thrown by the check counts as a refusal and does not cross the C callback
  // boundary into libcurl.
  try {
    allowed = (*gate->check)(ends);
  } catch (...) {
    allowed = false;
  }
  gate->refused = !allowed;
  return allowed ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// Requests to this machine never go through a proxy from the environment.
bool is_loopback_url(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return false;
  const std::string_view rest = url.substr(scheme_end + 3);
  // The host must be followed by the end of the string, ':' or '/'. So a longer host name that
  // only begins with "localhost" does not match.
  for (const std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
    if (rest.starts_with(host) &&
        (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Keeps the curl types out of the header. Moving an HttpClient moves this owned handle with it.
struct HttpClient::Handle {
  EasyHandle easy;
};

HttpClient::HttpClient(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

std::optional<HttpClient> HttpClient::create(std::chrono::milliseconds timeout,
                                             const std::string& ca_bundle_path) {
  if (!global_init()) return std::nullopt;
  EasyHandle easy(curl_easy_init());
  if (!easy) return std::nullopt;
  CURL* c = easy.get();
  bool ok = true;
  ok = ok && curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok =
      ok && curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count())) == CURLE_OK;
  // URLs with any other scheme are refused by the transfer.
  ok = ok && curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // Keys travel in headers: never follow a redirect to somewhere else.
  ok = ok && curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  // A value of 2 requires the certificate to name the host being contacted.
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!ca_bundle_path.empty()) {
    ok = ok && curl_easy_setopt(c, CURLOPT_CAINFO, ca_bundle_path.c_str()) == CURLE_OK;
    // When a bundle is given, the CA directory is cleared so only the bundle's authorities are
    // trusted.
    ok = ok && curl_easy_setopt(c, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  // If any option fails, the half-configured handle is freed and nothing is returned.
  if (!ok) return std::nullopt;
  return HttpClient(std::make_unique<Handle>(Handle{std::move(easy)}));
}

HttpReply HttpClient::post(const std::string& url, const HttpHeaders& headers,
                           std::string_view body) {
  return perform(url, headers, body);
}

HttpReply HttpClient::get(const std::string& url) { return perform(url, {}, std::nullopt); }

void HttpClient::set_peer_check(PeerCheck check) { peer_check_ = std::move(check); }

HttpReply HttpClient::perform(const std::string& url, const HttpHeaders& headers,
                              std::optional<std::string_view> post_body) {
  HttpReply reply;
  // A moved-from client has no handle and returns the default no_reply.
  if (!handle_ || !handle_->easy) return reply;
  CURL* c = handle_->easy.get();

  HeaderList list;
  // curl_slist_append returns the list head, or null on failure, and leaves the old list intact
  // when it fails. release followed by reset takes over the returned head without freeing the same
  // nodes twice.
  auto append = [&list](const std::string& line) {
    curl_slist* next = curl_slist_append(list.get(), line.c_str());
    if (next == nullptr) return false;
    static_cast<void>(list.release());
    list.reset(next);
    return true;
  };
  for (const auto& [name, value] : headers) {
    // A header that cannot be added gives no_reply before any connection is made.
    if (!append(name + ": " + value)) return reply;
  }
  // No "Expect: 100-continue" round trip for larger bodies.
  if (post_body && !append("Expect:")) return reply;

  Transfer transfer;
  bool ok = true;
  ok = ok && curl_easy_setopt(c, CURLOPT_URL, url.c_str()) == CURLE_OK;
  // The option stays on the reused handle between calls, so it is set both ways. An empty string
  // turns proxies off, including any from the environment; null returns to libcurl's default.
  ok = ok && curl_easy_setopt(c, CURLOPT_PROXY, is_loopback_url(url) ? "" : nullptr) == CURLE_OK;
  if (post_body) {
    ok = ok && curl_easy_setopt(c, CURLOPT_POST, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(post_body->size())) == CURLE_OK;
    // The body is not copied here, so the caller's view must stay valid until curl_easy_perform
    // returns inside this call.
    ok = ok && curl_easy_setopt(c, CURLOPT_POSTFIELDS, post_body->data()) == CURLE_OK;
  } else {
    // Switches the handle back to GET in case an earlier call on it was a POST.
    ok = ok && curl_easy_setopt(c, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  }
  ok = ok && curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
  PeerGate gate{.check = &peer_check_, .refused = false};
  if (peer_check_) {
    ok = ok && curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, on_connected) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_PREREQDATA, &gate) == CURLE_OK;
  }
  if (!ok) return reply;

  // Blocks until the transfer ends, fails, is aborted by the gate or reaches the timeout.
  const CURLcode code = curl_easy_perform(c);
  // The handle must not keep pointers to this call's locals.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_PREREQDATA, nullptr);
  // Refusal is tested first because an aborted transfer also returns an error code.
  if (gate.refused) {
    reply.outcome = HttpReply::Outcome::refused_peer;
    return reply;
  }

  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK && status >= 100) {
    reply.outcome = HttpReply::Outcome::complete;
  } else if (transfer.headers_done && status >= 100) {
    reply.outcome = HttpReply::Outcome::unreadable_body;
  } else {
    // In any other case the reply stays no_reply, with status 0 and an empty body.
    return reply;
  }
  reply.status = status;
  reply.body = std::move(transfer.body);
  return reply;
}

// Rejects every byte below 0x20 except tab, and also 0x7F; bytes from 0x80 up pass. For example,
// "a\r\nb" fails and "a\tb" passes.
bool is_safe_header_value(std::string_view value) {
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

}  // namespace quenby::ai
