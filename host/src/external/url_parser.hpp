#pragma once
// A URL parser following the WHATWG URL standard's basic URL parser, for deciding which links
// the host hands to the desktop and in what normalised form. Hosts go through IDNA (libidn2),
// IPv4 and IPv6 parsing; paths, queries and fragments are percent-encoded and normalised the
// way browsers do it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenby::external {

struct Url {
  std::string scheme;  // lower case, without ':'
  std::string username;
  std::string password;
  std::optional<std::string> host;    // serialized: domain, dotted IPv4, "[v6]", opaque, or ""
  std::optional<std::uint16_t> port;  // absent when it is the scheme's default
  std::vector<std::string> path;      // segments, when the path is not opaque
  std::optional<std::string> opaque_path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  [[nodiscard]] bool is_special() const;
  // The serialized form ("href").
  [[nodiscard]] std::string href() const;
};

// Parses `input`, relative to `base` when given. Nothing when the standard says failure.
std::optional<Url> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace quenby::external
