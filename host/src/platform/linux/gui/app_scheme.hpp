#pragma once
// The app's own origin inside the web view: the custom URI scheme `quenby://localhost/...`,
// registered as secure (so the page is a secure context with Web Crypto and local storage),
// answering only with the embedded files.

#include <webkit2/webkit2.h>

#include "platform/window.hpp"

namespace quenby::platform::gtk {

inline constexpr const char* kAppScheme = "quenby";
inline constexpr const char* kAppOrigin = "quenby://localhost";

// `resources` must outlive the web context.
void register_app_scheme(WebKitWebContext* context,
                         const std::function<WebResource(std::string_view)>* resources);

}  // namespace quenby::platform::gtk
