/*
 * Trims white space from UTF-8 text by peeling one white-space character at a time off each end. A
 * character matches either as one ASCII byte or as one of a fixed list of multi-byte sequences.
 */
#include "core/text.hpp"

namespace quenby {
namespace {

// Unicode White_Space code points, as UTF-8 sequences.
constexpr std::string_view kUnicodeSpaces[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029",
    "\u202F", "\u205F", "\u3000"};

std::size_t space_prefix(std::string_view s) {
  if (s.empty()) return 0;
  const char c = s.front();
  // Tab through carriage return covers tab, newline, vertical tab, form feed and CR.
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (const auto sp : kUnicodeSpaces) {
    if (s.starts_with(sp)) return sp.size();
  }
  return 0;
}

std::size_t space_suffix(std::string_view s) {
  if (s.empty()) return 0;
  const char c = s.back();
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  for (const auto sp : kUnicodeSpaces) {
    if (s.ends_with(sp)) return sp.size();
  }
  return 0;
}

}  // namespace

// Each loop stops at the first edge character that is not white space, so all-space input ends
// empty.
std::string_view trim(std::string_view s) {
  while (const std::size_t n = space_prefix(s)) s.remove_prefix(n);
  while (const std::size_t n = space_suffix(s)) s.remove_suffix(n);
  return s;
}

}  // namespace quenby
