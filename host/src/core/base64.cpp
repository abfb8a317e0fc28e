#include "core/base64.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace quenby::base64 {
namespace {

static_assert(std::endian::native == std::endian::little, "the table layouts assume little-endian");

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Two output characters for every 12-bit value: each 3-byte group is two lookups and one store.
using PairTable = std::array<std::uint16_t, 4096>;
constexpr PairTable make_pairs(std::string_view alphabet) {
  PairTable t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto hi = static_cast<unsigned char>(alphabet[i >> 6]);
    const auto lo = static_cast<unsigned char>(alphabet[i & 63]);
    t[i] = static_cast<std::uint16_t>(hi | (lo << 8));  // first character in the low byte
  }
  return t;
}
constexpr PairTable kStandardPairs = make_pairs(kStandard);
constexpr PairTable kUrlPairs = make_pairs(kUrl);

// Encodes the whole 3-byte groups and the tail; returns the end of the written characters.
char* encode_to(std::span<const std::uint8_t> in, const PairTable& pairs, std::string_view alphabet,
                bool pad, char* out) {
  const std::uint8_t* p = in.data();
  const std::uint8_t* const end = p + in.size() / 3 * 3;
  // Two groups per step: one 8-byte store of four character pairs.
  for (; end - p >= 6; p += 6, out += 8) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    const std::uint32_t w = (std::uint32_t{p[3]} << 16) | (std::uint32_t{p[4]} << 8) | p[5];
    const std::uint64_t chars = std::uint64_t{pairs[v >> 12]} | (std::uint64_t{pairs[v & 0xFFF]} << 16) |
                                (std::uint64_t{pairs[w >> 12]} << 32) |
                                (std::uint64_t{pairs[w & 0xFFF]} << 48);
    std::memcpy(out, &chars, 8);
  }
  for (; p < end; p += 3, out += 4) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    const std::uint32_t chars = pairs[v >> 12] | (std::uint32_t{pairs[v & 0xFFF]} << 16);
    std::memcpy(out, &chars, 4);
  }
  const std::size_t rest = in.size() - in.size() / 3 * 3;
  const char* a = alphabet.data();
  if (rest == 1) {
    const std::uint32_t v = std::uint32_t{p[0]} << 16;
    *out++ = a[(v >> 18) & 63];
    *out++ = a[(v >> 12) & 63];
    if (pad) {
      *out++ = '=';
      *out++ = '=';
    }
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8);
    *out++ = a[(v >> 18) & 63];
    *out++ = a[(v >> 12) & 63];
    *out++ = a[(v >> 6) & 63];
    if (pad) *out++ = '=';
  }
  return out;
}

std::string encode(std::span<const std::uint8_t> in, const PairTable& pairs, std::string_view alphabet,
                   bool pad) {
  std::string out;
  // The size handed to the callback can be larger than asked for (GCC 12), so the written
  // length is returned rather than that size.
  out.resize_and_overwrite(encoded_size(in.size()), [&](char* buffer, std::size_t) {
    return static_cast<std::size_t>(encode_to(in, pairs, alphabet, pad, buffer) - buffer);
  });
  return out;
}

// One table per character position, holding that character's bits already in place for a
// little-endian 3-byte store. Characters outside the alphabet set bit 24, which no valid
// combination reaches, so one OR over a whole run tells whether any character was bad.
constexpr std::uint32_t kBad = 0x01000000;
using DecodeTable = std::array<std::uint32_t, 256>;
constexpr std::array<DecodeTable, 4> make_decode_tables() {
  std::array<DecodeTable, 4> t{};
  for (auto& table : t) table.fill(kBad);
  for (std::uint32_t i = 0; i < kStandard.size(); ++i) {
    const auto c = static_cast<unsigned char>(kStandard[i]);
    t[0][c] = i << 2;                                     // top six bits of byte 0
    t[1][c] = (i >> 4) | ((i & 0x0F) << 12);              // byte 0 low two, byte 1 high four
    t[2][c] = ((i >> 2) << 8) | ((i & 0x03) << 22);       // byte 1 low four, byte 2 high two
    t[3][c] = i << 16;                                    // byte 2 low six
  }
  return t;
}
constexpr auto kDecode = make_decode_tables();

inline std::uint32_t decode_group(const unsigned char* in) {
  return kDecode[0][in[0]] | kDecode[1][in[1]] | kDecode[2][in[2]] | kDecode[3][in[3]];
}

}  // namespace

std::string encode_standard(std::span<const std::uint8_t> bytes) {
  return encode(bytes, kStandardPairs, kStandard, true);
}
std::string encode_url_unpadded(std::span<const std::uint8_t> bytes) {
  return encode(bytes, kUrlPairs, kUrl, false);
}
void encode_standard_into(std::span<const std::uint8_t> bytes, char* out) {
  encode_to(bytes, kStandardPairs, kStandard, true, out);
}

std::optional<std::size_t> decoded_size(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return 0;
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  return text.size() / 4 * 3 - padding;
}

bool decode_standard_into(std::string_view text, std::uint8_t* out) {
  const auto size = decoded_size(text);
  if (!size) return false;
  if (text.empty()) return true;
  const std::size_t padding = text.size() / 4 * 3 - *size;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::uint8_t* o = out;
  std::size_t full_groups = (text.size() / 4) - (padding > 0 ? 1 : 0);
  std::uint32_t bad = 0;
  // Four bytes are stored per group (the fourth is overwritten by the next group), so the last
  // whole group is stored on its own to stay inside `out`.
  const std::size_t fast_groups = full_groups > 0 ? full_groups - 1 : 0;
  for (std::size_t g = 0; g < fast_groups; ++g, in += 4, o += 3) {
    const std::uint32_t v = decode_group(in);
    bad |= v;
    std::memcpy(o, &v, 4);
  }
  if (full_groups > 0) {
    const std::uint32_t v = decode_group(in);
    bad |= v;
    std::memcpy(o, &v, 3);
    in += 4;
    o += 3;
  }
  if ((bad & kBad) != 0) return false;
  if (padding > 0) {
    const unsigned char c = padding == 1 ? in[2] : 'A';
    const std::uint32_t v = kDecode[0][in[0]] | kDecode[1][in[1]] | kDecode[2][c];
    if ((v & kBad) != 0) return false;
    // The bits below the last whole byte must be zero, so each byte string has one encoding.
    if (padding == 2 && (v & 0xFFFF00) != 0) return false;
    if (padding == 1 && (v & 0xFF0000) != 0) return false;
    o[0] = static_cast<std::uint8_t>(v);
    if (padding == 1) o[1] = static_cast<std::uint8_t>(v >> 8);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> decode_standard(std::string_view text) {
  const auto size = decoded_size(text);
  if (!size) return std::nullopt;
  std::vector<std::uint8_t> out(*size);
  if (!decode_standard_into(text, out.data())) return std::nullopt;
  return out;
}

}  // namespace quenby::base64
