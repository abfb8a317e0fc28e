// Any request head: the serve mode's parser accepts or refuses without crashing, and what it
// accepts is what the server relies on (an origin-form target, a known version, lower-case
// token header names, no control characters that could smuggle a line into a value).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "run/serve/request_head.hpp"

namespace {

bool has_line_break_or_nul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  quenby::serve::HttpRequest request;
  if (!quenby::serve::parse_request_head(head, request)) return 0;
  if (request.method.empty() || request.target.empty() || request.target.front() != '/' ||
      request.target.find(' ') != std::string::npos || has_line_break_or_nul(request.target)) {
    std::abort();
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || has_line_break_or_nul(name) || has_line_break_or_nul(value)) std::abort();
    if (std::any_of(name.begin(), name.end(),
                    [](unsigned char c) { return std::isupper(c) != 0; })) {
      std::abort();
    }
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) std::abort();
  }
  // Counting and single lookups agree.
  for (const auto& header : request.headers) {
    const std::size_t count = request.header_count(header.first);
    if (count == 0 || (count == 1) != request.single_header(header.first).has_value()) std::abort();
  }
  return 0;
}
