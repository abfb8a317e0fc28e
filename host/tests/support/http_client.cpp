/*
 * Speaks just enough HTTP/1.1 over loopback TCP for tests. `request_text` writes the exact bytes
 * of a `Request`, and `HttpConnection::exchange` sends them and parses one response. Bytes read
 * past that response stay in `pending_`, so the next exchange on the same connection starts from
 * them, which lets one keep-alive connection carry many requests. `send_request` is the one-shot
 * form, whose connection closes when it goes out of scope. A failure to connect, send or read
 * comes back as `nullopt`, and every read waits at most 20 seconds.
 */
#include "support/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace quenby::testing {

// A failed connect leaves `fd_` at -1, which `exchange` turns into `nullopt` and `closed_by_peer`
// into true.
HttpConnection::HttpConnection(std::uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

HttpConnection::~HttpConnection() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// One poll of up to 20 s and one `recv` of up to 64 KiB; a timeout, an error and an orderly close
// (0 bytes) all return false alike.
bool read_some(int fd, std::string& buffer) {
  pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
  if (::poll(&p, 1, 20000) <= 0) return false;
  char chunk[65536];
  const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

std::optional<RawResponse> HttpConnection::exchange(const std::string& request, bool head_request) {
  if (fd_ < 0) return std::nullopt;
  std::string_view rest = request;
  // `send` may take only part of the request, so the loop resends the remainder until nothing is
  // left.
  while (!rest.empty()) {
    const ssize_t sent = ::send(fd_, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
  // Works on `pending_` so that leftovers from an earlier response are parsed first.
  std::string& buffer = pending_;
  for (;;) {
    std::size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (!read_some(fd_, buffer)) return std::nullopt;
    }
    RawResponse response;
    const std::string head = buffer.substr(0, end);
    // Four more bytes are dropped for the blank line, so the buffer now starts at the body.
    buffer.erase(0, end + 4);
    std::size_t line_end = head.find("\r\n");
    const std::string status_line = head.substr(0, line_end);
    // The code is read at a fixed offset past "HTTP/1.1 ": for "HTTP/1.1 200 OK", `substr(9, 3)`
    // is "200".
    response.status = std::stoi(status_line.substr(9, 3));
    // Each further CRLF-separated line is one field; names are lower-cased for `header()`, and
    // only leading spaces are stripped from values, trailing ones are kept.
    while (line_end != std::string::npos) {
      const std::size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      const std::string field =
          head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
      const std::size_t colon = field.find(':');
      std::string name = field.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      std::string value = field.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      // The multimap keeps repeated fields, and `header()` returns the first one.
      response.headers.emplace(name, value);
    }
    if (response.status == 100) continue;  // interim answer; the real one follows
    // A response to HEAD announces a length but carries no body, so the length is forced to 0; a
    // response without Content-Length is taken to have an empty body.
    const std::size_t length = head_request ? 0
                                            : std::stoul(response.header("content-length").empty()
                                                             ? "0"
                                                             : response.header("content-length"));
    while (buffer.size() < length) {
      if (!read_some(fd_, buffer)) return std::nullopt;
    }
    response.body = buffer.substr(0, length);
    // Anything past the body stays buffered for the next exchange.
    buffer.erase(0, length);
    return response;
  }
}

bool HttpConnection::closed_by_peer() {
  if (fd_ < 0) return true;
  std::string scratch;
  // Received bytes mean the peer is still open and are discarded; a 20 s silence also counts as
  // closed.
  return !read_some(fd_, scratch);
}

Request get(std::string target, std::map<std::string, std::string> headers,
            std::optional<std::string> host) {
  Request request;
  request.target = std::move(target);
  request.headers = std::move(headers);
  request.host = std::move(host);
  return request;
}

Request post(std::string target, std::string body, std::map<std::string, std::string> headers,
             std::optional<std::string> host) {
  Request request = get(std::move(target), std::move(headers), std::move(host));
  request.method = "POST";
  request.body = std::move(body);
  return request;
}

Request with_method(std::string method, Request request) {
  request.method = std::move(method);
  return request;
}

std::string request_text(const Request& request, std::uint16_t port) {
  std::string text = request.method + " " + request.target + " HTTP/1.1\r\n";
  // No `host` gives the loopback default, and an empty one sends no Host line at all.
  const std::string host = request.host.value_or("127.0.0.1:" + std::to_string(port));
  if (!host.empty()) text += "Host: " + host + "\r\n";
  // Headers come from a `std::map`, so they go out sorted by name.
  for (const auto& [name, value] : request.headers) text += name + ": " + value + "\r\n";
  // POST always gets Content-Length, even 0; other methods get it only when they have a body.
  if (!request.body.empty() || request.method == "POST") {
    text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  }
  text += "\r\n" + request.body;
  return text;
}

std::optional<RawResponse> send_request(std::uint16_t port, const Request& request) {
  HttpConnection connection(port);
  return connection.exchange(request_text(request, port), request.method == "HEAD");
}

}  // namespace quenby::testing
