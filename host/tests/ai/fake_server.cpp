/*
 * A loopback HTTP or HTTPS server for tests, listening on a port the system picks, with one
 * background thread that takes connections one at a time. Each request's method, target, headers
 * and body are recorded under a mutex, and the reply is the canned one last given to set_reply: a
 * whole JSON reply, no reply at all, or headers that promise more body than is ever sent. A
 * self-pipe stops the thread; because its byte is never read, it also makes every later wait on a
 * connection give up.
 */
#include "fake_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace quenby::testing {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Reason phrases for the status codes the tests use; any other code gets "Status".
const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// One accepted connection, plain or TLS, whose reads give up when the server stops.
class Connection {
 public:
  // With TLS, the handshake waits for readable data first, so a stopping server is not left
  // blocked inside SSL_accept.
  Connection(int fd, SSL_CTX* tls, int wake) : fd_(fd), wake_(wake) {
    if (tls != nullptr) {
      ssl_ = SSL_new(tls);
      SSL_set_fd(ssl_, fd_);
      if (!wait_readable() || SSL_accept(ssl_) != 1) ok_ = false;
    }
  }
  ~Connection() {
    if (ssl_ != nullptr) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ::close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }

  // Waits for data (or the peer closing); false when the server is stopping or after 10 s.
  bool wait_readable() {
    // TLS may already hold decrypted bytes that poll on the socket would not report.
    if (ssl_ != nullptr && SSL_pending(ssl_) > 0) return true;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int n = ::poll(fds, 2, 10000);
    // Returns false when poll fails, times out after 10 s, or when the wake pipe is readable, even
    // if the socket also has data.
    return n > 0 && (fds[1].revents & POLLIN) == 0;
  }

  // Appends what arrives; false on close, error or stop.
  bool read_some(std::string& into) {
    if (!wait_readable()) return false;
    char buffer[16384];
    const int n = ssl_ != nullptr ? SSL_read(ssl_, buffer, sizeof buffer)
                                  : static_cast<int>(::recv(fd_, buffer, sizeof buffer, 0));
    // Zero means the peer closed; a negative value is an error; both end the read.
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  void write_all(std::string_view data) {
    while (!data.empty()) {
      const int n = ssl_ != nullptr
                        ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                        : static_cast<int>(::send(fd_, data.data(), data.size(), MSG_NOSIGNAL));
      // Stops without reporting on any write error; MSG_NOSIGNAL, together with SIGPIPE being
      // ignored, keeps a closed peer from killing the process.
      if (n <= 0) return;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Stays until the client hangs up (its timeout) or the server stops.
  void linger() {
    std::string ignored;
    while (read_some(ignored)) ignored.clear();
  }

 private:
  int fd_;
  int wake_;
  SSL* ssl_ = nullptr;
  bool ok_ = true;
};

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Compares names without regard to case and returns the first match, or an empty string when
    // the header is absent.
    if (lower(key) == lower(name)) return value;
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> RecordedRequest::chosen_headers() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : headers) {
    const std::string name = lower(key);
    // Leaves out host, accept and content-length; the rest keep their order and original spelling.
    if (name == "host" || name == "accept" || name == "content-length") continue;
    out.emplace_back(key, value);
  }
  return out;
}

FakeServer::FakeServer(SSL_CTX* tls) : tls_(tls) {
  // A client that hangs up mid-reply must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  if (::pipe(wake_) != 0) throw std::runtime_error("pipe failed");
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 ||
      ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 16) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("fake server could not listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

FakeServer::~FakeServer() {
  const char byte = 1;
  // Wakes the serving thread's poll; the join must come before the descriptors are closed, since
  // the thread still polls them.
  static_cast<void>(::write(wake_[1], &byte, 1));
  thread_.join();
  ::close(listen_fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string FakeServer::base_url() const {
  return std::string(tls_ != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void FakeServer::set_reply(CannedReply reply) {
  const std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
}

std::vector<RecordedRequest> FakeServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void FakeServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A failed poll is simply retried.
    if (::poll(fds, 2, -1) < 0) continue;
    // The wake pipe is checked before accepting, so stopping wins over a pending connection.
    if ((fds[1].revents & POLLIN) != 0) return;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    // Connections are handled in turn on this thread, so a lingering reply holds up the next
    // client.
    if (fd >= 0) handle(fd);
  }
}

void FakeServer::handle(int fd) {
  Connection connection(fd, tls_, wake_[0]);
  if (!connection.ok()) return;

  std::string data;
  std::size_t head_end = std::string::npos;
  // Reads until the blank line that ends the head; a close or stop before that drops the request
  // unrecorded.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    if (!connection.read_some(data)) return;
  }
  RecordedRequest request;
  const std::string head = data.substr(0, head_end);
  std::size_t line_end = head.find("\r\n");
  const std::string request_line = head.substr(0, line_end);
  const auto first_space = request_line.find(' ');
  const auto second_space = request_line.find(' ', first_space + 1);
  request.method = request_line.substr(0, first_space);
  // For "POST /v1/chat HTTP/1.1" the method is "POST" and the target "/v1/chat".
  request.target = request_line.substr(first_space + 1, second_space - first_space - 1);
  // Header lines begin after the request line's CRLF; lines without a colon are skipped, and
  // leading spaces are cut from values.
  while (line_end != std::string::npos && line_end < head.size()) {
    const std::size_t start = line_end + 2;
    line_end = head.find("\r\n", start);
    const std::string line =
        head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    request.headers.emplace_back(line.substr(0, colon), value);
  }
  const std::string length_text = request.header("content-length");
  const std::size_t length = length_text.empty() ? 0 : std::stoul(length_text);
  // Body bytes that arrived with the head are kept, and more is read until Content-Length is
  // reached or the connection ends.
  request.body = data.substr(head_end + 4);
  while (request.body.size() < length) {
    if (!connection.read_some(request.body)) break;
  }

  CannedReply reply;
  {
    const std::lock_guard lock(mutex_);
    // The request is recorded before any reply is sent, so tests see it even when the reply is
    // withheld.
    requests_.push_back(request);
    reply = reply_;
  }
  const std::string status_line =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
  switch (reply.send) {
    case CannedReply::Send::whole:
      connection.write_all(status_line + "Content-Type: application/json\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                           reply.body);
      return;
    case CannedReply::Send::nothing:
      // Sends nothing and holds the connection open until the client gives up or the server stops.
      connection.linger();
      return;
    case CannedReply::Send::headers_then_wait:
      connection.write_all(status_line + "Content-Type: application/json\r\nContent-Length: " +
                           std::to_string(reply.body.size() + 100) + "\r\n\r\n" + reply.body);
      connection.linger();
      return;
  }
}

}  // namespace quenby::testing
