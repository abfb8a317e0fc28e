#pragma once
// For the window tests: the page's console messages in the program's log (standard error, lines
// with "CONSOLE"), so a test can see what the interface logged; and, after the first screen, a
// visit to another route of the app reported in one line on standard error,
//   QUENBY_ROUTE_SCREEN {"path":…,"title":…,"text":…,"storage":…,"alerts":[…]}
// where text is the route's visible text, storage the bridge's storage mode ("native" or
// "browser-fallback") and alerts the texts of elements with the alert role.
// For the window benchmark: every time an entry with pictures is drawn, one console line
//   QUENBY_PICTURES_SHOWN {"pictures":…,"textToPicturesMs":…,"fromMemory":…}
// with the milliseconds from the frame that first showed the entry's text to the frame that
// showed all its pictures decoded.

#include <webkit2/webkit2.h>

#include <string>

namespace quenby::platform::gtk {

void log_page_console(WebKitWebView* view);
void report_route_screen(WebKitWebView* view, const std::string& path);
void report_pictures_shown(WebKitWebView* view);

}  // namespace quenby::platform::gtk
