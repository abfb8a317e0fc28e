#pragma once
// A small HTTP/1.1 server on the loopback address, for the serve mode. One thread accepts,
// one thread per connection reads requests (keep-alive) and writes the handler's answers.
// Requests need a Content-Length for a body; chunked request bodies are refused.
//
// A request is judged on its head before any byte of its body is read: the handler's head check
// may refuse it (the body is then never read and the connection is closed) or allow a body of
// up to a given size. Every request must arrive whole within a deadline from its first byte, a
// new connection must start talking within a few seconds, an idle one is closed after a while,
// and a client that stops taking the answer is dropped when a send makes no progress for a while;
// the bodies in flight share one budget, and when the connections are at their cap the ones that
// have not shown the handler's credentials give way first (HttpLimits). So neither large bodies
// nor slow or silent clients can pin the host's memory or its connection threads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "run/serve/request_head.hpp"

namespace quenby::serve {

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// What the handler allows a request whose head it accepted.
struct HeadAllowance {
  // The largest body the request may carry (a larger one is refused with 413, unread).
  std::size_t body_limit = 0;
  // The request showed the credentials the server's user asks for: its connection keeps its
  // place when the server is full, where others give way.
  bool trusted = false;
};

// What the server asks of its user for each request.
struct HttpHandler {
  // Sees the head only. A response refuses the request; otherwise `allowance` says what it may
  // carry.
  std::function<std::optional<HttpResponse>(const HttpRequest& head, HeadAllowance& allowance)>
      check_head;
  // Answers a request whose head passed and whose body arrived whole.
  std::function<HttpResponse(const HttpRequest& request)> handle;
  // The answer to a body that would take the bodies in flight past their budget (413).
  std::function<HttpResponse()> over_budget;
};

struct HttpLimits {
  // From a request's first byte until its body has arrived whole (answering is not counted).
  std::chrono::milliseconds request_deadline = std::chrono::seconds(30);
  // How long a new connection may take to send its first byte.
  std::chrono::milliseconds first_byte_limit = std::chrono::seconds(5);
  // How long a connection may wait for the next request.
  std::chrono::milliseconds idle_limit = std::chrono::seconds(60);
  // How long one send may wait for the client to take bytes.
  std::chrono::milliseconds send_limit = std::chrono::seconds(30);
  // The bodies of every request being read or answered at once, together. A body that would go
  // past it is refused before a byte of it is read.
  std::size_t body_budget = std::size_t{512} << 20;
  // Most connections at once. When full, a connection that has not yet shown its credentials
  // gives way to a newcomer; when every one has, the newcomer is refused.
  std::size_t max_connections = 128;
};

class HttpServer {
 public:
  // Binds 127.0.0.1:port (0 picks a free port) and listens; serving starts with `start`.
  static Result<std::unique_ptr<HttpServer>> bind_loopback(std::uint16_t port,
                                                           HttpLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }
  void start(HttpHandler handler);
  // Stops accepting, closes every connection and waits for the connection threads.
  void stop();

  static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
  // A request or an answer this large leaves megabytes in the allocator when freed.
  static constexpr std::size_t kLargeMessageBytes = std::size_t{1} << 20;

 private:
  HttpServer(int listen_fd, std::uint16_t port, HttpLimits limits)
      : listen_fd_(listen_fd), port_(port), limits_(limits) {}
  void accept_loop();
  // Joins and closes the connections whose thread has ended; called with the mutex held.
  void reap_finished();
  // Makes room for one more connection when full; false when every connection is trusted.
  // Called with the mutex held.
  bool make_room();

  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> trusted{false};
    bool evicted = false;  // shut down to make room; guarded by the mutex
  };
  void serve_connection(Connection& connection);
  // Takes `bytes` from the body budget; false when that would go past it.
  bool reserve_body(std::size_t bytes);
  void release_body(std::size_t bytes);

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  HttpLimits limits_;
  HttpHandler handler_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex connections_mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::mutex budget_mutex_;
  std::size_t bodies_in_flight_ = 0;
};

std::string_view reason_phrase(int status);

}  // namespace quenby::serve
