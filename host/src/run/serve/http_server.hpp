#pragma once
// A small HTTP/1.1 server on the loopback address, for the serve mode. One thread accepts,
// one thread per connection reads requests (keep-alive) and writes the handler's answers.
// Requests need a Content-Length for a body; chunked request bodies are refused.

#include <atomic>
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

namespace quenby::serve {

struct HttpRequest {
  std::string method;
  std::string target;                                        // as sent: path plus optional query
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  // The value of a header that appears exactly once; nothing when absent or repeated.
  [[nodiscard]] std::optional<std::string_view> single_header(std::string_view lower_name) const;
  [[nodiscard]] std::size_t header_count(std::string_view lower_name) const;
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

class HttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // Binds 127.0.0.1:port (0 picks a free port) and listens; serving starts with `start`.
  static Result<std::unique_ptr<HttpServer>> bind_loopback(std::uint16_t port);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }
  void start(Handler handler);
  // Stops accepting, closes every connection and waits for the connection threads.
  void stop();

  static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
  static constexpr std::size_t kMaxBodyBytes = 256 * 1024 * 1024;

 private:
  HttpServer(int listen_fd, std::uint16_t port) : listen_fd_(listen_fd), port_(port) {}
  void accept_loop();
  void serve_connection(int fd);

  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  Handler handler_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex connections_mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

std::string_view reason_phrase(int status);

}  // namespace quenby::serve
