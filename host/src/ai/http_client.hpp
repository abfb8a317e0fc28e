#pragma once
// A small HTTP client over libcurl. One client is one connection handle: callers build a new
// one per request, so nothing (connections, cookies, credentials) carries over between runs.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/local_service_owner.hpp"

namespace quenby::ai {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The largest reply body read from a provider or the local model service. Their answers are
// a few kilobytes of text; a reply larger than this is not read into memory, and is reported
// as a body that could not be read.
inline constexpr std::size_t kMaxReplyBodyBytes = 2 * 1024 * 1024;

struct HttpReply {
  enum class Outcome {
    no_reply,         // nothing came back: refused, name lookup, TLS, timed out before the reply
    unreadable_body,  // the status and headers came, the body did not arrive whole (or too large)
    complete,
    refused_peer,     // the peer check turned the connection down: nothing was sent
  };
  Outcome outcome = Outcome::no_reply;
  long status = 0;
  std::string body;
};

class HttpClient {
 public:
  // Nothing when the client cannot be prepared. `timeout` covers connecting, sending and
  // reading the reply together. `ca_bundle_path` replaces the system's trusted authorities.
  static std::optional<HttpClient> create(std::chrono::milliseconds timeout,
                                          const std::string& ca_bundle_path = {});

  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  ~HttpClient();

  // Called once a connection is open and before a byte of the request goes out; false sends
  // nothing.
  using PeerCheck = std::function<bool(const platform::ConnectionEnds&)>;
  void set_peer_check(PeerCheck check);

  // Headers go out in the order given.
  HttpReply post(const std::string& url, const HttpHeaders& headers, std::string_view body);
  HttpReply get(const std::string& url);

 private:
  struct Handle;
  explicit HttpClient(std::unique_ptr<Handle> handle);
  HttpReply perform(const std::string& url, const HttpHeaders& headers,
                    std::optional<std::string_view> post_body);

  std::unique_ptr<Handle> handle_;
  PeerCheck peer_check_;
};

// True when a header value can go on the wire as it is (no line breaks or other controls).
bool is_safe_header_value(std::string_view value);

}  // namespace quenby::ai
