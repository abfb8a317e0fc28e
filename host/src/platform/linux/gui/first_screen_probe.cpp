/*
 * Measures how long the window takes to show its first drawn screen and writes the figure to
 * standard error. report_first_screen waits for the first finished page load, then runs a page
 * script that waits until the root element has content and the boot marker is gone. The script
 * lets two frames pass and collects the path, title, start of the text, whether an inline script
 * could run, a run count kept in local storage and navigation timings. on_probe_done puts the
 * milliseconds since process start in front of that JSON and prints it as one QUENBY_FIRST_SCREEN
 * line. It then starts further reports when environment variables ask for them.
 */
#include "platform/linux/gui/first_screen_probe.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "platform/linux/gui/route_probe.hpp"

namespace quenby::platform::gtk {
namespace {

constexpr const char* kProbe = R"JS(
const root = document.getElementById('root');
const drawn = () => root !== null && root.firstElementChild !== null && document.querySelector('.quenby-boot') === null;
if (!drawn()) {
  await new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (drawn()) { observer.disconnect(); resolve(); }
    });
    observer.observe(document, { childList: true, subtree: true });
  });
}
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const screenAt = performance.now();
const script = document.createElement('script');
script.textContent = 'document.documentElement.dataset.quenbyInlineProbe = "ran";';
document.head.appendChild(script);
script.remove();
const inlineScript = document.documentElement.dataset.quenbyInlineProbe === 'ran' ? 'ran' : 'blocked';
delete document.documentElement.dataset.quenbyInlineProbe;
let probeRuns = 0;
try {
  probeRuns = Number(localStorage.getItem('quenby.firstScreenProbe') || '0') + 1;
  localStorage.setItem('quenby.firstScreenProbe', String(probeRuns));
} catch {}
// Where the page's time went, in milliseconds from its navigation start (for the benchmark).
const navigation = performance.getEntriesByType('navigation')[0];
const at = (value) => (typeof value === 'number' ? Math.round(value) : null);
const page = navigation ? { htmlLoaded: at(navigation.responseEnd), parsed: at(navigation.domInteractive), scriptsRan: at(navigation.domContentLoadedEventEnd), screen: at(screenAt) } : null;
return JSON.stringify({ path: location.pathname, title: document.title, text: (document.body.innerText || '').slice(0, 200), inlineScript, probeRuns, page });
)JS";

// Milliseconds since this process started (the kernel's start time), so the figure includes
// loading the program and its libraries.
long long ms_since_process_start() {
  std::string content(1024, '\0');
  FILE* stat = std::fopen("/proc/self/stat", "r");
  if (stat == nullptr) return -1;
  content.resize(std::fread(content.data(), 1, content.size(), stat));
  std::fclose(stat);
  // The command name in the second field is in parentheses and may itself hold spaces or ')', so
  // fields are counted after the last ')'; skipping ") " puts the stream at the third field.
  const std::size_t close = content.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(content.substr(close + 2));
  std::string field;
  unsigned long long start_ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    // The 22nd field is the start time in clock ticks since boot, the same base as CLOCK_BOOTTIME;
    // with 100 ticks a second, 4200 ticks is 42000 ms. If the field is never reached the start
    // stays 0 and the result is the time since boot.
    if (index == 22) {
      start_ticks = std::stoull(field);
      break;
    }
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const long ticks = sysconf(_SC_CLK_TCK);
  const long long now_ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  return now_ms -
         static_cast<long long>(start_ticks * 1000 / static_cast<unsigned long long>(ticks));
}

void on_probe_done(GObject* view, GAsyncResult* result, gpointer /*data*/) {
  const long long elapsed = ms_since_process_start();
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "QUENBY_FIRST_SCREEN {\"ms\":%lld,\"error\":\"%s\"}\n", elapsed,
                 error != nullptr ? "probe failed" : "no result");
    if (error != nullptr) g_error_free(error);
    std::fflush(stderr);
    return;
  }
  char* text = jsc_value_to_string(value);
  std::string json = text != nullptr ? text : "{}";
  g_free(text);
  g_object_unref(value);
  // Splice the time in front of the page's own fields.
  if (json.size() >= 2 && json.front() == '{')
    json = "{\"ms\":" + std::to_string(elapsed) + (json.size() > 2 ? "," : "") + json.substr(1);
  std::fprintf(stderr, "QUENBY_FIRST_SCREEN %s\n", json.c_str());
  std::fflush(stderr);
  if (const char* route = std::getenv("QUENBY_REPORT_ROUTE"); route != nullptr && route[0] == '/')
    report_route_screen(WEBKIT_WEB_VIEW(view), route);
  if (const char* pictures = std::getenv("QUENBY_REPORT_PICTURES");
      pictures != nullptr && pictures[0] == '1')
    report_pictures_shown(WEBKIT_WEB_VIEW(view));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer /*data*/) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  // Disconnecting after the first finished load keeps later navigations from running the probe
  // again.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(on_load_changed), nullptr);
  webkit_web_view_call_async_javascript_function(view, kProbe, -1, nullptr, nullptr, nullptr,
                                                 nullptr, on_probe_done, nullptr);
}

}  // namespace

void report_first_screen(WebKitWebView* view) {
  log_page_console(view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

}  // namespace quenby::platform::gtk
