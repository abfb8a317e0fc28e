/*
 * Turns the head of a request into its method, target, version flag and header list, rejecting
 * anything malformed so the server can refuse before reading a body. parse_request_head splits the
 * request line at its first and last space, then splits each CRLF-separated field at its first
 * colon, keeping the name lower-cased and the value trimmed. single_header and header_count
 * compare names exactly, so callers must pass lower-case names.
 */
#include "run/serve/request_head.hpp"

#include <algorithm>
#include <cctype>

namespace quenby::serve {
namespace {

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

// Control characters have no place in a target or a field value (a bare CR or LF there would
// let one header carry another); horizontal tab is allowed in values.
bool has_control(std::string_view text, bool allow_tab) {
  return std::any_of(text.begin(), text.end(), [allow_tab](unsigned char c) {
    return (c < 0x20 && !(allow_tab && c == '\t')) || c == 0x7F;
  });
}

}  // namespace

// A second match ends the scan with nothing, so a caller that saw header_count above zero can read
// nothing as a repeated header.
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

bool parse_request_head(std::string_view head, HttpRequest& request) {
  const std::size_t line_end = head.find("\r\n");
  const std::string_view line = head.substr(0, line_end);
  // For "GET / HTTP/1.1", first is 3 and last is 5, so the target is the single byte "/"; one
  // space only makes first equal last, which is refused.
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string_view::npos || first == last) return false;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, last - first - 1));
  const std::string_view version = line.substr(last + 1);
  if (!is_token(request.method) || request.target.empty() || request.target.front() != '/' ||
      request.target.find(' ') != std::string::npos || has_control(request.target, false)) {
    return false;
  }
  if (version == "HTTP/1.1") {
    request.http10 = false;
  } else if (version == "HTTP/1.0") {
    request.http10 = true;
  } else {
    return false;
  }
  // Without any CRLF the head is only the request line, so `at` starts at the end and no fields
  // are read.
  std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
  while (at < head.size()) {
    std::size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view field = head.substr(at, end - at);
    // After the last field `at` may pass the head's size by two; the loop test ends it.
    at = end + 2;
    if (field.empty()) continue;
    const std::size_t colon = field.find(':');
    // A name with white space before the colon, as in "Host :", fails the token test and the whole
    // head is refused.
    if (colon == std::string_view::npos || !is_token(field.substr(0, colon))) return false;
    const std::string_view value = trim_ows(field.substr(colon + 1));
    if (has_control(value, true)) return false;
    request.headers.emplace_back(lower(field.substr(0, colon)), std::string(value));
  }
  return true;
}

}  // namespace quenby::serve
