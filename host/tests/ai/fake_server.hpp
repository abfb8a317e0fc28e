#pragma once
// A small HTTP server on the loopback address for tests. It records every request byte for
// byte (method, target, headers in the order received, body) and answers with a canned reply,
// or stays silent to let the client's timeout fire.

#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quenby::testing {

struct RecordedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // as received, in order
  std::string body;

  // The first header of this name (any letter case), or empty.
  [[nodiscard]] std::string header(std::string_view name) const;
  // Header names in order, without the ones the HTTP client adds on its own.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> chosen_headers() const;
};

struct CannedReply {
  enum class Send {
    whole,              // status line, headers, body
    nothing,            // read the request, then wait silently until the client gives up
    headers_then_wait,  // status and headers, a promised body that never arrives
  };
  int status = 200;
  std::string body;
  Send send = Send::whole;
};

class FakeServer {
 public:
  // Plain HTTP, or HTTPS when a server context is given.
  explicit FakeServer(SSL_CTX* tls = nullptr);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // "http://127.0.0.1:<port>" (or https).
  [[nodiscard]] std::string base_url() const;
  void set_reply(CannedReply reply);
  [[nodiscard]] std::vector<RecordedRequest> requests() const;

 private:
  void serve();
  void handle(int fd);

  SSL_CTX* tls_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  CannedReply reply_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

}  // namespace quenby::testing
