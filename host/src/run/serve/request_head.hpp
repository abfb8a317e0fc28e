#pragma once
// The head of an HTTP/1.1 request (request line and header fields), parsed on its own so the
// server can judge a request before reading a byte of its body.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenby::serve {

struct HttpRequest {
  std::string method;
  std::string target;                                        // as sent: path plus optional query
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  bool http10 = false;  // HTTP/1.0 rather than HTTP/1.1

  // The value of a header that appears exactly once; nothing when absent or repeated.
  [[nodiscard]] std::optional<std::string_view> single_header(std::string_view lower_name) const;
  [[nodiscard]] std::size_t header_count(std::string_view lower_name) const;
};

// Parses `head` (the bytes before the empty line that ends it, without that line) into
// `request`. Only origin-form targets and HTTP/1.0 or 1.1 are accepted; header names must be
// tokens; values lose the white space around them. False for anything else.
bool parse_request_head(std::string_view head, HttpRequest& request);

}  // namespace quenby::serve
