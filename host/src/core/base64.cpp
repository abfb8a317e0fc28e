#include "core/base64.hpp"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUENBY_BASE64_AVX2 1
#endif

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

#if QUENBY_BASE64_AVX2
// AVX2 loops for the bulk of long texts (vault values run to tens of megabytes), chosen at run
// time. They handle only whole blocks; the table code above does the rest, so both give the same
// answer for every input. After the technique of Muła and Lemire, "Faster Base64 Encoding and
// Decoding Using AVX2 Instructions".

bool have_avx2() {
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
}

// 24 bytes to 32 characters a step. Each step reads 28 bytes (two 16-byte loads, 12 bytes used
// from each), so it runs while 28 are left. Returns the bytes consumed.
__attribute__((target("avx2"))) std::size_t encode_blocks_avx2(const std::uint8_t* in, std::size_t size,
                                                               char* out) {
  const __m256i shuffle = _mm256_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1,  //
                                          10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
  const __m256i offsets = _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0,  //
                                           65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
  std::size_t done = 0;
  for (; size - done >= 28; done += 24, out += 32) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12));
    const __m256i v = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), shuffle);
    // Four 6-bit values per 32-bit word, one per byte.
    const __m256i t0 = _mm256_and_si256(v, _mm256_set1_epi32(0x0FC0FC00));
    const __m256i t1 = _mm256_mulhi_epu16(t0, _mm256_set1_epi32(0x04000040));
    const __m256i t2 = _mm256_and_si256(v, _mm256_set1_epi32(0x003F03F0));
    const __m256i t3 = _mm256_mullo_epi16(t2, _mm256_set1_epi32(0x01000010));
    const __m256i sextets = _mm256_or_si256(t1, t3);
    // To the alphabet: an offset per range (A-Z, a-z, 0-9, +, /) picked by a small table.
    __m256i index = _mm256_subs_epu8(sextets, _mm256_set1_epi8(51));
    index = _mm256_sub_epi8(index, _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(25)));
    const __m256i chars = _mm256_add_epi8(sextets, _mm256_shuffle_epi8(offsets, index));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
  }
  return done;
}

// 32 characters to 24 bytes a step; each store writes 32 bytes, so it runs while `out` has 32
// bytes of room. Returns the characters consumed, or nullopt when a character is not in the
// standard alphabet (`=` included: padding is left to the table code).
__attribute__((target("avx2"))) std::optional<std::size_t> decode_blocks_avx2(const char* in, std::size_t size,
                                                                              std::uint8_t* out,
                                                                              std::size_t room) {
  const __m256i lut_lo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                          0x1A, 0x1B, 0x1B, 0x1B, 0x1A,  //
                                          0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                          0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i lut_hi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10,  //
                                          0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10, 0x10);
  const __m256i lut_roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                            0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i mask_2f = _mm256_set1_epi8(0x2F);
  const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                        2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  std::size_t done = 0;
  for (; size - done >= 32 && room >= 32; done += 32, out += 24, room -= 24) {
    __m256i str = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
    // A character is in the alphabet exactly when its nibble classes do not intersect.
    const __m256i hi_nibbles = _mm256_and_si256(_mm256_srli_epi32(str, 4), mask_2f);
    const __m256i lo_nibbles = _mm256_and_si256(str, mask_2f);
    const __m256i hi = _mm256_shuffle_epi8(lut_hi, hi_nibbles);
    const __m256i lo = _mm256_shuffle_epi8(lut_lo, lo_nibbles);
    if (_mm256_testz_si256(lo, hi) == 0) return std::nullopt;
    const __m256i eq_2f = _mm256_cmpeq_epi8(str, mask_2f);
    const __m256i roll = _mm256_shuffle_epi8(lut_roll, _mm256_add_epi8(eq_2f, hi_nibbles));
    str = _mm256_add_epi8(str, roll);
    // Four 6-bit values per word to three bytes, then the lanes' 12 bytes side by side.
    const __m256i pairs = _mm256_maddubs_epi16(str, _mm256_set1_epi32(0x01400140));
    const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, pack), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
  }
  return done;
}
#endif

// Encodes the whole 3-byte groups and the tail; returns the end of the written characters.
char* encode_to(std::span<const std::uint8_t> in, const PairTable& pairs, std::string_view alphabet,
                bool pad, char* out) {
  const std::uint8_t* p = in.data();
#if QUENBY_BASE64_AVX2
  if (in.size() >= 64 && &pairs == &kStandardPairs && have_avx2()) {
    const std::size_t done = encode_blocks_avx2(p, in.size(), out);
    p += done;
    out += done / 3 * 4;
  }
#endif
  const std::uint8_t* const end = in.data() + in.size() / 3 * 3;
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
#if QUENBY_BASE64_AVX2
  if (full_groups >= 16 && have_avx2()) {
    // Whole groups only: the last group, which may hold padding, stays with the table code.
    const auto done = decode_blocks_avx2(text.data(), full_groups * 4, out, *size);
    if (!done) return false;
    in += *done;
    o += *done / 4 * 3;
    full_groups -= *done / 4;
  }
#endif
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
