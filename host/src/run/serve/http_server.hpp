#pragma once
// A small HTTP/1.1 server on the loopback address, for the serve mode. One thread accepts,
// one thread per connection reads requests (keep-alive) and writes the handler's answers.
// Requests need a Content-Length for a body; chunked request bodies are refused.
//
// A request is judged on its head before any byte of its body is read: the handler's head check
// may refuse it (the body is then never read and the connection is closed) or allow a body of
// up to a given size. Every request must arrive whole within a deadline from its first byte, an
// idle connection is closed after a while, and a client that stops taking the answer is dropped
// when a send makes no progress for a while (HttpLimits), so neither large bodies from strangers
// nor slow clients can pin the host's memory or its connection threads.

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

// What the server asks of its user for each request.
struct HttpHandler {
  // Sees the head only. A response refuses the request; otherwise `body_limit` is the largest
  // body the request may carry (a larger one is refused with 413, unread).
  std::function<std::optional<HttpResponse>(const HttpRequest& head, std::size_t& body_limit)>
      check_head;
  // Answers a request whose head passed and whose body arrived whole.
  std::function<HttpResponse(const HttpRequest& request)> handle;
};

struct HttpLimits {
  // From a request's first byte until its body has arrived whole (answering is not counted).
  std::chrono::milliseconds request_deadline = std::chrono::seconds(30);
  // How long a connection may wait for the next request.
  std::chrono::milliseconds idle_limit = std::chrono::seconds(60);
  // How long one send may wait for the client to take bytes.
  std::chrono::milliseconds send_limit = std::chrono::seconds(30);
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
  static constexpr std::size_t kMaxConnections = 128;

 private:
  HttpServer(int listen_fd, std::uint16_t port, HttpLimits limits)
      : listen_fd_(listen_fd), port_(port), limits_(limits) {}
  void accept_loop();
  // Joins and closes the connections whose thread has ended; called with the mutex held.
  void reap_finished();
  void serve_connection(int fd);

  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  HttpLimits limits_;
  HttpHandler handler_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex connections_mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

std::string_view reason_phrase(int status);

}  // namespace quenby::serve
