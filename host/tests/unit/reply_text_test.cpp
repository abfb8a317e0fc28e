// The serve mode's reply text is byte for byte what the JSON library writes.

#include <gtest/gtest.h>

#include "run/serve/json_text.hpp"

namespace quenby {
namespace {

using nlohmann::json;

// The reference text is the compact dump with ensure_ascii off and invalid UTF-8 replaced rather
// than thrown; json_text must match it byte for byte.
std::string library(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

TEST(ReplyText, MatchesTheLibrarysCompactText) {
  std::string every_ascii;
  for (int c = 0; c < 128; ++c) every_ascii += static_cast<char>(c);
  // Escapes at every offset of the eight-byte steps.
  std::vector<std::string> shifted;
  // Each special follows 0 to 19 filler bytes, so it falls at every position within an eight-byte
  // step; before % 9 varies the tail length.
  for (std::size_t before = 0; before < 20; ++before) {
    for (const char* special : {"\"", "\\", "\n", "\x01", "\x1F", "\x7F", "\xC3\xA9"}) {
      shifted.push_back(std::string(before, 'x') + special + std::string(before % 9, 'y'));
    }
  }
  const json cases[] = {
      json(nullptr),
      json(true),
      json(42),
      json(-1.5),
      json(""),
      json(every_ascii),
      json("caf\xC3\xA9 \xF0\x9F\x8C\xBF \"quoted\" back\\slash\ttab"),
      json(std::string("bad \xFF byte \xC3 cut", 16)),
      json(shifted),
      json::object(),
      json::array(),
      json{{"norv.entries.v1", "[{\"id\":\"e-1\",\"body\":\"<p>Line\\nbreak</p>\"}]"},
           {"norv.theme", "dark"},
           {"key \"with\" quote\n", json::array({1, "two", nullptr, json::object()})}},
      json(std::string(100000, 'a') + "\x02" + std::string(100000, 'b')),
  };
  // On a mismatch only the first 80 characters of the expected text are printed.
  for (const auto& value : cases) EXPECT_EQ(serve::json_text(value), library(value)) << library(value).substr(0, 80);
}

}  // namespace
}  // namespace quenby
