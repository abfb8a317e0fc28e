#pragma once
// For tests and the start-up benchmark: once the page has replaced its boot screen and drawn,
// logs one line on standard error,
//   QUENBY_FIRST_SCREEN {"ms":…,"path":…,"title":…,"text":…,"inlineScript":…,"probeRuns":…}
// where ms counts from process start, inlineScript ("blocked" or "ran") tells whether an inline
// script added to the page afterwards ran (the content-security policy should block it), and
// probeRuns counts the reports made with this data folder (kept in the page's local storage, so
// it shows that the storage persists across starts).

#include <webkit2/webkit2.h>

namespace quenby::platform::gtk {

void report_first_screen(WebKitWebView* view);

}  // namespace quenby::platform::gtk
