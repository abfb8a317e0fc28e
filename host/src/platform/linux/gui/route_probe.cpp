/*
 * Runs JavaScript inside the page for the window tests and benchmark, using WebKit's asynchronous
 * function call, whose body runs as an async function in the page's own script world.
 * report_route_screen passes the route as the script's `path` argument and prints the JSON string
 * the script returns as one QUENBY_ROUTE_SCREEN line on standard error. report_pictures_shown
 * installs a page-side observer and waits for nothing. That observer reports through console.log,
 * so its lines reach the log only once log_page_console has turned on writing console messages.
 */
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

// Watches the page for editors that show pictures. The entry's text is on screen two frames
// after its editor joined the page; each picture once it is no longer the placeholder, loaded
// and decoded, two frames later. Frames are polled only while an entry's pictures are pending.
constexpr const char* kPicturesProbe = R"JS(
const seen = new WeakSet();
const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const ready = (image) => image.dataset.picture === undefined && image.complete && image.naturalWidth > 1;
const follow = async (editor) => {
  const pictures = () => Array.from(editor.querySelectorAll('img.quenby-editor-image'));
  const fromMemory = pictures().every(ready);
  await frames();
  const textAt = performance.now();
  const giveUp = textAt + 10000;
  let sourceAt = null;
  const since = (time) => Math.round(time - textAt);
  while (performance.now() < giveUp && editor.isConnected && !pictures().every(ready)) {
    if (sourceAt === null && pictures().every((image) => image.dataset.picture === undefined)) sourceAt = performance.now();
    await new Promise((resolve) => requestAnimationFrame(resolve));
  }
  if (!editor.isConnected || !pictures().every(ready)) {
    console.log('QUENBY_PICTURES_SHOWN ' + JSON.stringify({ pictures: pictures().length, error: 'not shown within 10 s' }));
    return;
  }
  const loadedAt = performance.now();
  await Promise.all(pictures().map((image) => image.decode().catch(() => undefined)));
  const decodedAt = performance.now();
  await frames();
  console.log('QUENBY_PICTURES_SHOWN ' + JSON.stringify({ pictures: pictures().length, textToPicturesMs: since(performance.now()), fromMemory, sourceMs: sourceAt === null ? null : since(sourceAt), loadedMs: since(loadedAt), decodedMs: since(decodedAt) }));
};
const look = () => {
  for (const editor of document.querySelectorAll('.quenby-editor')) {
    if (seen.has(editor) || editor.querySelector('img.quenby-editor-image') === null) continue;
    seen.add(editor);
    void follow(editor);
  }
};
new MutationObserver(look).observe(document.body, { childList: true, subtree: true });
look();
return true;
)JS";

// Called on the main loop when the route script settles. It prints exactly one line either way, so
// a test waiting for the line is never left without one.
void on_route_probe_done(GObject* view, GAsyncResult* result, gpointer /*data*/) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  // A null value means the script threw or the call failed. The GError's message is dropped and
  // only a fixed error object is printed.
  if (value == nullptr) {
    std::fprintf(stderr, "QUENBY_ROUTE_SCREEN {\"error\":\"probe failed\"}\n");
    if (error != nullptr) g_error_free(error);
  } else {
    // The script returns a string already holding JSON, so converting it prints that JSON
    // unchanged. If the conversion yields null, an empty object is printed instead.
    char* text = jsc_value_to_string(value);
    std::fprintf(stderr, "QUENBY_ROUTE_SCREEN %s\n", text != nullptr ? text : "{}");
    g_free(text);
    g_object_unref(value);
  }
  // Flushed right away so a test reading the log sees the line without waiting.
  std::fflush(stderr);
}

}  // namespace

// Console output goes to the process's standard output stream as WebKit writes it, for every later
// page of this view.
void log_page_console(WebKitWebView* view) {
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view),
                                                              TRUE);
}

// The dictionary key becomes the name of the script's parameter, which is why the script can use
// `path` directly.
void report_route_screen(WebKitWebView* view, const std::string& path) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "path", "s", path.c_str());
  // A length of -1 means the source ends at its NUL. Passing no world name runs the script in the
  // page's own world, where it can see window.quenbyDesktop and the app's history. There is no
  // cancellable, so the probe cannot be stopped once started.
  webkit_web_view_call_async_javascript_function(view, kRouteProbe, -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, on_route_probe_done, nullptr);
}

// The result and any failure are ignored. Calling this twice installs a second observer with its
// own seen set, so each entry would be reported twice.
void report_pictures_shown(WebKitWebView* view) {
  webkit_web_view_call_async_javascript_function(view, kPicturesProbe, -1, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

}  // namespace quenby::platform::gtk
