#include "run/serve/http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>

namespace quenby::serve {
namespace {

constexpr std::size_t kMaxConnections = 128;
constexpr int kIdleSeconds = 120;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim_ows(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool is_token(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads more bytes into `buffer`; false on end of stream, error or idle time-out.
bool read_more(int fd, std::string& buffer) {
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got > 0) {
      buffer.append(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

std::string serialize(const HttpResponse& response, bool head_only, bool keep_alive) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                    std::string(reason_phrase(response.status)) + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  if (!head_only) out += response.body;
  return out;
}

HttpResponse plain(int status) {
  return {.status = status,
          .headers = {{"Content-Type", "text/plain; charset=utf-8"}},
          .body = std::string(reason_phrase(status)) + "\n"};
}

enum class Parse { ok, bad, too_large, not_implemented };

Parse parse_head(std::string_view head, HttpRequest& request, bool& http10) {
  const std::size_t line_end = head.find("\r\n");
  const std::string_view line = head.substr(0, line_end);
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string_view::npos || first == last) return Parse::bad;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, last - first - 1));
  const std::string_view version = line.substr(last + 1);
  if (!is_token(request.method) || request.target.empty() || request.target.front() != '/' ||
      request.target.find(' ') != std::string::npos) {
    return Parse::bad;
  }
  if (version == "HTTP/1.1") {
    http10 = false;
  } else if (version == "HTTP/1.0") {
    http10 = true;
  } else {
    return Parse::bad;
  }
  std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
  while (at < head.size()) {
    std::size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view field = head.substr(at, end - at);
    at = end + 2;
    if (field.empty()) continue;
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || !is_token(field.substr(0, colon))) return Parse::bad;
    request.headers.emplace_back(lower(field.substr(0, colon)),
                                 std::string(trim_ows(field.substr(colon + 1))));
  }
  return Parse::ok;
}

}  // namespace

std::optional<std::string_view> HttpRequest::single_header(std::string_view lower_name) const {
  std::optional<std::string_view> found;
  for (const auto& [name, value] : headers) {
    if (name != lower_name) continue;
    if (found) return std::nullopt;
    found = value;
  }
  return found;
}

std::size_t HttpRequest::header_count(std::string_view lower_name) const {
  return static_cast<std::size_t>(std::count_if(
      headers.begin(), headers.end(), [&](const auto& h) { return h.first == lower_name; }));
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    case 422:
      return "Unprocessable Content";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

Result<std::unique_ptr<HttpServer>> HttpServer::bind_loopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail("Quenby could not open a network socket.");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    ::close(fd);
    return fail("Quenby could not listen on 127.0.0.1 port " + std::to_string(port) + ".");
  }
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return fail("Quenby could not open a network socket.");
  }
  return std::unique_ptr<HttpServer>(new HttpServer(fd, ntohs(address.sin_port)));
}

HttpServer::~HttpServer() {
  stop();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void HttpServer::start(Handler handler) {
  handler_ = std::move(handler);
  acceptor_ = std::thread([this] { accept_loop(); });
}

void HttpServer::stop() {
  if (stopping_.exchange(true)) return;
  ::shutdown(listen_fd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::unique_ptr<Connection>> connections;
  {
    const std::lock_guard lock(connections_mutex_);
    connections.swap(connections_);
  }
  for (auto& connection : connections) ::shutdown(connection->fd, SHUT_RDWR);
  for (auto& connection : connections) {
    if (connection->thread.joinable()) connection->thread.join();
    ::close(connection->fd);
  }
}

void HttpServer::accept_loop() {
  while (!stopping_) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (stopping_) return;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval idle{.tv_sec = kIdleSeconds, .tv_usec = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);

    const std::lock_guard lock(connections_mutex_);
    // Reap finished connections first.
    std::erase_if(connections_, [](std::unique_ptr<Connection>& c) {
      if (!c->done) return false;
      c->thread.join();
      ::close(c->fd);
      return true;
    });
    if (stopping_ || connections_.size() >= kMaxConnections) {
      send_all(fd, serialize(plain(503), false, false));
      ::close(fd);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    Connection* raw = connection.get();
    connection->thread = std::thread([this, raw] {
      serve_connection(raw->fd);
      // Lets the client see the end of the stream now; the descriptor is closed when reaped.
      ::shutdown(raw->fd, SHUT_RDWR);
      raw->done = true;
    });
    connections_.push_back(std::move(connection));
  }
}

void HttpServer::serve_connection(int fd) {
  std::string buffer;
  while (!stopping_) {
    std::size_t head_end;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxHeaderBytes) {
        send_all(fd, serialize(plain(431), false, false));
        return;
      }
      if (!read_more(fd, buffer)) return;
    }
    if (head_end > kMaxHeaderBytes) {
      send_all(fd, serialize(plain(431), false, false));
      return;
    }
    // Tolerate stray empty lines before a request line.
    std::size_t start = 0;
    while (buffer.compare(start, 2, "\r\n") == 0 && start < head_end) start += 2;

    HttpRequest request;
    bool http10 = false;
    if (parse_head(std::string_view(buffer).substr(start, head_end - start), request, http10) !=
        Parse::ok) {
      send_all(fd, serialize(plain(400), false, false));
      return;
    }
    buffer.erase(0, head_end + 4);

    if (request.header_count("transfer-encoding") > 0) {
      send_all(fd, serialize(plain(501), false, false));
      return;
    }
    std::size_t body_length = 0;
    if (const std::size_t count = request.header_count("content-length"); count > 0) {
      const auto value = request.single_header("content-length");
      if (!value || value->empty()) {
        send_all(fd, serialize(plain(400), false, false));
        return;
      }
      const auto [end, error] =
          std::from_chars(value->data(), value->data() + value->size(), body_length);
      if (error != std::errc{} || end != value->data() + value->size()) {
        send_all(fd, serialize(plain(400), false, false));
        return;
      }
      if (body_length > kMaxBodyBytes) {
        send_all(fd, serialize(plain(413), false, false));
        return;
      }
    }
    if (body_length > buffer.size()) {
      if (const auto expect = request.single_header("expect");
          expect && lower(*expect) == "100-continue") {
        if (!send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;
      }
    }
    while (buffer.size() < body_length) {
      if (!read_more(fd, buffer)) return;
    }
    request.body = buffer.substr(0, body_length);
    buffer.erase(0, body_length);

    bool keep_alive = !http10;
    if (const auto connection = request.single_header("connection")) {
      const std::string value = lower(*connection);
      if (value.find("close") != std::string::npos) keep_alive = false;
      if (http10 && value.find("keep-alive") != std::string::npos) keep_alive = true;
    }

    HttpResponse response;
    try {
      response = handler_(request);
    } catch (...) {
      response = plain(500);
    }
    if (!send_all(fd, serialize(response, request.method == "HEAD", keep_alive && !stopping_)))
      return;
    if (!keep_alive) return;
  }
}

}  // namespace quenby::serve
