#pragma once
// Base64 in the two alphabets the host writes: standard (`+`, `/`, `=`-filled) and URL-safe
// without padding. Decoding is strict: wrong characters, missing or misplaced padding and
// non-zero trailing bits are all refused.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenby::base64 {

std::string encode_standard(std::span<const std::uint8_t> bytes);
std::string encode_url_unpadded(std::span<const std::uint8_t> bytes);
inline std::string encode_standard(std::string_view text) {
  return encode_standard({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
inline std::string encode_url_unpadded(std::string_view text) {
  return encode_url_unpadded({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Standard alphabet, padding required so the length is a multiple of four.
std::optional<std::vector<std::uint8_t>> decode_standard(std::string_view text);

}  // namespace quenby::base64
