#include "run/serve/json_text.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/utf8.hpp"

namespace quenby::serve {
namespace {

using Json = nlohmann::json;

std::string library_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What each byte becomes inside a string, padded to eight characters so that one store writes
// it, and how many of those characters count.
struct Escape {
  std::array<char, 8> text;
  std::uint8_t length;
};
constexpr std::array<Escape, 256> make_escapes() {
  std::array<Escape, 256> t{};
  constexpr char kHex[] = "0123456789abcdef";
  for (int c = 0; c < 256; ++c) {
    auto& e = t[static_cast<std::size_t>(c)];
    const auto shorthand = [&](char letter) {
      e.text = {'\\', letter};
      e.length = 2;
    };
    if (c == '\b') shorthand('b');
    else if (c == '\t') shorthand('t');
    else if (c == '\n') shorthand('n');
    else if (c == '\f') shorthand('f');
    else if (c == '\r') shorthand('r');
    else if (c == '"') shorthand('"');
    else if (c == '\\') shorthand('\\');
    else if (c < 0x20) {
      e.text = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      e.length = 6;
    } else {
      e.text = {static_cast<char>(c)};
      e.length = 1;
    }
  }
  return t;
}
constexpr auto kEscapes = make_escapes();

// Whether any of eight bytes is a control character, a quote or a backslash.
inline bool needs_escape(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t quote = v ^ (kOnes * '"');
  const std::uint64_t backslash = v ^ (kOnes * '\\');
  const std::uint64_t flags =
      ((v - kOnes * 0x20) & ~v) | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash);
  return (flags & kHigh) != 0;
}

void append_string(const std::string& text, std::string& out) {
  if (!is_valid_utf8(text)) {
    // The library decides how invalid bytes are replaced; such text is rare (never a vault value).
    out += library_text(Json(text));
    return;
  }
  // The exact length first, then one pass writing into place. Stored values are JSON texts
  // themselves, with a quote every few bytes, so bytes are written without branching on them:
  // each stores its eight-character entry and moves on by the entry's length.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t length = 2;
  for (std::size_t i = 0; i < text.size(); ++i) length += kEscapes[bytes[i]].length;
  const std::size_t start = out.size();
  // Room for the last entry's full store. The callback's size argument is not used: GCC 12
  // passes the grown capacity there.
  out.resize_and_overwrite(start + length + 8, [&](char* buffer, std::size_t) {
    char* o = buffer + start;
    *o++ = '"';
    const unsigned char* p = bytes;
    const unsigned char* const end = p + text.size();
    while (p < end) {
      if (end - p >= 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, 8);
        if (!needs_escape(v)) {
          std::memcpy(o, p, 8);
          o += 8;
          p += 8;
          continue;
        }
        for (const unsigned char* block_end = p + 8; p < block_end; ++p) {
          const Escape& e = kEscapes[*p];
          std::memcpy(o, e.text.data(), 8);
          o += e.length;
        }
        continue;
      }
      const Escape& e = kEscapes[*p++];
      std::memcpy(o, e.text.data(), 8);
      o += e.length;
    }
    *o = '"';
    return start + length;
  });
}

void append_value(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::string:
      append_string(value.get_ref<const std::string&>(), out);
      return;
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        append_string(key, out);
        out += ':';
        append_value(member, out);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        append_value(element, out);
      }
      out += ']';
      return;
    }
    default:
      out += library_text(value);
      return;
  }
}

std::size_t string_bytes(const Json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().size();
  std::size_t total = 0;
  if (value.is_object() || value.is_array()) {
    for (const auto& element : value) total += string_bytes(element);
  }
  return total;
}

}  // namespace

std::string json_text(const Json& value) {
  std::string out;
  out.reserve(string_bytes(value) + 64);
  append_value(value, out);
  return out;
}

}  // namespace quenby::serve
