#include "run/serve/http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>

#include "platform/memory_return.hpp"

namespace quenby::serve {
namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Sends everything; false when the peer is gone or took nothing for the send time-limit.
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

enum class Read { data, closed, timed_out };

// Reads what has arrived into `buffer`, waiting until `deadline` at most.
Read read_before(int fd, std::string& buffer, Clock::time_point deadline) {
  char chunk[16 * 1024];
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Read::timed_out;
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    if (ready < 0 && errno != EINTR) return Read::closed;
    if (ready <= 0) continue;
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      buffer.append(chunk, static_cast<std::size_t>(got));
      return Read::data;
    }
    if (got == 0) return Read::closed;
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return Read::closed;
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

// Answers and ends the connection without reading the rest of what the client sends. The bytes
// already on their way are taken and dropped for a moment (up to a small amount), so the
// client reads the answer instead of a reset.
void refuse_and_close(int fd, const HttpResponse& response) {
  if (!send_all(fd, serialize(response, false, false))) return;
  ::shutdown(fd, SHUT_WR);
  std::string scratch;
  const auto until = Clock::now() + std::chrono::milliseconds(500);
  std::size_t dropped = 0;
  while (dropped < 1024 * 1024 && read_before(fd, scratch, until) == Read::data) {
    dropped += scratch.size();
    scratch.clear();
  }
}

}  // namespace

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
    case 408:
      return "Request Timeout";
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

Result<std::unique_ptr<HttpServer>> HttpServer::bind_loopback(std::uint16_t port,
                                                              HttpLimits limits) {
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
  return std::unique_ptr<HttpServer>(new HttpServer(fd, ntohs(address.sin_port), limits));
}

