/*
 * Checks bytes for ASCII and UTF-8 validity and cuts text at long ASCII runs. Both checks share
 * skip_ascii, which jumps over ASCII with AVX2 where the CPU has it, then in 32-, 8- and 1-byte
 * steps. Between such jumps the validator decodes each non-ASCII sequence by hand.
 */
#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quenby {
namespace {

#if defined(__x86_64__)
// Skips plain ASCII 64 bytes a step (vault values are megabytes of mostly ASCII JSON).
__attribute__((target("avx2"))) const unsigned char* skip_ascii_avx2(const unsigned char* p,
                                                                     const unsigned char* end) {
  while (end - p >= 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // The OR of both halves has a top bit set when any of the 64 bytes is non-ASCII. That block is
    // then left to the narrower loops, which find the exact byte.
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) break;
    p += 64;
  }
  return p;
}

bool have_avx2() {
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
}
#endif

// The first byte at or after `p` that is not ASCII, or `end`: wide steps while they last, then
// eight bytes at a time, then one.
const unsigned char* skip_ascii(const unsigned char* p, const unsigned char* end) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
#if defined(__x86_64__)
  if (end - p >= 64 && have_avx2()) p = skip_ascii_avx2(p, end);
#endif
  while (end - p >= 32) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint64_t d = 0;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    std::memcpy(&c, p + 16, 8);
    std::memcpy(&d, p + 24, 8);
    if (((a | b | c | d) & kHigh) != 0) break;
    p += 32;
  }
  while (end - p >= 8) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, p, 8);
    if ((chunk & kHigh) != 0) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

}  // namespace

bool is_ascii(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return skip_ascii(p, p + bytes.size()) == p + bytes.size();
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    p = skip_ascii(p, end);
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    // C0 and C1 are refused because they could only start overlong two-byte forms, and F5 and
    // above would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte needs `extra` bytes after it, so fewer than extra + 1 bytes left is a
    // truncated sequence.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to cp 0, below 0x800, so it is refused as overlong.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    p += extra + 1;
  }
  return true;
}

std::vector<std::string_view> ascii_run_pieces(std::string_view text, std::size_t min_run) {
  std::vector<std::string_view> pieces;
  // A min_run of zero is treated as one, so every ASCII run becomes its own piece.
  const std::size_t run = min_run == 0 ? 1 : min_run;
  std::size_t start = 0;  // where the piece under way began
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    // Shorter runs stay inside the piece that began at `start`; a long run first closes that
    // piece, then stands alone.
    if (end - at >= run) {
      if (at > start) pieces.push_back(text.substr(start, at - start));
      pieces.push_back(text.substr(at, end - at));
      start = end;
    }
    at = end;
  }
  // The text after the last long run is the final piece, or the whole text when there was none;
  // empty text gives no pieces.
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace quenby
