/*
 * Serves the embedded interface files with one header set. prepare hashes each inline script of
 * the entry page into a content-security policy, optionally splices a reference to an extra script
 * into that page, and keeps files, policy and page in shared state. respond strips the query and
 * fragment and percent-decodes the path. It then answers with the extra script, the entry page, a
 * listed file, the entry page again for route-shaped paths, or 404. Bodies are views into that
 * state, the embedded bytes or a constant, not copies.
 */
#include "run/embedded/interface_pages.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "core/base64.hpp"

namespace quenby::embedded {
namespace {

// Only the text side is lowered, so every suffix passed in must already be lower case; "LOGO.PNG"
// matches ".png".
bool ends_with_ci(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(
      suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Lowering is byte for byte, so positions found in the lowered copy index the original text too,
// which inline_script_hashes relies on.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::size_t find_ci(std::string_view haystack, std::string_view needle, std::size_t from = 0) {
  return lower(haystack).find(needle, from);
}

// Returns the digest in the form a script-src directive accepts: 'sha256- followed by the standard
// base64 of the digest bytes and a closing quote. Returns nothing if OpenSSL fails, and that block
// then gets no source.
std::optional<std::string> sha256_source(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    return std::nullopt;
  }
  return "'sha256-" +
         base64::encode_standard(std::span<const std::uint8_t>(digest.data(), length)) + "'";
}

// Whether an opening <script ...> tag names an external source.
bool has_src_attribute(std::string_view tag) {
  const std::string lowered = lower(tag);
  for (std::size_t at = lowered.find("src"); at != std::string::npos;
       at = lowered.find("src", at + 1)) {
    // The name must follow whitespace and may have spaces before the '=', so data-src="x" is not a
    // source; srcdoc= fails too because 'd' follows.
    const bool starts_word =
        at > 0 && std::isspace(static_cast<unsigned char>(lowered[at - 1])) != 0;
    std::size_t after = at + 3;
    while (after < lowered.size() && std::isspace(static_cast<unsigned char>(lowered[after])) != 0)
      ++after;
    if (starts_word && after < lowered.size() && lowered[after] == '=') return true;
  }
  return false;
}

// The entry page with the extra script referenced ahead of every script of the page.
std::string with_extra_script(std::string_view page, std::string_view script_path) {
  const std::string tag = "<script src=\"" + std::string(script_path) + "\"></script>";
  // Placed before the first <script so the extra script runs ahead of the page's own; otherwise
  // before </head>, then <body, else at the very start.
  std::size_t at = find_ci(page, "<script");
  if (at == std::string_view::npos) at = find_ci(page, "</head>");
  if (at == std::string_view::npos) at = find_ci(page, "<body");
  if (at == std::string_view::npos) at = 0;
  std::string out;
  out.reserve(page.size() + tag.size());
  out.append(page.substr(0, at)).append(tag).append(page.substr(at));
  return out;
}

// Every answer, 404s included, carries the same policy and no-cache, so a cached copy is
// revalidated before reuse.
PageResponse answer(int status, std::string content_type, std::string_view body,
                    const std::string& policy) {
  PageResponse response;
  response.status = status;
  response.headers = {
      {"Content-Type", std::move(content_type)},
      {"Content-Security-Policy", policy},
      {"Cache-Control", "no-cache"},
  };
  response.body = body;
  return response;
}

constexpr std::string_view kNotFound = "Not found\n";

// Examples: "" (the root) and "entry/7" are routes; "assets/app.js", "journal/", "ipc" and
// "favicon.ico" are not.
bool is_route_path(std::string_view relative) {
  if (relative.find('.') != std::string_view::npos) return false;
  if (!relative.empty() && relative.back() == '/') return false;
  if (relative.starts_with("assets/") || relative == "assets") return false;
  if (relative.starts_with("ipc/") || relative == "ipc") return false;
  return true;
}

}  // namespace

std::string content_type_for(std::string_view path) {
  struct Kind {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr std::array<Kind, 18> kinds{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
  }};
  // The first extension that matches in table order wins, compared without regard to case.
  for (const auto& kind : kinds) {
    if (ends_with_ci(path, kind.extension)) return std::string(kind.type);
  }
  return "application/octet-stream";
}

std::vector<std::string> inline_script_hashes(std::string_view html) {
  std::vector<std::string> sources;
  const std::string lowered = lower(html);
  std::size_t at = 0;
  while ((at = lowered.find("<script", at)) != std::string::npos) {
    const std::size_t tag_end = lowered.find('>', at);
    // An unclosed tag or block ends the scan; scripts found before it keep their hashes.
    if (tag_end == std::string::npos) break;
    const std::size_t close = lowered.find("</script", tag_end + 1);
    if (close == std::string::npos) break;
    const std::string_view tag = html.substr(at, tag_end - at);
    if (!has_src_attribute(tag)) {
      // Offsets come from the lowered copy but the slice comes from the original html, so the hash
      // covers the script's exact bytes as the browser will hash them.
      if (auto source = sha256_source(html.substr(tag_end + 1, close - tag_end - 1))) {
        sources.push_back(std::move(*source));
      }
    }
    // Resuming just past the '<' of the closing tag skips the block's body, so a "<script" written
    // inside a script's text is not taken as a new tag.
    at = close + 1;
  }
  return sources;
}

std::string build_content_security_policy(const std::vector<std::string>& script_sources) {
  std::string scripts = "script-src 'self'";
  for (const auto& source : script_sources) scripts += " " + source;
  // Fonts are self-hosted, so no font host is needed. The page itself reaches nothing but its
  // own origin (the serve mode's command calls): every provider and the local model service are
  // reached by the host, never from the page. It has no forms to send anywhere either.
  const std::array<std::string, 10> directives{
      "default-src 'self'",
      "img-src 'self' data: blob:",
      "style-src 'self' 'unsafe-inline'",
      "font-src 'self' data:",
      scripts,
      "connect-src 'self'",
      "form-action 'none'",
      "frame-ancestors 'none'",
      "object-src 'none'",
      "base-uri 'self'",
  };
  std::string policy;
  for (const auto& directive : directives) {
    if (!policy.empty()) policy += "; ";
    policy += directive;
  }
  return policy;
}

std::optional<std::string> decode_url_path(std::string_view path) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // Needs two characters after '%': a trailing "%4" or a "%zz" yields nothing.
      if (i + 2 >= path.size()) return std::nullopt;
      const int high = hex(path[i + 1]);
      const int low = hex(path[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // Example: "/a%20b" decodes to "/a b"; "%2F" becomes a real '/', so "/assets%2Fapp.js" finds
      // assets/app.js.
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

Result<InterfacePages> InterfacePages::prepare(const InterfaceFiles& files, PageOptions options) {
  const InterfaceFile* entry = files.find(kEntryPage);
  if (entry == nullptr) return fail("The interface page desktop.html is not part of this build.");
  // Shared, immutable state makes copies of InterfacePages cheap and keeps every returned body
  // view valid while any copy lives.
  auto state = std::make_shared<State>();
  state->files = &files;
  // The policy hashes the page before the extra tag is spliced in; that tag loads by src, which
  // 'self' already allows, so it needs no hash.
  state->policy = build_content_security_policy(inline_script_hashes(entry->bytes));
  state->entry_page = options.extra_script_path.empty()
                          ? std::string(entry->bytes)
                          : with_extra_script(entry->bytes, options.extra_script_path);
  state->options = std::move(options);
  return InterfacePages(std::move(state));
}

PageResponse InterfacePages::respond(std::string_view target) const {
  const State& state = *state_;
  // Cuts at the first '?' or '#': "/journal?x=1" becomes "/journal". A target with neither is kept
  // whole, since npos as a length takes the rest.
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  const auto decoded = decode_url_path(path);
  // Empty or relative targets such as "desktop.html" are refused, so every path below starts with
  // one '/', which is then dropped.
  if (!decoded || decoded->empty() || decoded->front() != '/') {
    return answer(404, "text/plain; charset=utf-8", kNotFound, state.policy);
  }
  if (!state.options.extra_script_path.empty() && *decoded == state.options.extra_script_path) {
    return answer(200, content_type_for(".js"), state.options.extra_script, state.policy);
  }
  const std::string_view relative = std::string_view(*decoded).substr(1);
  if (relative == kEntryPage) {
    return answer(200, content_type_for(relative), state.entry_page, state.policy);
  }
  const InterfaceFile* file = state.files->find(relative);
  if (file == nullptr) {
    // An address of the interface's own (/, /journal, /entry/…) is a route, not a file:
    // reloading it gets the entry page, whose router shows that route. Anything shaped like a
    // file or a folder (a dot, a trailing slash), the assets and the command paths stay missing.
    if (is_route_path(relative)) {
      return answer(200, content_type_for(kEntryPage), state.entry_page, state.policy);
    }
    return answer(404, "text/plain; charset=utf-8", kNotFound, state.policy);
  }
  return answer(200, content_type_for(relative), file->bytes, state.policy);
}

}  // namespace quenby::embedded