HttpServer::~HttpServer() {
  stop();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

void HttpServer::start(HttpHandler handler) {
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

void HttpServer::reap_finished() {
  std::erase_if(connections_, [](std::unique_ptr<Connection>& c) {
    if (!c->done) return false;
    c->thread.join();
    ::close(c->fd);
    return true;
  });
}

bool HttpServer::make_room() {
  std::size_t open = 0;
  Connection* stranger = nullptr;
  for (const auto& c : connections_) {
    if (c->evicted) continue;
    ++open;
    // The longest-standing connection without credentials gives way.
    if (stranger == nullptr && !c->trusted) stranger = c.get();
  }
  if (open < limits_.max_connections) return true;
  if (stranger == nullptr) return false;
  stranger->evicted = true;
  // Its thread sees the end of the stream at once and ends; it is reaped like any other.
  ::shutdown(stranger->fd, SHUT_RDWR);
  return true;
}

bool HttpServer::reserve_body(std::size_t bytes) {
  const std::lock_guard lock(budget_mutex_);
  if (bytes > limits_.body_budget - bodies_in_flight_) return false;
  bodies_in_flight_ += bytes;
  return true;
}

void HttpServer::release_body(std::size_t bytes) {
  const std::lock_guard lock(budget_mutex_);
  bodies_in_flight_ -= bytes;
}

void HttpServer::accept_loop() {
  while (!stopping_) {
    // Wakes at least every quarter second to close the connections that ended: one refused
    // with its body unread must be closed (the client then stops sending) without waiting
    // for the next client to arrive.
    pollfd listening{.fd = listen_fd_, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&listening, 1, 250);
    if (ready <= 0 || (listening.revents & POLLIN) == 0) {
      if (ready < 0 && errno != EINTR) return;
      if ((listening.revents & (POLLHUP | POLLERR)) != 0) return;  // stopped
      const std::lock_guard lock(connections_mutex_);
      reap_finished();
      continue;
    }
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
    // Every send must make progress within the limit; a client that stops reading is dropped.
    const auto send_ms = limits_.send_limit.count();
    timeval send_limit{.tv_sec = static_cast<time_t>(send_ms / 1000),
                       .tv_usec = static_cast<suseconds_t>(send_ms % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);

    const std::lock_guard lock(connections_mutex_);
    reap_finished();
    if (stopping_ || !make_room()) {
      send_all(fd, serialize(plain(503), false, false));
      ::close(fd);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    Connection* raw = connection.get();
    connection->thread = std::thread([this, raw] {
      serve_connection(*raw);
      // Lets the client see the end of the stream now; the descriptor is closed when reaped.
      ::shutdown(raw->fd, SHUT_RDWR);
      raw->done = true;
    });
    connections_.push_back(std::move(connection));
  }
}

void HttpServer::serve_connection(Connection& connection) {
  const int fd = connection.fd;
  std::string buffer;
  // A new connection must say something soon; between requests it may rest longer.
  auto rest_limit = limits_.first_byte_limit;
  while (!stopping_) {
    if (buffer.empty() && read_before(fd, buffer, Clock::now() + rest_limit) != Read::data) return;
    rest_limit = limits_.idle_limit;
    // From its first byte, the whole request must arrive within the deadline.
    const auto deadline = Clock::now() + limits_.request_deadline;
    std::size_t head_end;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxHeaderBytes) return refuse_and_close(fd, plain(431));
      const Read read = read_before(fd, buffer, deadline);
      if (read == Read::timed_out) return refuse_and_close(fd, plain(408));
      if (read == Read::closed) return;
    }
    if (head_end > kMaxHeaderBytes) return refuse_and_close(fd, plain(431));
    // Tolerate stray empty lines before a request line.
    std::size_t start = 0;
    while (buffer.compare(start, 2, "\r\n") == 0 && start < head_end) start += 2;

    HttpRequest request;
    if (!parse_request_head(std::string_view(buffer).substr(start, head_end - start), request)) {
      return refuse_and_close(fd, plain(400));
    }
    buffer.erase(0, head_end + 4);

    if (request.header_count("transfer-encoding") > 0) return refuse_and_close(fd, plain(501));
    std::size_t body_length = 0;
    if (request.header_count("content-length") > 0) {
      const auto value = request.single_header("content-length");
      if (!value || value->empty()) return refuse_and_close(fd, plain(400));
      const auto [end, error] =
          std::from_chars(value->data(), value->data() + value->size(), body_length);
      if (error != std::errc{} || end != value->data() + value->size()) {
        return refuse_and_close(fd, plain(400));
      }
    }
    // The head decides whether a body is wanted at all, and how large it may be.
    HeadAllowance allowance;
    std::optional<HttpResponse> refusal;
    try {
      refusal = handler_.check_head(request, allowance);
    } catch (...) {
      refusal = plain(500);
    }
    if (refusal) return refuse_and_close(fd, *refusal);
    if (allowance.trusted) connection.trusted = true;
    if (body_length > allowance.body_limit) return refuse_and_close(fd, plain(413));
    // The body's room is taken before it is read, and given back once its answer is made,
    // before the answer goes out: a client that has its answer may send the next body at once.
    if (!reserve_body(body_length)) {
      return refuse_and_close(fd, handler_.over_budget ? handler_.over_budget() : plain(413));
    }
    struct BodyRoom {
      HttpServer& server;
      std::size_t bytes;
      void release() {
        server.release_body(bytes);
        bytes = 0;
      }
      ~BodyRoom() { release(); }
    } room{*this, body_length};

    if (body_length > buffer.size()) {
      if (const auto expect = request.single_header("expect");
          expect && lower(*expect) == "100-continue") {
        if (!send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;
      }
    }
    if (buffer.capacity() < body_length) buffer.reserve(body_length);
    while (buffer.size() < body_length) {
      const Read read = read_before(fd, buffer, deadline);
      if (read == Read::timed_out) return refuse_and_close(fd, plain(408));
      if (read == Read::closed) return;
    }
    request.body = buffer.substr(0, body_length);
    buffer.erase(0, body_length);
    if (buffer.empty()) std::string().swap(buffer);  // a large body's buffer is not kept

    bool keep_alive = !request.http10;
    if (const auto wanted = request.single_header("connection")) {
      const std::string value = lower(*wanted);
      if (value.find("close") != std::string::npos) keep_alive = false;
      if (request.http10 && value.find("keep-alive") != std::string::npos) keep_alive = true;
    }

    HttpResponse response;
    try {
      response = handler_.handle(request);
    } catch (...) {
      response = plain(500);
    }
    const bool head_only = request.method == "HEAD";
    request = HttpRequest{};  // a large body is not kept while the answer goes out
    room.release();
    const bool large = body_length >= kLargeMessageBytes ||
                       response.body.size() >= kLargeMessageBytes;
    const std::string out = serialize(response, head_only, keep_alive && !stopping_);
    response = HttpResponse{};
    const bool sent = send_all(fd, out);
    if (large) {
      std::string().swap(buffer);
      platform::return_freed_memory_soon();
    }
    if (!sent || !keep_alive) return;
  }
}

}  // namespace quenby::serve
