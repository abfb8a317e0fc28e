#pragma once
// Opening a link from the interface in the user's web browser.

#include <string_view>

#include "core/result.hpp"
#include "platform/url_opener.hpp"

namespace quenby::external {

// Accepts absolute http and https links only and hands their normalised form to the opener.
Result<void> open_external_url(std::string_view url, platform::UrlOpener& opener);

// Starts the opener with `url`; "Quenby could not open your browser." when it cannot start.
Result<void> open_url(const std::string& url, platform::UrlOpener& opener);

}  // namespace quenby::external
