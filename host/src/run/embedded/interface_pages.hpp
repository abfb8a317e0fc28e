#pragma once
// Answers requests for the embedded interface files under the app's own origin. The window's
// URI scheme and the serve mode's HTTP server both answer through this, so a page gets the same
// bytes and the same headers (content type, content-security policy) whichever way it is loaded.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "run/embedded/interface_files.hpp"

namespace quenby::embedded {

inline constexpr std::string_view kEntryPage = "desktop.html";

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct PageResponse {
  int status = 200;
  HeaderList headers;     // Content-Type and Content-Security-Policy among them
  std::string_view body;  // valid while the InterfacePages that answered lives
};

struct PageOptions {
  // An extra classic script served at `extra_script_path` (an absolute path) and referenced
  // from the entry page before any of the page's own scripts run.
  std::string extra_script_path;
  std::string extra_script;
};

class InterfacePages {
 public:
  // Fails when the files cannot make a working page (no entry page).
  static Result<InterfacePages> prepare(const InterfaceFiles& files, PageOptions options = {});

  // `target` is the request path as sent, possibly with a query or fragment. Paths that are not
  // one of the files answer 404; there is no fallback page.
  [[nodiscard]] PageResponse respond(std::string_view target) const;

  [[nodiscard]] const std::string& content_security_policy() const { return state_->policy; }

 private:
  struct State {
    const InterfaceFiles* files = nullptr;
    std::string policy;
    std::string entry_page;  // the entry page as served (with the extra script tag, if any)
    PageOptions options;
  };
  explicit InterfacePages(std::shared_ptr<const State> state) : state_(std::move(state)) {}

  std::shared_ptr<const State> state_;
};

// The MIME type sent for a file, from its extension.
std::string content_type_for(std::string_view path);

// `'sha256-…'` sources for each inline <script> block of an HTML page, in page order.
std::vector<std::string> inline_script_hashes(std::string_view html);

// The page's content-security policy, with the given extra script sources.
std::string build_content_security_policy(const std::vector<std::string>& script_sources);

// Percent-decodes a URL path; nothing when an escape is malformed or decodes to a NUL byte.
std::optional<std::string> decode_url_path(std::string_view path);

}  // namespace quenby::embedded
