#pragma once
// A bare HTTP/1.1 client for tests: sends exactly the bytes given, so tests can send the
// headers a browser would never send.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quenby::testing {

struct RawResponse {
  int status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;

  [[nodiscard]] std::string header(const std::string& lower_name) const {
    const auto it = headers.find(lower_name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class HttpConnection {
 public:
  explicit HttpConnection(std::uint16_t port);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Sends raw request bytes and reads one response (`head_request`: no body follows).
  std::optional<RawResponse> exchange(const std::string& request, bool head_request = false);
  // True when the server closed the connection.
  bool closed_by_peer();

 private:
  int fd_ = -1;
  std::string pending_;
};

// One request on a fresh connection, with Host 127.0.0.1:port unless `host` is given.
struct Request {
  std::string method = "GET";
  std::string target = "/";
  std::optional<std::string> host;  // "" sends no Host header
  std::map<std::string, std::string> headers;
  std::string body;
};
// Designated initialisers with omitted members trip -Wmissing-field-initializers on GCC 12,
// so tests build requests with these.
Request get(std::string target, std::map<std::string, std::string> headers = {},
            std::optional<std::string> host = std::nullopt);
Request post(std::string target, std::string body, std::map<std::string, std::string> headers = {},
             std::optional<std::string> host = std::nullopt);
Request with_method(std::string method, Request request);
std::string request_text(const Request& request, std::uint16_t port);
std::optional<RawResponse> send_request(std::uint16_t port, const Request& request);

}  // namespace quenby::testing
