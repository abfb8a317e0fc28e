#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace quenby {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// True when every byte is ASCII.
bool is_ascii(std::string_view bytes);

// Cuts UTF-8 text into pieces that join back into it: every run of at least `min_run` ASCII
// bytes is a piece of its own, and what lies between such runs is one piece. Cuts fall only
// between an ASCII byte and another, so every piece is whole characters. A script engine keeps
// an all-ASCII piece at one byte a character, where one non-ASCII character anywhere makes a
// whole text two bytes a character.
std::vector<std::string_view> ascii_run_pieces(std::string_view text, std::size_t min_run);

}  // namespace quenby
