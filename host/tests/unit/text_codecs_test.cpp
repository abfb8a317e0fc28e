// Base64 and UTF-8 checks that the vault's file reading and writing rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/base64.hpp"
#include "core/utf8.hpp"

namespace quenby {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A plain reference encoder, one character at a time.
std::string reference_encode(const std::vector<std::uint8_t>& in) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const auto b : in) {
    bits = (bits << 8) | b;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 63];
    }
  }
  if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
  while (out.size() % 4 != 0) out += '=';
  return out;
}

TEST(Base64, KnownVectorsBothWays) {
  const struct {
    std::string_view plain;
    std::string_view standard;
    std::string_view url;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "+/+/", "-_-_"},
      {"norv.theme", "bm9ydi50aGVtZQ==", "bm9ydi50aGVtZQ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::encode_standard(c.plain), c.standard) << c.plain;
    EXPECT_EQ(base64::encode_url_unpadded(c.plain), c.url) << c.plain;
    EXPECT_EQ(base64::decode_standard(c.standard), bytes(c.plain)) << c.standard;
    EXPECT_EQ(base64::decoded_size(c.standard), c.plain.size()) << c.standard;
  }
}

TEST(Base64, StrictDecodingRefusals) {
  for (const std::string_view text :
       {"A", "AB", "ABC", "Zg=", "Zg", "Z===", "====", "Zm9=v", "Zm=v", "Zh==", "Zm9=",
        "Zm8=Zm8=", "Zm8 ", "Zm8\n", "Zm8-", "Zm8_", "Zm\x80=", "AAAA====", "AAAAAAA="}) {
    // "Zh==" and "Zm9=" carry non-zero bits below the last byte.
    const bool expected_valid = text == "AAAAAAA=";
    EXPECT_EQ(base64::decode_standard(text).has_value(), expected_valid) << text;
  }
}

TEST(Base64, AgreesWithAReferenceAndEncodesInPieces) {
  std::mt19937 rng(11);
  for (std::size_t size = 0; size < 300; ++size) {
    std::vector<std::uint8_t> in(size);
    for (auto& b : in) b = static_cast<std::uint8_t>(rng());
    const std::string expected = reference_encode(in);
    ASSERT_EQ(base64::encode_standard(in), expected) << size;
    ASSERT_EQ(base64::decode_standard(expected), in) << size;

    // Pieces of a multiple of three bytes, then the rest, give the same text as one call.
    const std::size_t cut = size / 2 / 3 * 3;
    std::string pieces(base64::encoded_size(size), '?');
    base64::encode_standard_into({in.data(), cut}, pieces.data());
    base64::encode_standard_into({in.data() + cut, size - cut}, pieces.data() + cut / 3 * 4);
    ASSERT_EQ(pieces, expected) << size;

    // One bad character anywhere, in any group, is refused.
    if (!expected.empty()) {
      std::string bad = expected;
      const std::size_t data_chars = std::min(bad.size(), bad.find('='));
      bad[rng() % data_chars] = '*';
      ASSERT_FALSE(base64::decode_standard(bad).has_value()) << bad;
    }
  }
}

TEST(Base64, EveryByteAtEveryPositionOfALongText) {
  // Long enough for the wide block loops, whose character check must match the table's exactly.
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string plain(99, '\0');
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 37 + 11);
  const std::string valid = base64::encode_standard(plain);  // 132 characters, no padding
  for (std::size_t pos = 0; pos < valid.size(); ++pos) {
    for (int c = 0; c < 256; ++c) {
      if (c == '=' && pos + 2 >= valid.size()) continue;  // may read as padding there
      std::string text = valid;
      text[pos] = static_cast<char>(c);
      const bool expected = kAlphabet.find(static_cast<char>(c)) != std::string_view::npos;
      const auto decoded = base64::decode_standard(text);
      ASSERT_EQ(decoded.has_value(), expected) << "byte " << c << " at " << pos;
      if (expected) {
        ASSERT_EQ(base64::encode_standard(*decoded), text);
      }
    }
  }
}

TEST(Base64, DecodingWritesOnlyTheDecodedBytes) {
  for (std::size_t size = 0; size < 200; ++size) {
    const std::string text = base64::encode_standard(std::string(size, 'x'));
    std::vector<std::uint8_t> out(size + 8, 0xAA);
    ASSERT_TRUE(base64::decode_standard_into(text, out.data()));
    for (std::size_t i = size; i < out.size(); ++i) ASSERT_EQ(out[i], 0xAA) << size;
  }
}

TEST(Utf8, ValidationAtEveryOffset) {
  const struct {
    std::string_view piece;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x8C\xBF", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xC3", false},              // cut short
      {"\x80", false},              // lone continuation
      {"\xFF", false},
  };
  // The ASCII fast path reads blocks; a fault must be found wherever it falls in or after them.
  for (const auto& c : cases) {
    for (std::size_t before = 0; before < 70; ++before) {
      for (const std::size_t after : {0, 1, 7, 40}) {
        const std::string text = std::string(before, 'a') + std::string(c.piece) + std::string(after, 'b');
        ASSERT_EQ(is_valid_utf8(text), c.valid) << c.piece << " at " << before << "+" << after;
        ASSERT_EQ(is_ascii(text), c.piece == "plain") << c.piece << " at " << before << "+" << after;
      }
    }
  }
}

TEST(Utf8, AsciiRunPiecesJoinBackAndKeepLongRunsApart) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {}},
      {"plain text", {"plain text"}},
      {"caf\xC3\xA9", {"caf\xC3\xA9"}},  // the ASCII run is shorter than 4 bytes
      {"long run caf\xC3\xA9 and more", {"long run caf", "\xC3\xA9", " and more"}},
      {"\xF0\x9F\x8C\xBF\xF0\x9F\x8C\xBF words", {"\xF0\x9F\x8C\xBF\xF0\x9F\x8C\xBF", " words"}},
      {"ab\xC3\xA9" "cd\xC3\xA9" "ef", {"ab\xC3\xA9" "cd\xC3\xA9" "ef"}},  // short gaps stay in one piece
  };
  for (const auto& c : cases) {
    const auto pieces = ascii_run_pieces(c.text, 4);
    std::vector<std::string> got(pieces.begin(), pieces.end());
    EXPECT_EQ(got, c.pieces) << c.text;
    std::string joined;
    for (const auto piece : pieces) joined += piece;
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
}  // namespace quenby
