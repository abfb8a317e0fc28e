/*
 * Parses URL text into a Url with a code-point state machine and turns it back into text through
 * href. The Parser constructor decodes the input to code points and trims it. run then feeds each
 * code point, and a final kEnd, to step. In step, state_ picks the branch, and a branch may move
 * pointer_ back so text is read again in a new state. Hosts go through parse_host, which chooses
 * IPv6, opaque, IPv4 or domain handling, and each component is percent-encoded with its own set as
 * it is appended. A relative input copies parts from the optional base, and parse_url returns
 * nullopt on any failure.
 */
#include "external/url_parser.hpp"

#include <idn2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace quenby::external {
namespace {

using CodePoint = char32_t;
// Sentinel that at() returns for positions outside the input. It is above every code point
// decode_utf8 can produce, so it never collides with real text.
constexpr CodePoint kEnd = 0xFFFFFFFF;

// ---- Text helpers -------------------------------------------------------------------------

// Decodes UTF-8; each invalid sequence becomes U+FFFD, as a browser's decoder does.
std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int length = 0;
    CodePoint c = 0;
    CodePoint min = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // Lead bytes C0, C1 and F5 to FF fall through with length 0 and count as invalid. min rejects
    // overlong forms: for example, E0 80 80 decodes to 0, which is below 0x800.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      c = b0 & 0x1F;
      min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      c = b0 & 0x0F;
      min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      c = b0 & 0x07;
      min = 0x10000;
    }
    int taken = 1;
    bool valid = length > 0;
    while (valid && taken < length) {
      if (i + static_cast<std::size_t>(taken) >= text.size()) {
        valid = false;
        break;
      }
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]);
      if ((b & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (b & 0x3F);
      ++taken;
    }
    if (valid && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    out.push_back(valid ? c : 0xFFFD);
    // On an invalid sequence only the lead byte is consumed. A truncated "E2 82" at the end
    // therefore yields two U+FFFD: one for E2 and one for the stray continuation byte 82.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

// The byte count is chosen by range: below 0x80 one byte, below 0x800 two, below 0x10000 three,
// otherwise four. For example, U+00E9 becomes C3 A9.
void append_utf8(std::string& out, CodePoint c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (const CodePoint c : text) append_utf8(out, c);
  return out;
}

bool is_ascii_alpha(CodePoint c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(CodePoint c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex(CodePoint c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
CodePoint ascii_lower(CodePoint c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }
// Expects a hex digit. Any other input gives a meaningless value, so callers test is_ascii_hex
// first.
int hex_value(CodePoint c) {
  if (is_ascii_digit(c)) return static_cast<int>(c - '0');
  return static_cast<int>(ascii_lower(c) - 'a' + 10);
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(ascii_lower(static_cast<unsigned char>(ch)));
  return out;
}

// ---- Percent-encoding ---------------------------------------------------------------------

using EncodeSet = bool (*)(CodePoint);

// Every encode set below includes this one, so each of them encodes everything above 0x7E.
// percent_encode relies on that when it writes an unencoded code point as a single char.
bool c0_control_set(CodePoint c) { return c <= 0x1F || c > 0x7E; }
bool fragment_set(CodePoint c) {
  return c0_control_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
bool query_set(CodePoint c) {
  return c0_control_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
bool special_query_set(CodePoint c) { return query_set(c) || c == '\''; }
bool path_set(CodePoint c) {
  return query_set(c) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
}
bool userinfo_set(CodePoint c) {
  // The range '[' to '^' covers '[', backslash, ']' and '^'.
  return path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
         (c >= '[' && c <= '^') || c == '|';
}

// Code points outside the set are appended as they are. Those inside are written as their UTF-8
// bytes, each as %XX in upper-case hex, so U+00E9 becomes %C3%A9.
void percent_encode(std::string& out, CodePoint c, EncodeSet set) {
  if (!set(c)) {
    out += static_cast<char>(c);
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string bytes;
  append_utf8(bytes, c);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
}

std::string percent_encode_all(std::u32string_view text, EncodeSet set) {
  std::string out;
  for (const CodePoint c : text) percent_encode(out, c, set);
  return out;
}

// Each '%' followed by two hex digits becomes that byte. Any other '%' is copied unchanged, so
// "%41%zz" becomes "A%zz".
std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        is_ascii_hex(static_cast<unsigned char>(text[i + 1])) &&
        is_ascii_hex(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(hex_value(static_cast<unsigned char>(text[i + 1])) * 16 +
                               hex_value(static_cast<unsigned char>(text[i + 2])));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// ---- Hosts --------------------------------------------------------------------------------

bool is_forbidden_host_code_point(CodePoint c) {
  // These code points may not appear in an opaque host. Through is_forbidden_domain_code_point,
  // they are also barred from domains.
  switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain_code_point(CodePoint c) {
  // Domains also forbid every C0 control, '%' and DEL.
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// Always returns at least one part: empty text gives one empty string, and "a." gives "a" and "".
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// An IPv4 number: decimal, 0x-hex or 0-octal. Values past 2^32 saturate (they fail later).
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int radix = 10;
  // "0x" or "0X" selects hex and a leading 0 selects octal. A lone "0" stays decimal.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    text.remove_prefix(1);
    radix = 8;
  }
  // A prefix with nothing after it, such as "0x", is the number 0.
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    int digit = -1;
    if (radix == 16 && is_ascii_hex(c)) digit = hex_value(c);
    if (radix == 10 && is_ascii_digit(c)) digit = c - '0';
    if (radix == 8 && c >= '0' && c <= '7') digit = c - '0';
    if (digit < 0) return std::nullopt;
    // Once value passes 2^40 it stops growing. That keeps it from wrapping while leaving it above
    // the 2^32 limit that parse_ipv4 enforces.
    value = value > (1ULL << 40)
                ? value
                : value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

bool ends_in_a_number(std::string_view text) {
  auto parts = split(text, '.');
  // One trailing dot is ignored, so "1.2.3.4." still ends in a number. Empty text returns false.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string& last = parts.back();
  // An all-decimal last label answers at once. Any other label counts only if it parses as a hex
  // or octal number, so "example.0x10" is sent to parse_ipv4, where it fails, while "example.com"
  // stays a domain.
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) return true;
  return parse_ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view text) {
  auto parts = split(text, '.');
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const auto& part : parts) {
    const auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // With n numbers, the last one may fill the remaining 5 - n bytes. It must be below 256 when
  // there are four numbers and below 2^32 when there is one.
  if (numbers.back() >= (1ULL << (8 * (5 - numbers.size())))) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) +
         "." + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Takes the text between the brackets and returns the address re-serialised in canonical form,
// brackets included.
std::optional<std::string> parse_ipv6(std::u32string_view input) {
  std::array<std::uint16_t, 8> address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  auto at = [&](std::size_t i) { return i < input.size() ? input[i] : kEnd; };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    compress = ++piece;
  }
  while (at(p) != kEnd) {
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      if (compress) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // A piece has at most four hex digits. A fifth digit leaves p on a hex digit, which then fails
    // the end-or-colon check below.
    while (length < 4 && is_ascii_hex(at(p))) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    // A '.' after digits starts an embedded IPv4 tail. p backs up over the digits just read so
    // they are reparsed as decimal, and the tail needs the last two pieces, hence piece must not
    // exceed 6.
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      p -= length;
      if (piece > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != kEnd) {
        std::optional<unsigned> v4;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4)
            ++p;
          else
            return std::nullopt;
        }
        if (!is_ascii_digit(at(p))) return std::nullopt;
        while (is_ascii_digit(at(p))) {
          const unsigned number = at(p) - '0';
          if (!v4)
            v4 = number;
          else if (*v4 == 0)
            return std::nullopt;
          else
            v4 = *v4 * 10 + number;
          if (*v4 > 255) return std::nullopt;
          ++p;
        }
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *v4);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      // Exactly four dotted parts are required, and the tail must run to the end of the input.
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    // A ':' after a piece must be followed by more text, so "1:" with nothing after fails.
    if (at(p) == ':') {
      ++p;
      if (at(p) == kEnd) return std::nullopt;
    } else if (at(p) != kEnd) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  // Pieces written after compress are moved to the end of the array. For "::1", compress is 1,
  // piece is 2 and the 1 sits in address[1]; one swap moves it to address[7]. Without "::", all
  // eight pieces must be present.
  if (compress) {
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }

  // Serialize, compressing the first longest run of two or more zero pieces.
  std::size_t best_start = 8, best_length = 0;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length && j - i >= 2) {
      best_start = i;
      best_length = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    // At the run start, "::" is written at index 0 but only ":" elsewhere, because the previous
    // piece already wrote its trailing colon. ignore0 then skips the rest of the zero run.
    if (i == best_start) {
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    std::string hex;
    // Builds lower-case hex without leading zeros but with at least one digit, so a zero piece
    // prints "0".
    for (unsigned v = address[i]; v != 0 || hex.empty(); v >>= 4)
      hex.insert(hex.begin(), kHex[v & 0xF]);
    out += hex;
    if (i != 7) out += ':';
  }
  return out + "]";
}

// Deleter that releases the buffer allocated by idn2 through idn2_free on every return path.
struct IdnFree {
  void operator()(char* p) const { idn2_free(p); }
};

// UTS 46 ToASCII, the way browsers call it for URL hosts (non-transitional, no STD3 rules).
std::optional<std::string> domain_to_ascii(const std::string& domain) {
  // Full stops written as ideographic or full-width dots separate labels too.
  std::string dotted;
  for (const CodePoint c : decode_utf8(domain)) {
    append_utf8(dotted, c == 0x3002 || c == 0xFF0E || c == 0xFF61 ? U'.' : c);
  }
  std::string result;
  bool first = true;
  for (const auto& label : split(dotted, '.')) {
    if (!first) result += '.';
    first = false;
    const bool ascii = std::all_of(label.begin(), label.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    const std::string lowered = lower_ascii(label);
    // Plain ASCII labels that do not start with "xn--" are only lower-cased. Labels holding other
    // characters, and existing "xn--" labels, go through idn2_to_ascii_8z.
    if (ascii && !lowered.starts_with("xn--")) {
      result += lowered;
      continue;
    }
    // idn2_to_ascii_8z reads a NUL-terminated string, so an embedded NUL would cut the label
    // short; such labels fail instead.
    if (label.find('\0') != std::string::npos) return std::nullopt;
    char* raw = nullptr;
    const int rc =
        idn2_to_ascii_8z(ascii ? lowered.c_str() : label.c_str(), &raw, IDN2_NONTRANSITIONAL);
    const std::unique_ptr<char, IdnFree> converted(raw);
    if (rc != IDN2_OK || converted == nullptr) return std::nullopt;
    result += converted.get();
  }
  // An empty result, as from an empty host, fails. The forbidden-code-point check runs on the
  // converted ASCII text.
  if (result.empty()) return std::nullopt;
  for (const char ch : result) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(ch))) return std::nullopt;
  }
  return result;
}

// Used for hosts of non-special schemes, which are not percent-decoded. Forbidden code points
// fail, and only controls and non-ASCII are percent-encoded.
std::optional<std::string> parse_opaque_host(std::u32string_view input) {
  for (const CodePoint c : input) {
    if (is_forbidden_host_code_point(c)) return std::nullopt;
  }
  return percent_encode_all(input, c0_control_set);
}

std::optional<std::string> parse_host(std::u32string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    // A '[' without a closing ']' fails. The brackets are stripped before IPv6 parsing.
    if (input.back() != ']' || input.size() < 2) return std::nullopt;
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (is_opaque) return parse_opaque_host(input);
  // Percent-decoded bytes that are not UTF-8 turn into U+FFFD, which no domain may hold.
  const std::string domain = encode_utf8(decode_utf8(percent_decode(encode_utf8(input))));
  // A host such as "EXAMPLE%2Ecom" decodes to "EXAMPLE.com" and comes out of domain_to_ascii as
  // "example.com".
  auto ascii = domain_to_ascii(domain);
  if (!ascii) return std::nullopt;
  // A domain whose last label is numeric must be a valid IPv4 address; it never stays a domain.
  if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
  return ascii;
}

// ---- Schemes and paths --------------------------------------------------------------------

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

// A special scheme gets authority parsing, backslash treated as slash, and domain hosts.
bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

// Both "C:" and "C|" count as a drive letter; the normalized form requires ':'.
bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) &&
         (s[1] == ':' || s[1] == '|');
}
bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}
// A leading drive letter counts only when followed by the end, '/', backslash, '?' or '#', so
// "c:x" does not qualify.
bool starts_with_windows_drive_letter(std::u32string_view s) {
  if (s.size() < 2 || !is_ascii_alpha(s[0]) || (s[1] != ':' && s[1] != '|')) return false;
  return s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

// "%2e" in any letter case counts as a dot, so "%2E%2e" is a double dot.
bool is_single_dot(std::string_view s) { return s == "." || lower_ascii(s) == "%2e"; }
bool is_double_dot(std::string_view s) {
  const std::string l = lower_ascii(s);
  return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// The lone drive-letter segment of a file URL is never removed, so ".." cannot climb above "C:".
void shorten_path(Url& url) {
  if (url.scheme == "file" && url.path.size() == 1 &&
      is_normalized_windows_drive_letter(url.path[0]))
    return;
  if (!url.path.empty()) url.path.pop_back();
}

// ---- The state machine --------------------------------------------------------------------

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// Holds the cleaned input, the current state, the pointer, the work buffers and the Url built so
// far. One instance parses one input once.
class Parser {
 public:
  Parser(std::string_view input, const Url* base) : base_(base) {
    std::u32string text = decode_utf8(input);
    // Leading and trailing C0 controls and spaces go, then every tab and newline.
    std::size_t start = 0, end = text.size();
    while (start < end && text[start] <= 0x20) ++start;
    while (end > start && text[end - 1] <= 0x20) --end;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r') input_ += text[i];
    }
  }

  std::optional<Url> run() {
    // Each step may move the pointer back; the machine ends once a step leaves it at the end.
    const auto end = static_cast<std::ptrdiff_t>(input_.size());
    // The pointer runs one past the last code point, so step sees kEnd at least once and states
    // flush their buffers there. A decrement at kEnd repeats that final step in the next state.
    for (pointer_ = 0;; ++pointer_) {
      if (!step(at(pointer_))) return std::nullopt;
      if (pointer_ >= end) break;
    }
    return url_;
  }

 private:
  // Returns kEnd for any position outside input_, negative ones included.
  [[nodiscard]] CodePoint at(std::ptrdiff_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < input_.size()
               ? input_[static_cast<std::size_t>(i)]
               : kEnd;
  }
  // remaining() is the text after the current code point; from_pointer() also includes the current
  // one.
  [[nodiscard]] std::u32string_view remaining() const {
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next < input_.size() ? std::u32string_view(input_).substr(next) : std::u32string_view();
  }
  [[nodiscard]] std::u32string_view from_pointer() const {
    const auto here = static_cast<std::size_t>(pointer_);
    return here < input_.size() ? std::u32string_view(input_).substr(here) : std::u32string_view();
  }
  // Depends on url_.scheme, which stays empty until a scheme is read or copied from the base.
  [[nodiscard]] bool special() const { return is_special_scheme(url_.scheme); }

  // One step of the machine for code point `c`; false on failure.
  bool step(CodePoint c) {
    // Because run increments the pointer after each step, --pointer_ reprocesses c in the new
    // state, ++pointer_ skips the next code point, and pointer_ = -1 restarts from the first code
    // point.
    switch (state_) {
      case State::scheme_start:
        if (is_ascii_alpha(c)) {
          buffer_ += static_cast<char>(ascii_lower(c));
          state_ = State::scheme;
        } else {
          state_ = State::no_scheme;
          --pointer_;
        }
        return true;

      case State::scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer_ += static_cast<char>(ascii_lower(c));
        } else if (c == ':') {
          url_.scheme = buffer_;
          buffer_.clear();
          if (url_.scheme == "file") {
            state_ = State::file;
          } else if (special() && base_ != nullptr && base_->scheme == url_.scheme) {
            state_ = State::special_relative_or_authority;
          } else if (special()) {
            state_ = State::special_authority_slashes;
          } else if (!remaining().empty() && remaining().front() == '/') {
            state_ = State::path_or_authority;
            ++pointer_;
          } else {
            // Anything else, such as "mailto:x", gets an opaque path.
            url_.opaque_path = "";
            state_ = State::opaque_path;
          }
        } else {
          // An invalid scheme character means there was no scheme. For "foo/bar", the buffer is
          // dropped and the whole input is read again as a relative reference.
          buffer_.clear();
          state_ = State::no_scheme;
          pointer_ = -1;
        }
        return true;

      case State::no_scheme:
        // Input without a scheme needs a base. A base with an opaque path accepts only a
        // fragment-only reference.
        if (base_ == nullptr || (base_->opaque_path && c != '#')) return false;
        if (base_->opaque_path && c == '#') {
          url_.scheme = base_->scheme;
          url_.opaque_path = base_->opaque_path;
          url_.query = base_->query;
          url_.fragment = "";
          state_ = State::fragment;
        } else {
          state_ = base_->scheme != "file" ? State::relative : State::file;
          --pointer_;
        }
        return true;

      case State::special_relative_or_authority:
        if (c == '/' && !remaining().empty() && remaining().front() == '/') {
          state_ = State::special_authority_ignore_slashes;
          ++pointer_;
        } else {
          state_ = State::relative;
          --pointer_;
        }
        return true;

      case State::path_or_authority:
        if (c == '/') {
          state_ = State::authority;
        } else {
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::relative:
        url_.scheme = base_->scheme;
        if (c == '/' || (special() && c == '\\')) {
          state_ = State::relative_slash;
        } else {
          url_.username = base_->username;
          url_.password = base_->password;
          url_.host = base_->host;
          url_.port = base_->port;
          url_.path = base_->path;
          url_.query = base_->query;
          if (c == '?') {
            url_.query = "";
            state_ = State::query;
          } else if (c == '#') {
            url_.fragment = "";
            state_ = State::fragment;
          } else if (c != kEnd) {
            url_.query.reset();
            shorten_path(url_);
            state_ = State::path;
            --pointer_;
          }
        }
        return true;

      case State::relative_slash:
        if (special() && (c == '/' || c == '\\')) {
          state_ = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          state_ = State::authority;
        } else {
          url_.username = base_->username;
          url_.password = base_->password;
          url_.host = base_->host;
          url_.port = base_->port;
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::special_authority_slashes:
        // Missing slashes are tolerated, so "http:example.com" still reaches the authority.
        if (c == '/' && !remaining().empty() && remaining().front() == '/') {
          ++pointer_;
        } else {
          --pointer_;
        }
        state_ = State::special_authority_ignore_slashes;
        return true;

      case State::special_authority_ignore_slashes:
        // Any number of slashes or backslashes before the authority are skipped.
        if (c != '/' && c != '\\') {
          state_ = State::authority;
          --pointer_;
        }
        return true;

      case State::authority:
        if (c == '@') {
          // Every '@' after the first belongs to the userinfo, so it is put back as "%40". The
          // first ':' in the whole userinfo splits username from password, so "a:b@c@host" gives
          // username "a" and password "b%40c".
          if (at_sign_seen_) buffer32_.insert(0, U"%40");
          at_sign_seen_ = true;
          for (const CodePoint b : buffer32_) {
            if (b == ':' && !password_token_seen_) {
              password_token_seen_ = true;
              continue;
            }
            percent_encode(password_token_seen_ ? url_.password : url_.username, b, userinfo_set);
          }
          buffer32_.clear();
        } else if (c == kEnd || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (at_sign_seen_ && buffer32_.empty()) return false;
          // The pointer goes back to the start of the buffered text, which is the host and port
          // after the last '@' or when there is no '@'. The host state then reads it again.
          pointer_ -= static_cast<std::ptrdiff_t>(buffer32_.size()) + 1;
          buffer32_.clear();
          state_ = State::host;
        } else {
          buffer32_ += c;
        }
        return true;

      case State::host:
        // A ':' inside brackets belongs to an IPv6 address, not to a port.
        if (c == ':' && !inside_brackets_) {
          if (buffer32_.empty()) return false;
          auto host = parse_host(buffer32_, !special());
          if (!host) return false;
          url_.host = std::move(host);
          buffer32_.clear();
          state_ = State::port;
        } else if (c == kEnd || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          --pointer_;
          if (special() && buffer32_.empty()) return false;
          auto host = parse_host(buffer32_, !special());
          if (!host) return false;
          url_.host = std::move(host);
          buffer32_.clear();
          state_ = State::path_start;
        } else {
          if (c == '[') inside_brackets_ = true;
          if (c == ']') inside_brackets_ = false;
          buffer32_ += c;
        }
        return true;

      case State::port:
        if (is_ascii_digit(c)) {
          buffer_ += static_cast<char>(c);
        } else if (c == kEnd || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
          if (!buffer_.empty()) {
            const auto digits = buffer_.find_first_not_of('0');
            const std::string significant =
                digits == std::string::npos ? "0" : buffer_.substr(digits);
            if (significant.size() > 5) return false;
            const long port = std::strtol(significant.c_str(), nullptr, 10);
            if (port > 65535) return false;
            if (default_port(url_.scheme) == port) {
              url_.port.reset();
            } else {
              url_.port = static_cast<std::uint16_t>(port);
            }
            buffer_.clear();
          }
          state_ = State::path_start;
          --pointer_;
        } else {
          return false;
        }
        return true;

      case State::file:
        url_.scheme = "file";
        // File URLs always get a host, possibly empty, which href then writes as "//".
        url_.host = "";
        if (c == '/' || c == '\\') {
          state_ = State::file_slash;
        } else if (base_ != nullptr && base_->scheme == "file") {
          url_.host = base_->host;
          url_.path = base_->path;
          url_.query = base_->query;
          if (c == '?') {
            url_.query = "";
            state_ = State::query;
          } else if (c == '#') {
            url_.fragment = "";
            state_ = State::fragment;
          } else if (c != kEnd) {
            url_.query.reset();
            // A reference starting with a drive letter replaces the base path entirely; otherwise
            // the last base segment is dropped first.
            if (!starts_with_windows_drive_letter(from_pointer())) {
              shorten_path(url_);
            } else {
              url_.path.clear();
            }
            state_ = State::path;
            --pointer_;
          }
        } else {
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::file_slash:
        if (c == '/' || c == '\\') {
          state_ = State::file_host;
        } else {
          if (base_ != nullptr && base_->scheme == "file") {
            url_.host = base_->host;
            if (!starts_with_windows_drive_letter(from_pointer()) && !base_->path.empty() &&
                is_normalized_windows_drive_letter(base_->path[0])) {
              url_.path.push_back(base_->path[0]);
            }
          }
          state_ = State::path;
          --pointer_;
        }
        return true;

      case State::file_host:
        if (c == kEnd || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer_;
          const std::string text = encode_utf8(buffer32_);
          if (is_windows_drive_letter(text)) {
            // The "host" was a drive letter: it becomes the first path segment.
            buffer_ = text;
            buffer32_.clear();
            state_ = State::path;
          } else if (buffer32_.empty()) {
            url_.host = "";
            state_ = State::path_start;
          } else {
            // File hosts always get domain or IP parsing, never opaque handling.
            auto host = parse_host(buffer32_, false);
            if (!host) return false;
            if (*host == "localhost") host = "";
            url_.host = std::move(host);
            buffer32_.clear();
            state_ = State::path_start;
          }
        } else {
          buffer32_ += c;
        }
        return true;

      case State::path_start:
        // Special URLs consume one leading slash or backslash here; any other code point is
        // reprocessed in the path state. A non-special URL that ends here keeps an empty path.
        if (special()) {
          state_ = State::path;
          if (c != '/' && c != '\\') --pointer_;
        } else if (c == '?') {
          url_.query = "";
          state_ = State::query;
        } else if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        } else if (c != kEnd) {
          state_ = State::path;
          if (c != '/') --pointer_;
        }
        return true;

      case State::path:
        if (c == kEnd || c == '/' || (special() && c == '\\') || c == '?' || c == '#') {
          const bool slash = c == '/' || (special() && c == '\\');
          // ".." removes the last segment and "." adds none. When either ends the path without a
          // slash, an empty segment keeps the trailing slash, so "/a/b/.." gives "/a/".
          if (is_double_dot(buffer_)) {
            shorten_path(url_);
            if (!slash) url_.path.emplace_back();
          } else if (is_single_dot(buffer_) && !slash) {
            url_.path.emplace_back();
          } else if (!is_single_dot(buffer_)) {
            // A "C|" first segment of a file URL is stored as "C:".
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_)) {
              buffer_[1] = ':';
            }
            url_.path.push_back(buffer_);
          }
          buffer_.clear();
          if (c == '?') {
            url_.query = "";
            state_ = State::query;
          }
          if (c == '#') {
            url_.fragment = "";
            state_ = State::fragment;
          }
        } else {
          // Characters are encoded as they arrive. '%' is not in path_set, so a typed "%2e"
          // reaches the dot checks unchanged.
          percent_encode(buffer_, c, path_set);
        }
        return true;

      case State::opaque_path:
        if (c == '?') {
          url_.query = "";
          state_ = State::query;
        } else if (c == '#') {
          url_.fragment = "";
          state_ = State::fragment;
        } else if (c == ' ') {
          // A space right before the query or fragment would be lost on reparsing.
          const auto rest = remaining();
          // Only controls and non-ASCII are encoded in an opaque path; a space stays literal
          // unless '?' or '#' follows it.
          if (!rest.empty() && (rest.front() == '?' || rest.front() == '#')) {
            *url_.opaque_path += "%20";
          } else {
            *url_.opaque_path += ' ';
          }
        } else if (c != kEnd) {
          percent_encode(*url_.opaque_path, c, c0_control_set);
        }
        return true;

      case State::query:
        if (c == '#' || c == kEnd) {
          *url_.query += percent_encode_all(buffer32_, special() ? special_query_set : query_set);
          buffer32_.clear();
          if (c == '#') {
            url_.fragment = "";
            state_ = State::fragment;
          }
        } else {
          buffer32_ += c;
        }
        return true;

      case State::fragment:
        // Fragment code points are encoded one at a time until the end.
        if (c != kEnd) percent_encode(*url_.fragment, c, fragment_set);
        return true;
    }
    return false;
  }

  // Optional base for relative input; the parser reads it but never changes it.
  const Url* base_;
  std::u32string input_;
  std::ptrdiff_t pointer_ = 0;
  State state_ = State::scheme_start;
  std::string buffer_;       // ASCII work: scheme, port, path segment
  std::u32string buffer32_;  // code point work: authority, host, query
  // Set by the first '@' in the authority; every later '@' is encoded into the userinfo.
  bool at_sign_seen_ = false;
  // True between '[' and ']' in the host, so a port is split off only outside the brackets.
  bool inside_brackets_ = false;
  // Set at the first ':' of the userinfo; later code points go to the password.
  bool password_token_seen_ = false;
  // The result being built, returned by run once the input is consumed.
  Url url_;
};

}  // namespace

bool Url::is_special() const { return is_special_scheme(scheme); }

// Writes the scheme, then the authority only when a host exists, then the path, query and
// fragment. Userinfo appears only when non-empty, and the password only after a ':'.
std::string Url::href() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + std::to_string(*port);
  }
  if (opaque_path) {
    out += *opaque_path;
  } else {
    // Without a host, a path starting with an empty segment would begin with "//" and read back as
    // an authority. "/." keeps it a path, so ["", "x"] gives "/.//x".
    if (!host && path.size() > 1 && path[0].empty()) out += "/.";
    for (const auto& segment : path) out += "/" + segment;
  }
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

// Each call builds a fresh Parser, so no state carries over between calls.
std::optional<Url> parse_url(std::string_view input, const Url* base) {
  return Parser(input, base).run();
}

}  // namespace quenby::external
