#include "platform/linux/gui/route_probe.hpp"

#include <cstdio>

namespace quenby::platform::gtk {
namespace {

// Moves the app's router to `path` (it follows the history's pop events), waits until the
// route's title shows and two frames are drawn, then reads the screen.
constexpr const char* kRouteProbe = R"JS(
history.pushState(history.state, '', path);
dispatchEvent(new PopStateEvent('popstate', { state: history.state }));
const settled = () => location.pathname === path && document.querySelector('.quenby-boot') === null;
for (let waited = 0; waited < 5000 && !settled(); waited += 50) {
  await new Promise((resolve) => setTimeout(resolve, 50));
}
await new Promise((resolve) => setTimeout(resolve, 300));
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const bridge = window.quenbyDesktop;
const status = bridge && bridge.storageStatus;
const alerts = Array.from(document.querySelectorAll('[role="alert"]'), (element) => (element.innerText || '').trim());
return JSON.stringify({ path: location.pathname, title: document.title, text: (document.body.innerText || '').slice(0, 4000), storage: status ? status.mode : null, alerts });
)JS";

void on_route_probe_done(GObject* view, GAsyncResult* result, gpointer /*data*/) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "QUENBY_ROUTE_SCREEN {\"error\":\"probe failed\"}\n");
    if (error != nullptr) g_error_free(error);
  } else {
    char* text = jsc_value_to_string(value);
    std::fprintf(stderr, "QUENBY_ROUTE_SCREEN %s\n", text != nullptr ? text : "{}");
    g_free(text);
    g_object_unref(value);
  }
  std::fflush(stderr);
}

}  // namespace

void log_page_console(WebKitWebView* view) {
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view),
                                                              TRUE);
}

void report_route_screen(WebKitWebView* view, const std::string& path) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "path", "s", path.c_str());
  webkit_web_view_call_async_javascript_function(view, kRouteProbe, -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, on_route_probe_done, nullptr);
}

}  // namespace quenby::platform::gtk
