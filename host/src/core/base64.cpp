#include "core/base64.hpp"

#include <array>

namespace quenby::base64 {
namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encode(std::span<const std::uint8_t> in, std::string_view alphabet, bool pad) {
  std::string out;
  out.resize(((in.size() + 2) / 3) * 4);
  std::size_t o = 0;
  std::size_t i = 0;
  const char* a = alphabet.data();
  for (; i + 3 <= in.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
    out[o++] = a[(v >> 18) & 63];
    out[o++] = a[(v >> 12) & 63];
    out[o++] = a[(v >> 6) & 63];
    out[o++] = a[v & 63];
  }
  const std::size_t rest = in.size() - i;
  if (rest == 1) {
    const std::uint32_t v = std::uint32_t{in[i]} << 16;
    out[o++] = a[(v >> 18) & 63];
    out[o++] = a[(v >> 12) & 63];
    if (pad) {
      out[o++] = '=';
      out[o++] = '=';
    }
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
    out[o++] = a[(v >> 18) & 63];
    out[o++] = a[(v >> 12) & 63];
    out[o++] = a[(v >> 6) & 63];
    if (pad) out[o++] = '=';
  }
  out.resize(o);
  return out;
}

constexpr std::array<std::int8_t, 256> make_table() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (std::size_t i = 0; i < kStandard.size(); ++i) {
    t[static_cast<unsigned char>(kStandard[i])] = static_cast<std::int8_t>(i);
  }
  return t;
}
constexpr auto kDecode = make_table();

}  // namespace

std::string encode_standard(std::span<const std::uint8_t> bytes) { return encode(bytes, kStandard, true); }
std::string encode_url_unpadded(std::span<const std::uint8_t> bytes) { return encode(bytes, kUrl, false); }

std::optional<std::vector<std::uint8_t>> decode_standard(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::uint8_t* o = out.data();
  const std::size_t full_groups = (text.size() / 4) - (padding > 0 ? 1 : 0);
  // Invalid characters map to -1; OR-ing the looked-up values keeps the sign bit if any was.
  int bad = 0;
  for (std::size_t g = 0; g < full_groups; ++g, in += 4) {
    const int a = kDecode[in[0]];
    const int b = kDecode[in[1]];
    const int c = kDecode[in[2]];
    const int d = kDecode[in[3]];
    bad |= a | b | c | d;
    const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
    o[0] = static_cast<std::uint8_t>(v >> 16);
    o[1] = static_cast<std::uint8_t>(v >> 8);
    o[2] = static_cast<std::uint8_t>(v);
    o += 3;
  }
  if (bad < 0) return std::nullopt;
  if (padding > 0) {
    const int a = kDecode[in[0]];
    const int b = kDecode[in[1]];
    const int c = padding == 1 ? kDecode[in[2]] : 0;
    if ((a | b | c) < 0) return std::nullopt;
    const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6));
    // The bits below the last whole byte must be zero, so each byte string has one encoding.
    if (padding == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    if (padding == 1 && (v & 0xFF) != 0) return std::nullopt;
    o[0] = static_cast<std::uint8_t>(v >> 16);
    if (padding == 1) o[1] = static_cast<std::uint8_t>(v >> 8);
  }
  return out;
}

}  // namespace quenby::base64
