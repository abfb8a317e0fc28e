/*
 * Checks that a link parses as an absolute http or https URL, then hands its re-serialised href to
 * the platform opener; each failure becomes a message the user can read.
 */
#include "external/link_opener.hpp"

#include "external/url_parser.hpp"

namespace quenby::external {

Result<void> open_url(const std::string& url, platform::UrlOpener& opener) {
  if (!opener.open(url)) return fail("Quenby could not open your browser.");
  return ok();
}

Result<void> open_external_url(std::string_view url, platform::UrlOpener& opener) {
  const auto parsed = parse_url(url);
  if (!parsed) return fail("Quenby could not open that link.");
  if (parsed->scheme != "http" && parsed->scheme != "https") {
    return fail("Quenby only opens web links from here.");
  }
  return open_url(parsed->href(), opener);
}

}  // namespace quenby::external
