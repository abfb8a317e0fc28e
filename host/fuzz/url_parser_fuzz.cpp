// Any text as a URL, optionally against a base (the text before the first newline): the parser
// never crashes, and whatever it accepts serializes to a form that parses back to itself.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "external/url_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto newline = text.find('\n');
  std::optional<quenby::external::Url> base;
  std::string_view input = text;
  if (newline != std::string_view::npos) {
    base = quenby::external::parse_url(text.substr(0, newline));
    input = text.substr(newline + 1);
  }
  const auto url = quenby::external::parse_url(input, base ? &*base : nullptr);
  if (!url) return 0;
  const std::string href = url->href();
  const auto again = quenby::external::parse_url(href);
  if (!again || again->href() != href) std::abort();
  return 0;
}
