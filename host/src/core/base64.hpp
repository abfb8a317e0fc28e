#pragma once
// Base64 in the two alphabets the host writes: standard (`+`, `/`, `=`-filled) and URL-safe
// without padding. Decoding is strict: wrong characters, missing or misplaced padding and
// non-zero trailing bits are all refused.

#include <cstddef>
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

// Characters of the standard, `=`-filled encoding of `bytes` bytes.
constexpr std::size_t encoded_size(std::size_t bytes) { return (bytes + 2) / 3 * 4; }
// Writes exactly encoded_size(bytes.size()) characters at `out`, for callers that build a larger
// text around the encoding. Input cut into pieces whose sizes are multiples of three encodes
// piece by piece to the same text as in one go.
void encode_standard_into(std::span<const std::uint8_t> bytes, char* out);

// Standard alphabet, padding required so the length is a multiple of four.
std::optional<std::vector<std::uint8_t>> decode_standard(std::string_view text);
// The byte count `text` would decode to, judged from its length and trailing `=` only; nullopt
// when the length cannot be a standard encoding. The characters are checked by the decoder.
std::optional<std::size_t> decoded_size(std::string_view text);
// Decodes into `out`, which has room for exactly decoded_size(text) bytes. False when the text is
// not a valid standard encoding (then `out` holds unspecified bytes).
bool decode_standard_into(std::string_view text, std::uint8_t* out);

}  // namespace quenby::base64
