// The URL parser against the web-platform-tests URL table: every case whose input is an http or
// https URL (whatever its base), and every base-less case that parses to one.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "external/url_parser.hpp"

namespace quenby {
namespace {

// The table holds lone UTF-16 surrogates, which browsers turn into U+FFFD before parsing (the
// expected results already reflect that); do the same so the file reads as UTF-8 JSON.
std::string replace_lone_surrogates(const std::string& text) {
  auto surrogate_at = [&](std::size_t i, unsigned low, unsigned high) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return false;
    const unsigned value = static_cast<unsigned>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
    return value >= low && value <= high;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    if (surrogate_at(i, 0xD800, 0xDBFF)) {
      if (surrogate_at(i + 6, 0xDC00, 0xDFFF)) {
        out += text.substr(i, 12);
        i += 12;
      } else {
        out += "\\uFFFD";
        i += 6;
      }
    } else if (surrogate_at(i, 0xDC00, 0xDFFF)) {
      out += "\\uFFFD";
      i += 6;
    } else {
      out += text.substr(i, 2);
      i += 2;
    }
  }
  return out;
}

nlohmann::json load_table() {
  std::ifstream file(QUENBY_URL_TEST_DATA, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(replace_lone_surrogates(text.str()));
}

// The scheme the input names, lower case, or empty when it names none.
std::string input_scheme(const std::string& input) {
  std::string cleaned;
  for (const char ch : input) {
    if (ch != '\t' && ch != '\n' && ch != '\r') cleaned += ch;
  }
  const auto start = cleaned.find_first_not_of(
      std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f"
                  "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f ",
                  30));
  if (start == std::string::npos) return {};
  std::string scheme;
  for (std::size_t i = start; i < cleaned.size(); ++i) {
    const char c = cleaned[i];
    if (c == ':') return scheme;
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alpha && (scheme.empty() || !(std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
                                       c == '-' || c == '.'))) {
      return {};
    }
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return {};
}

bool is_web_case(const nlohmann::json& c) {
  const std::string scheme = input_scheme(c["input"].get<std::string>());
  if (scheme == "http" || scheme == "https") return true;
  if (!c["base"].is_null() || !c.contains("href")) return false;
  const std::string href = c["href"].get<std::string>();
  return href.starts_with("http:") || href.starts_with("https:");
}

// What our parser makes of one case: the href, or "failure".
std::string outcome(const nlohmann::json& c) {
  std::optional<external::Url> base;
  if (!c["base"].is_null()) {
    base = external::parse_url(c["base"].get<std::string>());
    if (!base) return "failure";
  }
  const auto url = external::parse_url(c["input"].get<std::string>(), base ? &*base : nullptr);
  return url ? url->href() : "failure";
}

// Hosts where libidn2 (IDNA2008 with the UTS 46 mapping) is stricter than the UTS 46 rules
// browsers apply: symbols such as U+2603 SNOWMAN, A-labels that decode to characters UTS 46 maps
// away, and the bare "xn--" label. We refuse these links; browsers open them.
bool is_known_idna_difference(const nlohmann::json& c) {
  const std::string input = c["input"].get<std::string>();
  for (const char* host : {"%e2%98%83", "xn--pokxncvks", "XN--pokxncvks", "Xn--pokxncvks",
                           "xN--pokxncvks", "://xn--/"}) {
    if (input.find(host) != std::string::npos) return true;
  }
  return false;
}

std::string expected(const nlohmann::json& c) {
  return c.value("failure", false) ? "failure" : c["href"].get<std::string>();
}

TEST(UrlParserWpt, WebCasesMatchBrowsers) {
  const auto table = load_table();
  int web = 0, web_passed = 0, all = 0, all_passed = 0, skipped = 0;
  for (const auto& c : table) {
    if (!c.is_object()) continue;
    const bool passed = outcome(c) == expected(c);
    ++all;
    all_passed += passed ? 1 : 0;
    if (!is_web_case(c)) continue;
    ++web;
    if (!passed && is_known_idna_difference(c)) {
      ++skipped;
    } else if (passed) {
      ++web_passed;
    } else {
      ADD_FAILURE() << "input " << c["input"].dump() << " base " << c["base"].dump()
                    << ": expected " << expected(c) << ", got " << outcome(c);
    }
  }
  std::cout << "web cases: " << web_passed << " of " << web << " exactly right (" << skipped
            << " known IDNA differences); whole table: " << all_passed << " of " << all << "\n";
  ::testing::Test::RecordProperty("web_cases_passed", web_passed);
  ::testing::Test::RecordProperty("web_cases", web);
  EXPECT_GT(web, 250);
  EXPECT_LE(skipped, 8);
}

}  // namespace
}  // namespace quenby
